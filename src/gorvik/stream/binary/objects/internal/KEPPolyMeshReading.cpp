/*
 * Reads a mesh record in two stages. MeshFields::Read takes the fields from the stream in their
 * fixed order and checks counts and ids; Make then picks an editable, compact or read-only mesh
 * and fills it with vertices, their values and triangles, in that order. Where the record lists
 * ids, gaps between them are filled with throwaway vertices and triangles, which are removed at
 * the end, because the mesh numbers what it is given in sequence. ReadMesh runs both stages, reads
 * the layer section if there is one, and hands out the mesh only if no step failed.
 */
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshConst.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/stream/binary/layers/internal/KEPPolyLayerSection.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordReader.h"

#include <algorithm>
#include <ranges>

using namespace KEPPolyRecordFormat;
using enum KEPPolyStreamOptions::LayerFilter;

namespace {

/// The ids of a mesh's vertices, or of its triangles: 1 to the count unless the record lists them.
struct Ids {
    int count = 0;
    std::vector<int> listed;

    void Read(KEPMathStream& stream, bool areListed)
    {
        count = KEPPolyReadCount(stream);
        listed = KEPPolyReadValues<int>(stream, areListed ? count : 0);
    }

    KEPStatus Check() const
    {
        if (listed.empty())
            return S_OK;
        // greater_equal finds a neighbour that is equal or smaller, so 2, 5, 5 fails as well as 5,
        // 2.
        const bool ascend = std::ranges::adjacent_find(listed, std::greater_equal()) == listed.end();
        // With ids 2, 5, 9 CheckFillers gets 9 and 3: the highest id against the ids really there,
        // since the gaps have to be filled one by one.
        return ascend && listed.front() >= 1 ? CheckFillers(listed.back(), count) : E_FAIL;
    }

    int operator[](int rank) const { return listed.empty() ? rank + 1 : listed[rank]; }
};

struct TextureBlock {
    int dimension = 0;
    double scale = 0;
    std::vector<double> coords;
    std::vector<KEPMathVector> tangents;
    std::vector<KEPMathVector> binormals;

    void Read(KEPMathStream& stream, std::int64_t nbVertices)
    {
        const Word flags = stream.ReadULong();
        dimension = static_cast<int>(flags & TextureDimensionMask);
        // The failure is not returned here but shows in the stream's status, which
        // MeshFields::Read tests before the block is used.
        if (!IsTextureDimension(dimension))
            stream.SetFailed();
        scale = stream.ReadDouble();
        // nbVertices has 64 bits, so that the product with the dimension does not overflow an int.
        coords = KEPPolyReadValues<double>(stream, flags & TextureHasCoords ? nbVertices * dimension : 0);
        tangents = KEPPolyReadValues<KEPMathVector>(stream, flags & TextureHasTangents ? nbVertices : 0);
        binormals = KEPPolyReadValues<KEPMathVector>(stream, flags & TextureHasBinormals ? nbVertices : 0);
    }

    /// The layer of a compact mesh keeps two coordinates at most, and no axes: what it refuses is dropped.
    void Apply(KEPIPolySurfaceVertexTextureCoordLayer& layer, const Ids& vertices) const
    {
        layer.SetScale(scale);
        for (int rank = 0; rank < vertices.count; ++rank) {
            const int vertex = vertices[rank];
            if (!coords.empty()) {
                const double* uvw = &coords[static_cast<std::size_t>(rank) * dimension];
                // Three coordinates are tried first and cut to two if the layer refuses them; with
                // one dimension the second coordinate is 0.
                if (dimension < 3 || layer.SetCoords(vertex, uvw[0], uvw[1], uvw[2]) != S_OK)
                    layer.SetCoords(vertex, uvw[0], dimension > 1 ? uvw[1] : 0);
            }
            if (!tangents.empty())
                layer.SetTangent(vertex, tangents[rank].x, tangents[rank].y, tangents[rank].z);
            if (!binormals.empty())
                layer.SetBinormal(vertex, binormals[rank].x, binormals[rank].y, binormals[rank].z);
        }
    }
};

/// Takes up the triangle ids that a mesh is to have as holes, until they can be given back.
class FillerTriangles {
public:
    explicit FillerTriangles(KEPIPolyMesh& mesh) : _mesh(mesh) {}

    KEPStatus Add()
    {
        // Calls 1, 17, 33 and so on add three new corners, so 20 fillers stand on 6 vertices.
        if (_count++ % PerCorners == 0) {
            for (int corner = 0; corner < 3; ++corner)
                KEP_TRY(_mesh.AddVertex(_corners.emplace_back()));
        }
        int triangle = 0;
        return _mesh.AddTriangle(&_corners[_corners.size() - 3], triangle);
    }

