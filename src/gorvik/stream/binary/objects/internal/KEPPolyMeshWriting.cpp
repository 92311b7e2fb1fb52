/*
 * Writes a mesh as one record, in the order in which the reader takes the fields back: vertices
 * and their layers, triangles, then the layer section. WriteMesh collects the ids to write and
 * builds from them the numbering, which tells the id that a vertex gets when the record is read.
 * VertexLayers picks the layers and gives their bits for the header word, which has to be complete
 * before Begin. Triangle corners go through the numbering, and Finish is given it with the
 * finished record. Ids and counts are checked before the record begins, corners only while it is
 * written.
 */
#include "gorvik/geometry/meshes/topology/KEPPolyCorners.h"
#include "gorvik/platform/interfaces/KEPIPolyTools.h"
#include "gorvik/stream/binary/layers/internal/KEPPolyLayerSection.h"
#include "gorvik/stream/binary/objects/KEPPolySubsetIterators.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordWriter.h"

using namespace KEPPolyRecordFormat;
using enum KEPPolyStreamOptions::LayerFilter;

namespace {

KEPStatus KEPPolyGetVertexNormalLayer(const KEPIPolySurface& surface, KEPIPolyVertexFloatNormalConstLayer*& layer)
{
    const KEPIPolySurfaceConstTools* tools = surface.GetConstTools();
    return tools ? tools->GetVertexNormalLayer(surface, layer) : KEPHandOutNothing(layer);
}

/// The layers of a mesh that its record carries for each vertex. Single precision is taken where there is any.
class VertexLayers {
public:
    VertexLayers(const KEPIPolyMesh& mesh, unsigned int filter)
    {
        if (filter & ePositions) {
            KEPPolyGetVertexPositionLayer(mesh, _floatPositions.Out());
            if (!_floatPositions)
                _positions = KEPPolyPositionsOf(mesh);
        }
        if (filter & eNormals)
            TakeNormals(mesh);
        if (filter & eUVs)
            mesh.GetVertexUVLayer(_uvs.Out());
        if (filter & eTextureCoords)
            mesh.GetVertexTextureCoordLayer(_texture.Out());
        // The reader fails a record whose texture dimension it does not know, so such a texture is
        // left out whole.
        if (_texture && !IsTextureDimension(_texture->GetDimension()))
            _texture.Reset();
    }

    Word GetContent() const
    {
        return (_floatPositions ? MeshFloatPositions : 0) | (_positions ? MeshDoublePositions : 0) |
               (_floatNormals ? MeshFloatNormals : 0) | (_normals ? MeshDoubleNormals : 0) |
               (_hasUniqueNormal ? MeshUniqueNormal : 0) | (_uvs ? MeshUVs : 0) | (_texture ? MeshTexture : 0);
    }

    KEPStatus Write(KEPMathStream& stream, std::span<const int> vertices) const
    {
        // The order has to match MeshFields::Read, and what is written has to match the bits of
        // GetContent, as the reader goes by these alone.
        KEP_TRY(KEPPolyWriteLayer<KEPMathPointf>(stream, vertices, _floatPositions));
        KEP_TRY(KEPPolyWriteLayer<KEPMathPoint>(stream, vertices, _positions));
        KEP_TRY(WriteNormals(stream, vertices));
        if (_uvs) {
            KEP_TRY(KEPPolyWritePerVertex<std::array<double, 2>>(
                stream, vertices, [&](int vertex, auto& uv) { return _uvs->Get(vertex, uv[0], uv[1]); }));
        }
        if (_texture)
            WriteTexture(stream, vertices);
        return S_OK;
    }

private:
    using Texture = KEPIPolySurfaceVertexTextureCoordConstLayer;

