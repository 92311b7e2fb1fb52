/*
 * Writes meshes as OBJ text: a preamble, then positions, normals, texture coordinates and
 * triangles. One writer formats and buffers the lines and counts them by kind, because OBJ corners
 * refer to data by its number in the whole file. A second writer, made for each mesh, maps vertex
 * ids to those numbers, so positions must be put before anything else and triangles last. The
 * output has to be closed at the end; a return before that gives up the new file.
 */
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/geometry/layers/keyed/KEPPolySurfaceVertexNNormalsLayer.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/io/KEPFile.h"
#include "gorvik/stream/obj/KEPPolyFileOBJ.h"
#include "gorvik/stream/obj/internal/KEPObjParser.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <span>

namespace {

using Corners = std::array<ObjCorner, 3>;

/// Writes statements, and numbers those that corners refer to.
class StatementWriter {
public:
    explicit StatementWriter(const KEPUnicodeString& path) : _file(path) {}

    bool HasFailed() const { return _file.HasFailed(); }

    void PutLine(std::string_view keyword, std::string_view text)
    {
        // Text is gathered in memory and reaches the file in chunks, from EndLine or Close.
        _pending.append(keyword).append(" ").append(text);
        EndLine();
    }

    void PutFaceGroup(int face) { PutLine("g", "face_" + std::to_string(face)); }

    int PutPosition(const KEPMathPoint& position, const KEPMathPointf* extra)
    {
        if (extra)
            PutNumbers("v", {position.x, position.y, position.z, extra->x, extra->y, extra->z});
        else
            PutNumbers("v", {position.x, position.y, position.z});
        // The count starts at 1 and runs on through the whole file: after a mesh of four vertices,
        // the next mesh's first position is 5.
        return ++_last.position;
    }

    int PutNormal(const KEPMathVector& normal)
    {
        // Normals are rounded to float before they are printed, as texture coordinates are;
        // positions are passed on as they come.
        const KEPMathPointf rounded{KEPMathPoint(normal)};
        PutNumbers("vn", {rounded.x, rounded.y, rounded.z});
        return ++_last.normal;
    }

    int PutTextureCoords(double u, double v)
    {
        PutNumbers("vt", {static_cast<float>(u), static_cast<float>(v)});
        return ++_last.texture;
    }

    /// A kind of index is written when all three corners have it; without their positions, nothing is.
    void PutTriangle(const Corners& corners)
    {
        // An index of 0 means that the corner has none, so one such corner takes that kind of
        // index from the whole triangle.
        const auto allHave = [&](int ObjCorner::*index) {
            return corners[0].*index && corners[1].*index && corners[2].*index;
        };
        if (!allHave(&ObjCorner::position))
            return;
        const bool withTexture = allHave(&ObjCorner::texture);
        const bool withNormals = allHave(&ObjCorner::normal);
        // The line is made whole before it is added: "f" and three corners of three indices at most.
        char line[1 + 3 * (1 + 3 * (1 + std::numeric_limits<int>::digits10 + 2))];
        // With a 32-bit int the buffer has 1 + 3 * (1 + 3 * 12) = 112 characters. The 12 are a
        // slash and up to 11 for a number, where digits10 gives 9 and the 2 cover a tenth digit
        // and a sign.
        char* end = line;
        *end++ = 'f';
        for (const ObjCorner& corner : corners) {
            *end++ = ' ';
            end = std::to_chars(end, std::end(line), corner.position).ptr;
            // With neither kind a corner is its position alone, as in "f 1 2 3".
            if (withTexture || withNormals) {
                end = PutOptionalIndex(end, std::end(line), withTexture, corner.texture);
                end = PutOptionalIndex(end, std::end(line), withNormals, corner.normal);
            }
        }
        _pending.append(line, end);
        EndLine();
    }

    KEPStatus Close()
    {
        // What is still pending is written here and nowhere later: without this call the last
        // lines are lost, since destruction does not flush them.
        _file.Write(std::exchange(_pending, {}));
        return _file.Close();
    }

private:
    static constexpr int Decimals = 20;
    static constexpr std::size_t ChunkSize = std::size_t{64} * 1024;