    /// Removing these vertices removes the fillers.
    const std::vector<int>& GetCorners() const { return _corners; }

private:
    /// Removing a triangle walks round each of its bars, so only a few may share them.
    static constexpr int PerCorners = 16;

    KEPIPolyMesh& _mesh;
    std::vector<int> _corners;
    int _count = 0;
};

/// The fields of a mesh record. They are all read and checked before a mesh is made of them.
class MeshFields {
public:
    MeshFields(Word word, unsigned int filter)
        : _word(word),
          _hasPositions(Has(MeshFloatPositions | MeshDoublePositions) && (filter & ePositions)),
          _hasNormals(Has(MeshFloatNormals | MeshDoubleNormals) && (filter & eNormals)),
          _hasUVs(Has(MeshUVs) && (filter & eUVs)),
          _hasTexture(Has(MeshTexture) && (filter & eTextureCoords))
    {}

    KEPStatus Read(KEPMathStream& stream)
    {
        // Taken before the first read, since a record without positions has little else to weigh
        // its vertex count against.
        const auto nbBytes = static_cast<std::int64_t>(stream.GetNbBytesLeft());
        _vertices.Read(stream, Has(MeshVertexIndices));
        const int count = _vertices.count;
        _positions = KEPPolyReadTriples(stream, count, Has(MeshFloatPositions), Has(MeshDoublePositions));
        _normals = KEPPolyReadTriples(stream, Has(MeshUniqueNormal) ? 1 : count, Has(MeshFloatNormals),
                                      Has(MeshDoubleNormals));
        _uvs = KEPPolyReadValues<std::array<double, 2>>(stream, Has(MeshUVs) ? count : 0);
        if (Has(MeshTexture))
            _texture.Read(stream, count);
        _triangles.Read(stream, Has(MeshFacetIndices));
        _corners = KEPPolyReadValues<std::array<int, 3>>(stream, _triangles.count);

        // The status comes first: after a short read the counts and lists tell nothing.
        KEP_TRY(stream.GetStatus());
        KEP_TRY(CheckFillers(count, nbBytes));
        KEP_TRY(_vertices.Check());
        return _triangles.Check();
    }

    KEPStatus Make(KEPRef<KEPIPolySurface>& surface) const
    {
        const Word code = _word & MeshCodeMask;
        // Listed ids lead to a KEPPolyMeshImpl even if the code is a compact one.
        if (code == MeshImplCode || Has(MeshVertexIndices | MeshFacetIndices)) {
            const auto mesh = KEPAdopt(KEPPolyMeshImpl::New(Precision(), _hasNormals, _hasUVs));
            surface = mesh;
            if (_hasTexture)
                KEP_TRY(mesh->AddVertexTextureCoordLayer(KEPPolyDefaultTextureSet));
            return Fill(*mesh);
        }
        // A compact mesh keeps a shared normal as one, as it was written; the others get it at every vertex.
        const bool hasNormalPerVertex = _hasNormals && !Has(MeshUniqueNormal);
        if (code == CompactMeshCode) {
            const auto mesh = KEPAdopt(
                KEPPolyCompactMesh::New(Precision(), _vertices.count, _triangles.count, hasNormalPerVertex, _hasUVs));
            surface = mesh;
            return FillCompact(mesh.Get());
        }
        const auto mesh = KEPAdopt(KEPPolyCompactMeshConst::New());
        auto builder =
            KEPAdopt(mesh->Initialize(Precision(), _vertices.count, _triangles.count, hasNormalPerVertex, _hasUVs));
        surface = mesh;
        KEP_TRY(FillCompact(builder.Get()));
        // Finalize is given the bare pointer, so the reference is given up first; had filling
        // failed, builder would still have released it.
        KEPPolyCompactMesh* filled = builder.Detach();
        return mesh->Finalize(filled);
    }

private:
    // True if at least one of the bits is set, so two bits joined ask for either.
    bool Has(Word bits) const { return (_word & bits) != 0; }

    KEPIPolyObject::PrecisionVertexPosition Precision() const
    {
        return _hasPositions && Has(MeshFloatPositions) ? KEPIPolyObject::eFloatPrecision
                                                        : KEPIPolyObject::eDoublePrecision;
    }

    KEPStatus FillCompact(KEPPolyCompactMesh* mesh) const
    {
        if (!mesh)
            return E_OUTOFMEMORY;
        if (_hasNormals && Has(MeshUniqueNormal))
            KEP_TRY(mesh->AddVertexNormalLayer(true));
        if (_hasTexture)
            KEP_TRY(mesh->AddVertexTextureCoordLayer(_texture.dimension, KEPPolyDefaultTextureSet));
        return Fill(*mesh);
    }