    void TakeNormals(const KEPIPolyMesh& mesh)
    {
        KEPPolyGetVertexNormalLayer(mesh, _floatNormals.Out());
        if (_floatNormals) {
            auto& [x, y, z] = _uniqueFloatNormal;
            // The bindings refer to the member itself, so the shared normal lands in
            // _uniqueFloatNormal and is kept for WriteNormals.
            _hasUniqueNormal = _floatNormals->HasUniqueNormal(x, y, z) == S_OK;
        } else {
            mesh.GetVertexNormalLayer(_normals.Out());
            _hasUniqueNormal = _normals && _normals->HasUniqueNormal(_uniqueNormal) == S_OK;
        }
    }

    KEPStatus WriteNormals(KEPMathStream& stream, std::span<const int> vertices) const
    {
        if (!_hasUniqueNormal) {
            KEP_TRY(KEPPolyWriteLayer<KEPMathPointf>(stream, vertices, _floatNormals));
            return KEPPolyWriteLayer<KEPMathVector>(stream, vertices, _normals);
        }
        // Written once even for a mesh without vertices, since the reader takes one normal
        // whenever MeshUniqueNormal is set.
        if (_floatNormals)
            stream.WriteArray(&_uniqueFloatNormal, 1);
        else
            stream.WriteVector(_uniqueNormal);
        return S_OK;
    }

    /// A texture need not cover every vertex: the others get zeros.
    void WriteTexture(KEPMathStream& stream, std::span<const int> vertices) const
    {
        const unsigned int dimension = _texture->GetDimension();
        const Word flags = dimension | (_texture->HasCoords() ? TextureHasCoords : 0) |
                           (_texture->HasTangents() ? TextureHasTangents : 0) |
                           (_texture->HasBinormals() ? TextureHasBinormals : 0);
        double scale = 0;
        _texture->GetScale(scale);
        stream.WriteULong(flags);
        stream.WriteDouble(scale);

        if (flags & TextureHasCoords) {
            for (const int vertex : vertices) {
                // Cleared for each vertex, so one that the texture does not cover gets zeros and
                // not the values of the vertex before it.
                double coords[3] = {};
                if (dimension == std::size(coords))
                    _texture->GetCoords(vertex, coords[0], coords[1], coords[2]);
                else
                    _texture->GetCoords(vertex, coords[0], coords[1]);
                // Only dimension values are written: 4 vertices with two coordinates give 8
                // doubles.
                stream.WriteArray(coords, dimension);
            }
        }
        if (flags & TextureHasTangents)
            WriteTextureAxes(stream, vertices, &Texture::GetTangent);
        if (flags & TextureHasBinormals)
            WriteTextureAxes(stream, vertices, &Texture::GetBinormal);
    }

    void WriteTextureAxes(KEPMathStream& stream, std::span<const int> vertices,
                          KEPStatus (Texture::*get)(int, double&, double&, double&) const) const
    {
        for (const int vertex : vertices) {
            KEPMathVector axis;
            ((*_texture).*get)(vertex, axis.x, axis.y, axis.z);
            stream.WriteVector(axis);
        }
    }