    /// The line is long enough for every index; the test on its end keeps the compiler's bounds check quiet.
    static char* PutOptionalIndex(char* first, char* last, bool isWanted, int index)
    {
        if (first == last)
            return first;
        *first++ = '/';
        // The slash stays when the index is left out, so that a normal remains the third field:
        // position 1 with normal 4 gives 1//4.
        return isWanted ? std::to_chars(first, last, index).ptr : first;
    }

    void PutNumbers(std::string_view keyword, std::initializer_list<double> values)
    {
        _pending += keyword;
        for (const double value : values) {
            _pending += ' ';
            KEPAppendFixed(_pending, value, Decimals);
        }
        EndLine();
    }

    void EndLine()
    {
        _pending += '\n';
        // The test comes after the end of a line, so a chunk always holds whole lines and passes
        // the limit by less than one line.
        if (_pending.size() >= ChunkSize) {
            _file.Write(_pending);
            _pending.clear();
        }
    }

    KEPOutputFile _file;
    std::string _pending;
    ObjCorner _last;
};

/// Writes one mesh, and remembers the lines that each of its vertices was given.
class MeshWriter {
public:
    MeshWriter(StatementWriter& output, const KEPIPolyMesh& mesh)
        : _output(output), _mesh(mesh), _linesOfVertex(mesh.GetNbVertices())
    {}

    KEPStatus PutPositions(const KEPListValKEPMathPointf& extra)
    {
        const auto vertices = KEPPolyVerticesOf(_mesh);
        const auto positions = KEPPolyPositionsOf(_mesh);
        if (!vertices || !positions)
            return E_FAIL;
        // Extra values are taken for all vertices or for none: a list of another length is ignored
        // and is no error.
        const bool withExtra = !extra.IsEmpty() && extra.Size() == _mesh.GetNbVertices();
        for (const int vertex : KEPEach(vertices)) {
            KEPMathPoint position;
            KEP_TRY(positions->Get(vertex, position));
            // The list counts from 1, and the map holds the vertices written so far, so the first
            // vertex takes entry 1. This must be worked out before the next statement adds the
            // vertex to the map.
            const KEPMathPointf* extraValues = withExtra ? &extra[_linesOfVertex.Size() + 1] : nullptr;
            _linesOfVertex[vertex].position = _output.PutPosition(position, extraValues);
        }
        return S_OK;
    }

    void PutNormals(const KEPIPolySurfaceVertexNormalConstLayer& normals)
    {
        for (auto& [vertex, lines] : _linesOfVertex) {
            if (KEPMathVector normal; KEPSucceeded(normals.Get(vertex, normal)))
                lines.normal = _output.PutNormal(normal);
        }
    }

    /// A vertex remembers the first of its lines.
    KEPStatus PutNormals(const KEPPolySurfaceVertexNNormalsLayer& normals)
    {
        for (auto& [vertex, lines] : _linesOfVertex) {
            if (normals.GetNbNormals(vertex) == 0)
                continue;
            KEP_TRY(normals.GetIndices(vertex, _keys));
            for (const int key : _keys) {
                KEPMathVector normal;
                // A failure ends the writing instead of skipping the key, because FindNormalLine
                // counts on one line for each key, without gaps.
                KEP_TRY(normals.Get(vertex, normal, key));
                const int line = _output.PutNormal(normal);
                lines.normal = lines.normal != 0 ? lines.normal : line;
            }
        }
        return S_OK;
    }

    void PutTextureCoords(const KEPIPolySurfaceVertexTextureCoordConstLayer& texture)
    {
        for (auto& [vertex, lines] : _linesOfVertex) {
            if (double u = 0, v = 0; KEPSucceeded(texture.GetCoords(vertex, u, v)))
                lines.texture = _output.PutTextureCoords(u, v);
        }
    }

