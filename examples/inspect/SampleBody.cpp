/*
 * Builds the sample tetrahedron face by face, each face on a mesh of its own from the given maker.
 * The builder class remembers vertices and edges by corner number, so that faces with separate
 * meshes share them: the first face to reach a corner or side creates it, and the next one reuses
 * it. Twelve sides thus end up as six edges. The body is detached once all faces are in, and then
 * gets its attributes.
 */
#include "SampleBody.h"

#include "gorvik/body/attributes/KEPPolyBodyAttributes.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

namespace {

using namespace SampleTetrahedron;

class TetrahedronBuilder {
public:
    KEPStatus AddFace(const int (&corners)[3], SampleFaceMaker makeFace)
    {
        KEPRef<KEPIPolyMesh> mesh;
        // The ids that this face's mesh gives its corners; they are unrelated to the corner
        // numbers, which are common to all faces.
        int meshVertices[3] = {};
        KEP_TRY(makeFace(corners, mesh, meshVertices));

        KEPPolyFace* face = nullptr;
        KEP_TRY(_builder.MakeFace(*mesh, face));
        // All three vertices must exist before the sides are added, since AddSide dereferences
        // both ends.
        for (int i = 0; i < 3; ++i) {
            if (KEPPolyVertex*& vertex = _vertices[corners[i]]; !vertex)
                KEP_TRY(_builder.MakeFaceVertex(*face, *mesh, meshVertices[i], vertex));
        }
        // Face {0, 2, 1} gives the sides 0-2, 1-2 and 0-1.
        for (int i = 0; i < 3; ++i) {
            // Every side of an edge runs the same way: here, from the lower corner to the higher one.
            int start = i;
            int end = (i + 1) % 3;
            if (corners[start] > corners[end])
                std::swap(start, end);
            const auto line = KEPAdopt(KEPPolySurfaceVertexLine::New(*mesh));
            int lineVertex = 0;
            KEP_TRY(line->AppendSurfaceVertex(meshVertices[start], lineVertex));
            KEP_TRY(line->AppendSurfaceVertex(meshVertices[end], lineVertex));
            KEP_TRY(AddSide(*face, corners[start], corners[end], *line));
        }
        return S_OK;
    }

    KEPRef<KEPPolyBody> DetachBody() { return KEPAdopt(_builder.DetachBody()); }

private:
    /// The first face along two corners makes their edge, and the second is sewn to it.
    KEPStatus AddSide(KEPPolyFace& face, int start, int end, KEPIPolySurfaceVertexLine& line)
    {
        // A reference to the slot, so that the edge made below is stored for the second face. With
        // start below end, both faces find the same slot.
        KEPPolyEdge*& edge = _edges[start][end];
        return edge ? _builder.FaceAddEdge(face, *edge, line)
                    : _builder.MakeFaceEdge(face, *_vertices[start], *_vertices[end], line, edge);
    }

    KEPPolyBodyBuilder _builder;
    KEPPolyVertex* _vertices[NbCorners] = {};
    KEPPolyEdge* _edges[NbCorners][NbCorners] = {};
};

} // namespace

KEPStatus MakeSampleFace(const int (&corners)[3], KEPRef<KEPIPolyMesh>& mesh, int (&meshVertices)[3])
{
    mesh = KEPAdopt(KEPPolyMeshImpl::New(/*withNormals=*/false, /*withUVs=*/false));
    // Vertices are added in the order of the corners, so the triangle keeps the direction of the
    // face.
    for (int i = 0; i < 3; ++i)
        KEP_TRY(mesh->AddVertex(Corners[corners[i]], meshVertices[i]));
    int triangle = 0;
    return mesh->AddTriangle(meshVertices, triangle);
}

KEPStatus MakeSampleBody(KEPRef<KEPPolyBody>& body, SampleFaceMaker makeFace)
{
    TetrahedronBuilder builder;
    for (const auto& corners : Faces)
        KEP_TRY(builder.AddFace(corners, makeFace));
    // Reached only when every face succeeded; on an earlier failure the caller's body is left as
    // it was.
    body = builder.DetachBody();
    // The attributes keep what the checks find, and say how the body is streamed.
    return body->AbsorbAttributes(new KEPPolyBodyDefaultAttributes(*body));
}