    KEPRef<KEPIPolyVertexFloatPositionConstLayer> _floatPositions;
    KEPRef<KEPIPolySurfaceVertexPositionConstLayer> _positions;
    KEPRef<KEPIPolyVertexFloatNormalConstLayer> _floatNormals;
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> _normals;
    KEPRef<KEPIPolySurfaceVertexUVConstLayer> _uvs;
    KEPRef<Texture> _texture;
    bool _hasUniqueNormal = false;
    KEPMathPointf _uniqueFloatNormal;
    KEPMathVector _uniqueNormal;
};

template <class Iterator>
std::vector<int> IdsToWrite(const KEPRef<Iterator>& iterator, int count, bool keepsIds)
{
    // Kept ids have to ascend, as the reader insists on it, so 7, 3, 5 is written as 3, 5, 7.
    // Otherwise the iterator's order stands and the reader numbers from 1.
    if (iterator && keepsIds)
        return KEPPolyCollectIds(KEPPolySubsetIterator<Iterator>(*iterator), count);
    return KEPPolyCollectIds(iterator, count);
}

/// Whether a reader can give its vertices or triangles these ids, which ascend.
KEPStatus CheckExplicitIds(std::span<const int> ids)
{
    // ids must not be empty, as its first and last are read at once. The reader makes the same
    // test in Ids::Check, so ids it would refuse stop the writing before the record begins.
    return ids.front() < 1 ? E_FAIL : CheckFillers(ids.back(), std::ssize(ids), E_FAIL);
}

KEPStatus WriteTriangles(KEPMathStream& stream, const KEPIPolyMesh& mesh, std::span<const int> triangles,
                         const KEPPolyStreamNumbering& numbering)
{
    for (const int triangle : triangles) {
        KEPPolyCorners corners;
        KEP_TRY(mesh.GetTriangle(triangle, corners.data()));
        // Corners are stored from 0, so vertex 1 as read becomes 0; KEPPolyIdOfIndex undoes this
        // in the reader.
        for (int& vertex : corners)
            vertex = numbering.VertexAsRead(vertex) - 1;
        // Refuses a triangle with a corner on a vertex that is not among those written, or with
        // the same vertex twice.
        if (corners.Holds(KEPPolyIdRanks::NoRank) || corners.RepeatsAVertex())
            return E_FAIL;
        stream.WriteArray(corners.data(), corners.size());
    }
    return S_OK;
}

} // namespace

KEPStatus KEPPolyRecordWriter::WriteMesh(const KEPIPolyMesh& mesh, Header& header)
{
    const auto vertices = IdsToWrite(KEPPolyVerticesOf(mesh), mesh.GetNbVertices(), Wants(eKeepVertexIndices));
    const auto triangles = IdsToWrite(KEPPolyFacetsOf(mesh), mesh.GetNbTriangles(), Wants(eKeepFacetIndices));
    // The record gives the mesh's own counts ahead of the lists, so lists of another length would
    // throw the reader out of step.
    if (std::ssize(vertices) != mesh.GetNbVertices() || std::ssize(triangles) != mesh.GetNbTriangles())
        return E_FAIL;
    const auto numbering = std::make_shared<KEPPolyStreamNumbering>(
        KEPPolySurfaceCompactVertexIndexMapper(vertices), KEPPolyIdRanks(triangles), Wants(eKeepVertexIndices),
        Wants(eKeepFacetIndices));

    // Ids that already run 1, 2, 3... need no list, as the reader numbers that way by itself.
    if (Wants(eKeepVertexIndices) && !numbering->vertices.IsSequential()) {
        KEP_TRY(CheckExplicitIds(vertices));
        header.word |= MeshVertexIndices;
    }
    if (Wants(eKeepFacetIndices) && !KEPPolyIdRanks(KEPPolyCollectIds(KEPPolyFacetsOf(mesh))).IsSequential()) {
        KEP_TRY(CheckExplicitIds(triangles));
        header.word |= MeshFacetIndices;
    }
    const VertexLayers layers(mesh, _filter);
    const KEPPolyLayerSection section(_stream, mesh);
    header.word |= layers.GetContent() | (section.IsEmpty() ? 0 : MeshLayers);

    Begin(header);
    _stream.WriteULong(mesh.GetNbVertices());
    if (header.word & MeshVertexIndices)
        _stream.WriteArray(vertices.data(), vertices.size());
    KEP_TRY(layers.Write(_stream, vertices));
    _stream.WriteULong(mesh.GetNbTriangles());
    if (header.word & MeshFacetIndices)
        _stream.WriteArray(triangles.data(), triangles.size());
    KEP_TRY(WriteTriangles(_stream, mesh, triangles, *numbering));
    // Matches the MeshLayers bit: the reader looks for a section only if it is set.
    if (!section.IsEmpty())
        section.Write(_stream);
    // The numbering goes with the mesh, so that curves written on it can translate its vertices.
    return Finish<KEPIPolySurface>(mesh, header, numbering);
}
