/*
 * Copies a mesh in two passes: the vertices first, noting the new id of each, then the triangles,
 * whose corners are translated through those ids. The notes go to a local table that the triangle
 * pass reads, and also to the caller's map if there is one. CopyDataLayers is a separate later
 * step that needs such a filled map. A failure part way does not undo what was already added to
 * the target.
 */
#include "gorvik/geometry/copy/KEPPolyMeshCopier.h"

#include "gorvik/geometry/containers/internal/KEPPolyIdTable.h"
#include "gorvik/geometry/copy/internal/KEPPolyLayerPair.h"
#include "gorvik/geometry/copy/internal/KEPPolyTriangleTransfer.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"
#include "gorvik/geometry/meshes/editable/internal/KEPPolyMeshImplOptionalLayers.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

namespace {

using Surface = KEPIPolySurface;
using TextureConstLayer = KEPIPolySurfaceVertexTextureCoordConstLayer;
using TextureLayer = KEPIPolySurfaceVertexTextureCoordLayer;

/// Adds copies of vertices, with their positions, normals and UVs.
class VertexCopier {
public:
    // The layers are looked up once here, so that Add can run for each vertex without asking
    // again. Only references and pointers to the surfaces and the transformation are kept, so
    // those must outlive the copier.
    VertexCopier(const Surface& source, const KEPMathTransformation* transformation, Surface& target)
        : _target(target),
          _transformation(transformation),
          _positions(source, &Surface::GetVertexPositionLayer, target, &Surface::GetVertexPositionLayer),
          _normals(source, &Surface::GetVertexNormalLayer, target, &Surface::GetVertexNormalLayer),
          _uvs(source, &Surface::GetVertexUVLayer, target, &Surface::GetVertexUVLayer)
    {}