    KEPStatus PutTriangles(bool withNormals)
    {
        const auto triangles = KEPPolyTriangleVerticesOf(_mesh);
        for (const std::array<int, 3> vertices : KEPEach(triangles)) {
            Corners corners = CornersOf(vertices.data());
            // Clearing one corner is enough, since PutTriangle drops the normals unless all three
            // corners have one.
            if (!withNormals)
                corners[0].normal = 0;
            _output.PutTriangle(corners);
        }
        return triangles ? S_OK : E_FAIL;
    }

    /// Faces come in the order in which their ids first appear; the triangles of no face come last.
    KEPStatus PutFaces(const KEPPolySurfaceVertexNNormalsLayer* normals, const KEPListValKEPUnicodeString* groupNames)
    {
        const auto triangles = KEPPolyTrianglesOf(_mesh);
        if (!triangles)
            return E_FAIL;
        KEPHashMap<int, std::vector<int>> trianglesOfFace;
        std::vector<int> faceless;
        for (const int triangle : KEPEach(triangles)) {
            int face = 0;
            // The status is not needed: a triangle for which no face is set keeps 0 and joins the
            // faceless ones.
            _mesh.GetFaceFromTriangle(triangle, face);
            (face != 0 ? trianglesOfFace[face] : faceless).push_back(triangle);
        }

        int rank = 0;
        for (const auto& [face, members] : trianglesOfFace) {
            // Names go by the rank of the face, not by its id. If faces 7 and 3 appear in that
            // order and one name is given, 7 takes the name and 3 becomes "face_3".
            if (++rank; groupNames && rank <= groupNames->Size())
                _output.PutLine("g", (*groupNames)[rank]);
            else
                _output.PutFaceGroup(face);
            KEP_TRY(PutFace(face, members, normals));
        }
        // A mesh without any face still gets a group, "face_0", for its triangles.
        if (rank == 0 || !faceless.empty())
            _output.PutFaceGroup(0);
        return PutFace(0, faceless, normals);
    }

private:
    Corners CornersOf(const int vertices[3]) const
    {
        return {_linesOfVertex.GetOr(vertices[0]), _linesOfVertex.GetOr(vertices[1]),
                _linesOfVertex.GetOr(vertices[2])};
    }

    KEPStatus PutFace(int face, std::span<const int> triangles, const KEPPolySurfaceVertexNNormalsLayer* normals)
    {
        for (const int triangle : triangles) {
            int vertices[3];
            KEP_TRY(_mesh.GetTriangle(triangle, vertices));
            Corners corners = CornersOf(vertices);
            // The remembered line is the vertex's first; it is replaced by the one that belongs to
            // this face.
            for (int i = 0; normals && i < 3; ++i)
                corners[i].normal = FindNormalLine(*normals, vertices[i], corners[i].normal, face);
            _output.PutTriangle(corners);
        }
        return S_OK;
    }

    /// The line of the vertex's normal under the key, 0 when it has several and none under that key.
    int FindNormalLine(const KEPPolySurfaceVertexNNormalsLayer& normals, int vertex, int firstLine, int key)
    {
        // A single normal serves every face, whatever its key.
        if (normals.GetNbNormals(vertex) < 2)
            return firstLine;
        const int position = KEPSucceeded(normals.GetIndices(vertex, _keys)) ? _keys.Locate(key) : 0;
        return position != 0 ? firstLine + position - 1 : 0;
    }

    StatementWriter& _output;
    const KEPIPolyMesh& _mesh;
    // PutPositions fills this; the methods for normals and texture coordinates walk its entries
    // and add none.
    KEPHashMap<int, ObjCorner> _linesOfVertex;
    // Working room for the keys of one vertex, filled anew before each use.
    KEPRawCollint _keys;
};

void PutPreamble(StatementWriter& output, bool hasNormals, const char* materialLibrary)
{
    // The marker goes into a "#" line, which is a comment in OBJ.
    if (hasNormals)
        output.PutLine("#", KEPObjSmoothGroupsMarker);
    output.PutLine("g", KEPObjDefaultName);
    if (materialLibrary) {
        // The library is only named here, not written.
        output.PutLine("mtllib", std::string("./") + materialLibrary);
        output.PutLine("usemtl", "material_0");
    }
}

} // namespace

