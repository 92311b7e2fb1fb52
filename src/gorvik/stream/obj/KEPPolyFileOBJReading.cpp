/*
 * Parses an OBJ file into tables and turns those tables into mesh vertices and triangles. Corners
 * index the tables from 1, so entry 0 stands in for missing data and a table of size 1 counts as
 * empty. One path adds a single group and makes vertices as its corners need them; the other adds
 * each position first and then the triangles. Both make their vertices through one helper, and the
 * public calls run under a guard that turns exceptions into a status.
 */
#include "gorvik/geometry/layers/keyed/KEPPolySurfaceVertexNNormalsLayer.h"
#include "gorvik/platform/base/internal/KEPGuard.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/stream/obj/KEPPolyFileOBJ.h"
#include "gorvik/stream/obj/internal/KEPObjParser.h"

#include <algorithm>

namespace {

/// Makes the content hold nothing, as a new one does, without asking for memory: the tables only shrink.
void Empty(ObjContent& content)
{
    // Taking the smaller size means that resize cannot grow a table, which matters because this
    // runs after a failure that may have been a lack of memory.
    constexpr std::size_t Unused = 1;
    content.positions.resize(std::min(content.positions.size(), Unused));
    content.normals.resize(std::min(content.normals.size(), Unused));
    content.textureCoords.resize(std::min(content.textureCoords.size(), Unused));
    content.triangles.clear();
    content.groups.clear();
    content.materials.clear();
    content.materialLibrary.clear();
    content.groupsAreSmooth = false;
}

KEPMathVector NormalOf(const ObjContent& content, int index)
{
    return KEPMathPoint(content.normals[index]).ToVector();
}

/// Adds the vertices that corners stand for to a mesh, with as much of their data as is wanted and can be kept.
class VertexMaker {
public:
    VertexMaker(const ObjContent& content, KEPIPolyMesh& mesh, bool withNormals, bool withTexture)
        : _content(content), _mesh(mesh)
    {
        if (withNormals)
            mesh.GetVertexNormalLayer(_normals.Out());
        if (withTexture)
            mesh.GetVertexTextureCoordLayer(_texture.Out());
        // With only the placeholder entry there is nothing to store, so the layer is let go and
        // Add skips it.
        if (content.normals.size() == 1)
            _normals.Reset();
        // Both u and v are stored, so a layer of fewer than two dimensions is of no use.
        if (_texture && (content.textureCoords.size() == 1 || _texture->GetDimension() < 2))
            _texture.Reset();
    }

    KEPStatus Add(const ObjCorner& corner, int& vertex)
    {
        KEP_TRY(_mesh.AddVertex(_content.positions[corner.position], vertex));
        if (_normals)
            KEP_TRY(_normals->Set(vertex, NormalOf(_content, corner.normal)));
        // This is read before the layer is tested, which is valid without texture coordinates too:
        // the corner's index is then 0, and entry 0 exists.
        const auto [u, v] = _content.textureCoords[corner.texture];
        return _texture ? _texture->SetCoords(vertex, u, v) : S_OK;
    }

private:
    const ObjContent& _content;
    KEPIPolyMesh& _mesh;
    KEPRef<KEPIPolySurfaceVertexNormalLayer> _normals;
    KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> _texture;
};

/// Corners with the same key share a vertex.
template <class KeyOf>
KEPStatus AddGroup(const ObjContent& content, const ObjGroup& group, KEPIPolyMesh& mesh, KeyOf keyOf)
{
    VertexMaker maker(content, mesh, true, true);
    // A closed triangle mesh has about half as many vertices as triangles, hence the first size.
    KEPHashMap<decltype(keyOf(ObjCorner())), int> vertexOfKey(static_cast<int>(group.triangles.size() / 2));
    KEPStatus status = S_FALSE;
    for (const int index : group.triangles) {
        // The group comes from the caller, so its indices are checked against this content before
        // use.
        if (index < 0 || index >= std::ssize(content.triangles))
            return E_FAIL;
        int vertices[3];
        for (int i = 0; i < 3; ++i) {
            const ObjCorner& corner = content.triangles[index].corners[i];
            // A new key starts at 0, which means that its vertex is not made yet; Add then stores
            // the id straight into the map. Triangles 1 2 3 and 1 3 4, keyed by position, give
            // four vertices.
            int& vertex = vertexOfKey[keyOf(corner)];
            if (vertex == 0)
                KEP_TRY(maker.Add(corner, vertex));
            vertices[i] = vertex;
        }
        int triangle = 0;
        KEP_TRY(status = mesh.AddTriangle(vertices, triangle));
    }
    return status;
}

} // namespace