    KEPStatus Add(int vertex, int& copy) const
    {
        copy = 0;
        KEPMathPoint position;
        // The position is read before the vertex is added, so one that cannot be read leaves no
        // stray vertex in the target.
        if (_positions)
            KEP_TRY(_positions.from->Get(vertex, position));
        const KEPStatus status = _target.AddVertex(copy);
        KEP_TRY(status);
        if (_positions)
            KEP_TRY(_positions.to->Set(copy, KEPPlace(_transformation, position)));
        // Unlike a position, a normal or UV that cannot be read is passed over and the copy goes
        // on. Scaling by 2 turns the normal 0 0 1 into 0 0 2, hence the return to unit length.
        if (KEPMathVector normal; _normals && KEPSucceeded(_normals.from->Get(vertex, normal)))
            _normals.to->Set(copy, _transformation ? (*_transformation * normal).Normalized() : normal);
        if (double u = 0, v = 0; _uvs && KEPSucceeded(_uvs.from->Get(vertex, u, v)))
            _uvs.to->Set(copy, u, v);
        // This is the answer of AddVertex, so a success code other than S_OK reaches the caller.
        return status;
    }

private:
    Surface& _target;
    const KEPMathTransformation* _transformation;
    KEPPolyLayerPair<Surface, KEPIPolySurfaceVertexPositionConstLayer, KEPIPolySurfaceVertexPositionLayer> _positions;
    KEPPolyLayerPair<Surface, KEPIPolySurfaceVertexNormalConstLayer, KEPIPolySurfaceVertexNormalLayer> _normals;
    KEPPolyLayerPair<Surface, KEPIPolySurfaceVertexUVConstLayer, KEPIPolySurfaceVertexUVLayer> _uvs;
};

void CopyTexture(const TextureConstLayer& from, int vertex, TextureLayer& to, int copy)
{
    // Without coordinates the dimension counts as 0, so neither branch below runs, while binormals
    // and tangents are still copied. One-dimensional coordinates go through the two-value calls.
    const unsigned int dimension = from.HasCoords() ? from.GetDimension() : 0;
    double x = 0, y = 0, z = 0;
    if ((dimension == 1 || dimension == 2) && KEPSucceeded(from.GetCoords(vertex, x, y)))
        to.SetCoords(copy, x, y);
    if (dimension == 3 && KEPSucceeded(from.GetCoords(vertex, x, y, z)))
        to.SetCoords(copy, x, y, z);
    if (from.HasBinormals() && KEPSucceeded(from.GetBinormal(vertex, x, y, z)))
        to.SetBinormal(copy, x, y, z);
    if (from.HasTangents() && KEPSucceeded(from.GetTangent(vertex, x, y, z)))
        to.SetTangent(copy, x, y, z);
    // The scale belongs to the layer, not to a vertex, so each call sets the same value again.
    if (double scale = 1; from.GetScale(scale) == S_OK)
        to.SetScale(scale);
}

/// Fills the table, and the caller's map when there is one.
KEPStatus CopyVertices(const Surface& source, const KEPMathTransformation* transformation, Surface& target,
                       KEPPolyIdTable& copies, KEPMapOfIntToInt* vertexMap)
{
    const auto vertices = KEPPolyVerticesOf(source);
    if (!vertices)
        return E_FAIL;
    const VertexCopier copier(source, transformation, target);
    const KEPPolyLayerPair<Surface, TextureConstLayer, TextureLayer> textures(
        source, &Surface::GetVertexTextureCoordLayer, target, &Surface::GetVertexTextureCoordLayer);
    if (vertexMap)
        vertexMap->Reserve(source.GetNbVertices());
    for (const int vertex : KEPEach(vertices)) {
        int copy = 0;
        // On failure the earlier vertices stay in the target, and the table and map hold just
        // those.
        KEP_TRY(copier.Add(vertex, copy));
        copies.Set(vertex, copy);
        if (vertexMap)
            (*vertexMap)[vertex] = copy;
        if (textures)
            CopyTexture(*textures.from, vertex, *textures.to, copy);
    }
    return S_OK;
}

template <class Map>
KEPStatus CopyTrianglesThrough(const KEPIPolyMesh& source, KEPIPolyMesh& target, const Map& vertexMap,
                               KEPMapOfIntToInt* triangleMap, bool invert)
{
    return KEPPolyTransferTriangles(source, target, triangleMap, [&](int(&corners)[3]) {
        // A corner without a copy becomes 0 and is passed on as such; how to answer that is left
        // to the target's AddTriangle.
        for (int& corner : corners)
            corner = vertexMap.GetOr(corner);
        // Swapping two corners reverses the winding and keeps the first corner in place: 4 5 6
        // becomes 4 6 5.
        if (invert)
            std::swap(corners[1], corners[2]);
        return S_OK;
    });
}

/// A new set of texture coordinates, of the same kind and name, for the mapped vertices.
KEPRef<KEPIPolyLayer> CopyTextureSet(const Surface& source, KEPIPolySurfaceVertexDataLayer& set,
                                     const KEPMapOfIntToInt& vertexMap)
{
    // Shared by the three kinds of set below: it walks the source vertices, skips those that the
    // map lacks, and lets copyValue write under the target's id. A value that cannot be read is
    // left as the new layer has it.
    const auto fill = [&](auto layer, auto copyValue) {
        for (const int vertex : KEPEach(KEPPolyVerticesOf(source))) {
            if (const int copy = vertexMap.GetOr(vertex))
                copyValue(vertex, *layer, copy);
        }
        return layer;
    };
    const auto size = static_cast<unsigned int>(source.GetNbVertices());
    if (const auto* from = set.CastAsSurfaceVertexData1DConstLayer()) {
        return fill(KEPMake<KEPPolySurfaceVertexTexCoordFloat1DLayer>(size, set.GetIdentifier()),
                    [&](int vertex, auto& to, int copy) {
                        if (double u = 0; KEPSucceeded(from->Get(vertex, u)))
                            to.Set(copy, u);
                    });
    }
    if (const auto* from = set.CastAsSurfaceVertexData2DConstLayer()) {
        return fill(KEPMake<KEPPolySurfaceVertexTexCoordFloat2DLayer>(size, set.GetIdentifier()),
                    [&](int vertex, auto& to, int copy) {
                        if (double u = 0, v = 0; KEPSucceeded(from->Get(vertex, u, v)))
                            to.Set(copy, u, v);
                    });
    }
    if (const auto* from = dynamic_cast<const TextureConstLayer*>(&set)) {
        return fill(KEPMake<KEPPolyMeshImplTextureCoordLayer>(set.GetIdentifier()),
                    [&](int vertex, auto& to, int copy) { CopyTexture(*from, vertex, to, copy); });
    }
    return nullptr;
}

/// The layer as a set of texture coordinates; null when it is something else.
KEPIPolySurfaceVertexDataLayer* AsTextureSet(KEPIPolyLayer& layer)
{
    const bool isSet = layer.GetClassID() == TextureConstLayer::ClassID() || KEPPolyIsFloatTexCoordLayer(layer);
    return isSet ? layer.CastAsSurfaceVertexDataLayer() : nullptr;
}

// A flag layer that the target already has takes over the certificate; otherwise a new one is
// built from the checker version and origin label.
void CopyCertificate(const KEPPolySurfaceFlagLayer& certificate, Surface& target)
{
    KEPRef<KEPIPolyLayer> found;
    target.GetLayer(KEPPolySurfaceFlagLayer::GetFlagLayerID(), found.Out());
    if (auto* flags = dynamic_cast<KEPPolySurfaceFlagLayer*>(found.Get()))
        flags->CopyCertificate(certificate);
    else
        target.AddLayer(
            *KEPMake<KEPPolySurfaceFlagLayer>(certificate.GetCheckerVersion(), certificate.GetOriginLabel()), nullptr);
}

} // namespace