KEPStatus KEPPolyFileOBJ::Write(const KEPUnicodeString& path)
{
    _content = {};
    // Nothing is opened yet: each Put opens this path itself.
    _fileName = path;
    return S_OK;
}

KEPStatus KEPPolyFileOBJ::Put(const KEPPolyBody& body) const
{
    StatementWriter output(_fileName);
    if (output.HasFailed())
        return E_FAIL;
    PutPreamble(output, false, nullptr);

    KEPStatus status = E_FAIL;
    int rank = 0;
    for (const KEPPolyFace* face : body.GetFaces()) {
        // Faces that are no triangle mesh are counted too, so a group's number is the face's place
        // in the body: if the second of three is skipped, the groups are "face_1" and "face_3".
        ++rank;
        if (const KEPIPolyMesh* mesh = face->GetSurface().CastToTriMesh()) {
            // Vertex ids belong to their own mesh, so each mesh has its own map, while the shared
            // output keeps the numbering going.
            MeshWriter writer(output, *mesh);
            output.PutFaceGroup(rank);
            KEP_TRY(writer.PutPositions({}));
            KEP_TRY(status = writer.PutTriangles(false));
        }
    }
    // A body without a mesh to write leaves the file that was there.
    KEP_TRY(status);
    return KEPCombine(output.Close(), status);
}

KEPStatus KEPPolyFileOBJ::Put(const KEPPolyBody* body, const KEPPolySurfaceVertexNNormalsLayer*, int) const
{
    return body ? Put(*body) : E_FAIL;
}

KEPStatus KEPPolyFileOBJ::Put(const KEPIPolyMesh& mesh) const
{
    return Put(&mesh, {}, nullptr, true, nullptr, nullptr);
}

KEPStatus KEPPolyFileOBJ::Put(const KEPIPolyMesh* mesh, const KEPPolySurfaceVertexNNormalsLayer* normals, bool byFace,
                              const KEPListValKEPUnicodeString* groupNames, const char* materialLibrary) const
{
    return Put(mesh, {}, normals, byFace, groupNames, materialLibrary);
}

KEPStatus KEPPolyFileOBJ::Put(const KEPIPolyMesh* mesh, const KEPPolySurfaceVertexNNormalsLayer* normals, bool byFace,
                              const char* materialLibrary) const
{
    return Put(mesh, {}, normals, byFace, nullptr, materialLibrary);
}

KEPStatus KEPPolyFileOBJ::Put(const KEPIPolyMesh* mesh, const KEPListValKEPMathPointf& extra,
                              const KEPPolySurfaceVertexNNormalsLayer* normals, bool byFace,
                              const KEPListValKEPUnicodeString* groupNames, const char* materialLibrary) const
{
    if (!mesh)
        return E_FAIL;
    // The returns on failure below leave without Close, so the file that was there stays.
    StatementWriter output(_fileName);
    if (output.HasFailed())
        return E_FAIL;

    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> ownNormals;
    KEPRef<KEPIPolySurfaceVertexTextureCoordConstLayer> texture;
    // By face, the mesh's own layers are not asked for, so no texture coordinates are written and
    // normals come only from the caller.
    if (!byFace) {
        mesh->GetVertexNormalLayer(ownNormals.Out());
        mesh->GetVertexTextureCoordLayer(texture.Out());
    }
    PutPreamble(output, normals || ownNormals, materialLibrary);

    MeshWriter writer(output, *mesh);
    // This comes first because it makes the entries that the later steps fill in and look up.
    KEP_TRY(writer.PutPositions(extra));
    if (normals)
        KEP_TRY(writer.PutNormals(*normals));
    else if (ownNormals)
        writer.PutNormals(*ownNormals);
    if (texture)
        writer.PutTextureCoords(*texture);
    KEP_TRY(byFace ? writer.PutFaces(normals, groupNames) : writer.PutTriangles(ownNormals != nullptr));
    return output.Close();
}
