#pragma once

#include "gorvik/geometry/curves/KEPPolyMeshCurve.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/points/KEPPolyCurvePoint.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/objects/KEPGorvikStreamer.h"
#include "gorvik/stream/binary/objects/KEPPolyObjectStreamers.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

#include "tests/support/Bodies.h"
#include "tests/support/Curves.h"
#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

namespace RecordTests {

using Words = std::vector<std::uint32_t>;

inline constexpr unsigned int AllLayers = KEPPolyStreamOptions::eDefaultLayerFilter;
inline constexpr unsigned int KeepVertices = AllLayers | KEPPolyStreamOptions::eKeepVertexIndices;
inline constexpr unsigned int KeepFacets = AllLayers | KEPPolyStreamOptions::eKeepFacetIndices;
inline constexpr unsigned int KeepIds = KeepVertices | KeepFacets;

/// The whole words that follow the stream's own header.
inline Words WordsOf(KEPMathStream& stream)
{
    const auto bytes = stream.GetBytes().subspan(8);
    Words words(bytes.size() / 4);
    if (!words.empty())
        std::memcpy(words.data(), bytes.data(), 4 * words.size());
    return words;
}

/// Sends each object through a stream of its own, all on one pair of records.
struct Exchange {
    template <class Object>
    KEPRef<Object> Send(const Object& object)
    {
        KEPMathStream out;
        out.SetVersion(version);
        if constexpr (std::is_same_v<Object, KEPIPolySurface>) {
            writeStatus = KEPPolySurfaceDefaultStreamer().Stream(out, object, filter, &written);
        } else if constexpr (std::is_same_v<Object, KEPIPolyCurve>) {
            KEPPolyCurveDefaultStreamer writer;
            writer.SetLayerFilter(filter);
            writeStatus = writer.Stream(out, object, &written);
        } else {
            writeStatus = KEPPolyPointDefaultStreamer().Stream(out, object, &written);
        }
        words = WordsOf(out);
        if (KEPFailed(writeStatus))
            return nullptr;

        KEPMathStream in(out.GetBytes());
        KEPGorvikUnstreamer reader(in, &read);
        reader.SetLayerFilter(readFilter);
        KEPRef<KEPIPolyObject> copy;
        EXPECT_EQ(reader.Unstream(copy.Out()), writeStatus);
        EXPECT_EQ(in.GetNbBytesLeft(), 0U);
        return KEPShare(dynamic_cast<Object*>(copy.Get()));
    }

    KEPRef<KEPIPolyMesh> Mesh(const KEPIPolySurface& mesh) { return KEPShare(KEPIPolyMesh::Cast(Send(mesh).Get())); }
    KEPRef<KEPIPolyCurve> Curve(const KEPIPolyCurve& curve) { return Send(curve); }
    KEPRef<KEPIPolyPoint> Point(const KEPIPolyPoint& point) { return Send(point); }

    int version = KEPMathStreamImpl::CurrentVersion;
    unsigned int filter = AllLayers;
    unsigned int readFilter = AllLayers;
    KEPPolyStreamRecord written{};
    KEPPolyUnstreamRecord read{};
    KEPStatus writeStatus = S_OK;
    Words words{};
};

/// A 3 x 3 grid without its vertices 1 and 7, whose normals and UVs tell the vertices apart.
inline KEPRef<KEPPolyMeshImpl> MakeMeshWithHoles()
{
    const auto mesh = MakeMesh(KEPIPolyObject::eFloatPrecision, true, true);
    FillGrid(*mesh, 3, 3);
    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    KEPRef<KEPIPolySurfaceVertexUVLayer> uvs;
    mesh->GetVertexNormalLayer(normals.Out());
    mesh->GetVertexUVLayer(uvs.Out());
    for (int vertex = 1; vertex <= 16; ++vertex) {
        normals->Set(vertex, {0, 1, 1.0 * vertex});
        uvs->Set(vertex, 0.1 * vertex, -vertex);
    }
    mesh->RemoveVertex(1);
    mesh->RemoveVertex(7);
    return mesh;
}

/// The last two triangles of the parent, the last one first.
inline KEPRef<KEPPolySubMesh> MakeSubMesh(KEPIPolyMesh& parent)
{
    const auto subMesh = KEPAdopt(KEPPolySubMesh::New(parent));
    const std::vector<int> triangles = KEPPolyCollectIds(KEPPolyTrianglesOf(parent));
    subMesh->AddParentTriangle(triangles.back());
    subMesh->AddParentTriangle(triangles[triangles.size() - 2]);
    return subMesh;
}

/// A flipped overlay on a 3 x 3 grid, with a moved vertex, and holes in its new ids.
inline KEPRef<KEPPolyEditableMesh> MakeEditedOverlay(const KEPIPolyMesh& parent)
{
    const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(parent));
    int spareVertex = 0;
    int spareTriangle = 0;
    int middle = 0;
    const int corners[] = {2, 3, 4};
    overlay->AddVertex(spareVertex);
    overlay->AddTriangle(corners, spareTriangle);
    overlay->SplitBar(14, 15, middle);
    overlay->RemoveTriangle(spareTriangle, false);
    overlay->RemoveVertex(spareVertex);
    overlay->SetVertexPosition(middle, {1.5, 3, 0.25});
    overlay->SetVertexPosition(16, {4, 4, 4});
    overlay->FlipTriangles();
    return overlay;
}

/// Two objects that, with what they rest on, have nearly every kind of field: a curve vertex on a line across a proxy
/// of a sub-mesh of an edited overlay of the mesh, and a curve point on a mesh curve over a textured compact mesh.
struct SampleObjects {
    KEPRef<KEPPolyCurveVertex> vertex;
    KEPRef<KEPPolyCurvePoint> point;
    /// The mesh under the point's curve.
    KEPRef<KEPPolyCompactMesh> compact;
};

inline SampleObjects MakeSampleObjects(const KEPIPolyMesh& mesh)
{
    const auto view = KEPAdopt(KEPPolyProxyMesh::New(*MakeSubMesh(*MakeEditedOverlay(mesh))));
    const Corners corners = CornersOf(*view).front();
    SampleObjects objects;
    objects.vertex = KEPAdopt(KEPPolyCurveVertex::New(*MakeLineOn(*view, {corners.begin(), corners.end()}), 2));

    objects.compact = KEPAdopt(KEPPolyCompactMesh::New(0, 0, false, false));
    FillTetrahedron(*objects.compact);
    objects.compact->AddVertexTextureCoordLayer(2, "set");
    const auto meshCurve = KEPAdopt(KEPPolyMeshCurve::New(*objects.compact, false, true));
    int id = 0;
    meshCurve->AppendMeshPoint(KEPPolyMeshPointDef(1), id);
    meshCurve->AppendMeshPoint({2, 0.5, 3, 0.5}, id);
    objects.point = KEPAdopt(KEPPolyCurvePoint::New(*meshCurve));
    objects.point->SetCurvePoint(1, 0.5);
    return objects;
}

inline std::vector<KEPMathPoint> PositionsAlong(const KEPIPolyCurve& curve)
{
    std::vector<KEPMathPoint> positions;
    for (const int vertex : VerticesAlong(curve))
        EXPECT_EQ(curve.GetVertexPosition(vertex, positions.emplace_back()), S_OK);
    return positions;
}

} // namespace RecordTests