KEPStatus KEPPolyMeshCopier::Copy(const KEPIPolyMesh& source, const KEPMathTransformation* transformation,
                                  KEPIPolyMesh& target, KEPMapOfIntToInt* vertexMap, KEPMapOfIntToInt* triangleMap)
{
    if (&source == &target)
        return E_FAIL;
    // For 100 vertices the table's array serves ids 0 to 200, so the usual lookups need no hashing
    // even when the caller wants no map.
    KEPPolyIdTable copies(source.GetNbVertices());
    KEP_TRY(CopyVertices(source, transformation, target, copies, vertexMap));
    // Mirroring x gives a determinant of -1 and would turn the triangles inside out if their
    // corners kept their order. A determinant of 0 does not count as a mirror.
    const bool isMirror = transformation && transformation->GetMatrix().Determinant() < 0;
    return CopyTrianglesThrough(source, target, copies, triangleMap, isMirror);
}

KEPStatus KEPPolyMeshCopier::Copy(const KEPIPolyMesh& source, KEPIPolyMesh& target, KEPMapOfIntToInt* vertexMap,
                                  KEPMapOfIntToInt* triangleMap)
{
    return Copy(source, nullptr, target, vertexMap, triangleMap);
}

KEPStatus KEPPolyMeshCopier::Copy(const KEPIPolyMesh& source, KEPIPolyMesh& target, int vertex, int& newVertex)
{
    return VertexCopier(source, nullptr, target).Add(vertex, newVertex);
}

KEPStatus KEPPolyMeshCopier::CopyMeshTriangles(const KEPIPolyMesh& source, KEPIPolyMesh& target,
                                               const KEPMapOfIntToInt& vertexMap, KEPMapOfIntToInt* triangleMap,
                                               bool invert)
{
    // No vertices are added here, so the map must already cover the corners of the source's
    // triangles.
    return CopyTrianglesThrough(source, target, vertexMap, triangleMap, invert);
}

KEPStatus KEPPolyMeshCopier::CopyDataLayers(const KEPIPolySurface& source, const KEPMathTransformation* transformation,
                                            KEPIPolySurface& target, const KEPMapOfIntToInt& vertexMap)
{
    KEPRef<KEPIPolyLayerIterator> layers;
    // This status is also the final answer; the results of the AddLayer calls do not alter it.
    const KEPStatus status = source.GetLayerIterator(layers.Out());
    KEPRef<TextureConstLayer> defaultSet;
    source.GetVertexTextureCoordLayer(defaultSet.Out());
    // A null transformation counts as the identity. With an empty map no vertex is known to have
    // been copied, so the certificate is not carried over.
    const bool isInPlace = !vertexMap.IsEmpty() && (!transformation || transformation->IsIdentity());

    for (KEPIPolyLayer* layer : KEPEach(layers)) {
        if (const auto* certificate = dynamic_cast<const KEPPolySurfaceFlagLayer*>(layer); certificate && isInPlace)
            CopyCertificate(*certificate, target);
        auto* set = layer ? AsTextureSet(*layer) : nullptr;
        // The default set is left to Copy, which handles it vertex by vertex. Sets are compared by
        // identifier, so another layer object with the same identifier is skipped too.
        if (!set || (defaultSet && set->GetIdentifier() == defaultSet->GetIdentifier()))
            continue;
        if (const auto copy = CopyTextureSet(source, *set, vertexMap))
            target.AddLayer(*copy, nullptr);
    }
    return status;
}