KEPStatus KEPPolyFileOBJ::Read(const KEPUnicodeString& path)
{
    _fileName.clear();
    const KEPStatus status = KEPGuardStatus([&] {
        // Parsing fills a local content, so the member never holds half a file; a failure then
        // empties what an earlier Read left.
        ObjContent content;
        KEP_TRY(KEPParseObjFile(path, content));
        _fileName = path;
        _content = std::move(content);
        return S_OK;
    });
    if (KEPFailed(status))
        Empty(_content);
    return status;
}

KEPStatus KEPPolyFileOBJ::FillMesh(const ObjGroup* group, KEPIPolyMesh& mesh, bool oneVertexPerCorner) const
{
    return KEPGuardStatus([&] { return FillMeshUnguarded(group, mesh, oneVertexPerCorner); });
}

KEPStatus KEPPolyFileOBJ::FillMeshUnguarded(const ObjGroup* group, KEPIPolyMesh& mesh, bool oneVertexPerCorner) const
{
    if (!group || _content.triangles.empty())
        return S_FALSE;
    if (oneVertexPerCorner)
        return AddGroup(_content, *group, mesh, [](const ObjCorner& corner) {
            // Corners 1/1/1 and 1/2/1 become two vertices under this key, but one under the
            // position alone.
            return std::array{corner.position, corner.texture, corner.normal};
        });
    return AddGroup(_content, *group, mesh, [](const ObjCorner& corner) { return corner.position; });
}

KEPStatus KEPPolyFileOBJ::FillMeshFromDefaultGroup(KEPIPolyMesh& mesh, bool oneVertexPerCorner) const
{
    return FillMesh(_content.groups.empty() ? nullptr : &_content.groups.back(), mesh, oneVertexPerCorner);
}

KEPStatus KEPPolyFileOBJ::Get(KEPIPolyMesh* mesh, KEPPolySurfaceVertexNNormalsLayer* normals) const
{
    return KEPGuardStatus([&] { return GetUnguarded(mesh, normals); });
}

KEPStatus KEPPolyFileOBJ::GetUnguarded(KEPIPolyMesh* mesh, KEPPolySurfaceVertexNNormalsLayer* normals) const
{
    if (!mesh)
        return E_FAIL;
    // Without triangles the mesh is left as it is, even if the file has positions, and a missing
    // normal is no failure.
    if (_content.triangles.empty())
        return S_OK;
    if (normals && !HasNormals())
        return E_FAIL;

    // Normals and texture coordinates go by position only when the counts match. Eight positions
    // and eight normals pair up; eight positions and six normals do not, and the vertices then get
    // no normal here.
    VertexMaker maker(_content, *mesh, HasUniqueNormals() && !normals, HasUniqueTextureCoord());
    std::vector<int> vertexOfPosition(_content.positions.size());
    // Entry 0 is not the file's, so it gets no vertex. The others do, even when no triangle uses
    // them.
    for (int index = 1; index < std::ssize(vertexOfPosition); ++index)
        KEP_TRY(maker.Add({index, HasUniqueTextureCoord() ? index : 0, HasUniqueNormals() ? index : 0},
                          vertexOfPosition[index]));

    for (const auto& [corners, normalKey] : _content.triangles) {
        int vertices[3];
        for (int i = 0; i < 3; ++i)
            vertices[i] = vertexOfPosition[corners[i].position];
        int triangle = 0;
        KEP_TRY(mesh->AddTriangle(vertices, triangle));
        for (int i = 0; normals && i < 3; ++i)
            KEP_TRY(normals->Set(vertices[i], NormalOf(_content, corners[i].normal), normalKey));
    }
    return S_OK;
}