    KEPStatus Fill(KEPIPolyMesh& mesh) const
    {
        std::vector<int> holes;
        FillerTriangles fillers(mesh);
        KEP_TRY(AddVertices(mesh, holes));
        KEP_TRY(SetVertexValues(mesh));
        // The order matters: the corners of fillers get ids above those of the vertices, because
        // the holes are still occupied at that point.
        KEP_TRY(AddTriangles(mesh, fillers));

        // The highest go first, so that the mesh hands out the lowest first.
        holes.insert(holes.end(), fillers.GetCorners().begin(), fillers.GetCorners().end());
        // Vertices 2 and 4 with one filler triangle leave holes 1, 3 and corners 5, 6, 7, which go
        // as 7, 6, 5, 3, 1.
        for (const int vertex : holes | std::views::reverse)
            KEP_TRY(mesh.RemoveVertex(vertex));
        // A triangle on a hole has gone with it.
        return mesh.GetNbTriangles() == _triangles.count ? S_OK : E_FAIL;
    }

    KEPStatus AddVertices(KEPIPolyMesh& mesh, std::vector<int>& holes) const
    {
        int added = 0;
        for (int rank = 0; rank < _vertices.count; ++rank) {
            // Stops one short of the wanted id, so the next vertex gets it: for ids 2 and 4,
            // vertices 1 and 3 are added as holes. A record without listed ids never enters the
            // loop.
            while (added < _vertices[rank] - 1) {
                KEP_TRY(mesh.AddVertex(added));
                holes.push_back(added);
            }
            KEP_TRY(mesh.AddVertex(_hasPositions ? _positions[rank] : KEPMathPoint(), added));
        }
        return S_OK;
    }

    KEPStatus SetVertexValues(KEPIPolyMesh& mesh) const
    {
        KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
        KEPRef<KEPIPolySurfaceVertexUVLayer> uvs;
        KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> texture;
        KEP_TRY(mesh.GetVertexNormalLayer(normals.Out()));
        KEP_TRY(mesh.GetVertexUVLayer(uvs.Out()));
        if (_hasTexture)
            KEP_TRY(mesh.GetVertexTextureCoordLayer(texture.Out()));

        // The layers are null where the mesh was made without them, and the values read are then
        // dropped. A shared normal has only index 0, which serves all the vertices.
        for (int rank = 0; normals && rank < _vertices.count; ++rank)
            KEP_TRY(normals->Set(_vertices[rank], _normals[Has(MeshUniqueNormal) ? 0 : rank].ToVector()));
        for (int rank = 0; uvs && rank < _vertices.count; ++rank)
            KEP_TRY(uvs->Set(_vertices[rank], _uvs[rank][0], _uvs[rank][1]));
        if (texture)
            _texture.Apply(*texture, _vertices);
        return S_OK;
    }

    KEPStatus AddTriangles(KEPIPolyMesh& mesh, FillerTriangles& fillers) const
    {
        int added = 0;
        for (int rank = 0; rank < _triangles.count; ++rank) {
            // added counts the fillers too, so ids 1 and 4 get two fillers between them, as
            // triangles 2 and 3.
            for (; added < _triangles[rank] - 1; ++added)
                KEP_TRY(fillers.Add());
            const auto [a, b, c] = _corners[rank];
            // Corners are stored from 0 and ids start at 1: indices 0, 1, 2 become vertices 1, 2,
            // 3.
            const int corners[] = {KEPPolyIdOfIndex(a), KEPPolyIdOfIndex(b), KEPPolyIdOfIndex(c)};
            // A triangle that is not added would shift the ids of those after it, so a status
            // other than S_OK ends the reading.
            if (mesh.AddTriangle(corners, added) != S_OK)
                return E_FAIL;
        }
        return S_OK;
    }

    Word _word;
    /// What the record has and the filter lets through.
    bool _hasPositions;
    bool _hasNormals;
    bool _hasUVs;
    bool _hasTexture;

    Ids _vertices;
    std::vector<KEPMathPoint> _positions;
    std::vector<KEPMathPoint> _normals;
    std::vector<std::array<double, 2>> _uvs;
    TextureBlock _texture;
    Ids _triangles;
    std::vector<std::array<int, 3>> _corners;
};

} // namespace

KEPStatus KEPPolyRecordReader::ReadMesh(Word word, KEPRef<KEPIPolySurface>& surface)
{
    const Word code = word & MeshCodeMask;
    if (code != MeshImplCode && code != CompactMeshCode && code != CompactMeshConstCode)
        return E_OUTOFMEMORY;

    SkipID(word);
    MeshFields fields(word, _filter);
    KEP_TRY(fields.Read(_stream));
    // Filled locally, so that surface stays untouched if a later step fails.
    KEPRef<KEPIPolySurface> mesh;
    KEP_TRY(fields.Make(mesh));
    // The section comes last in the record, and its layers go onto the mesh once the fillers are
    // gone.
    if (word & MeshLayers)
        KEP_TRY(KEPPolyLayerSection::Read(_stream, *mesh));
    surface = std::move(mesh);
    return S_OK;
}
