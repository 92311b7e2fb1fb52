/*
 * Appends the triangles of one mesh to another and then copies their vertex data. A vertex is
 * added to the target the first time a triangle names it, so source vertices that no triangle uses
 * are not brought over. The vertex map filled in the triangle pass is what the layer pass works
 * from, so the order of the two cannot change.
 */
#include "gorvik/geometry/copy/KEPPolyMeshConcatenator.h"

#include "gorvik/geometry/copy/internal/KEPPolyTriangleTransfer.h"
#include "gorvik/geometry/layers/transfer/KEPPolyLayerCopiers.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

namespace {

KEPMapOfIntToInt* FindOrMakeMap(KEPMapOfIntToInt** map)
{
    // A map made here is stored in the caller's pointer at once, so it is the caller's to delete
    // even when the concatenation fails later.
    if (map && !*map)
        *map = new KEPMapOfIntToInt;
    return map ? *map : nullptr;
}

template <class Copier, class Source, class Target>
KEPStatus CopyAll(const Source& source, Target& target, const KEPMapOfIntToInt& vertexMap)
{
    KEPMapOfIntToIntIterator vertices(vertexMap);
    return Copier().Copy(source, target, vertices);
}

} // namespace

KEPStatus KEPPolyMeshConcatenator::DoCopyVerteTextureCoordsLayer(bool isCopied)
{
    _copiesTextureCoords = isCopied;
    return S_OK;
}

KEPStatus KEPPolyMeshConcatenator::Concatenate(KEPIPolyMesh& target, const KEPIPolyMesh& source,
                                               KEPMapOfIntToInt** vertexMap, KEPMapOfIntToInt** triangleMap) const
{
    if (&target == &source)
        return E_FAIL;
    KEPMapOfIntToInt ownMap;
    KEPMapOfIntToInt& map = vertexMap ? *FindOrMakeMap(vertexMap) : ownMap;
    const KEPStatus status = ConcatenateTriangles(target, source, map, triangleMap);
    return status == S_OK ? CopyLayers(target, source, map) : status;
}

KEPStatus KEPPolyMeshConcatenator::ConcatenateTriangles(KEPIPolyMesh& target, const KEPIPolyMesh& source,
                                                        KEPMapOfIntToInt& vertexMap,
                                                        KEPMapOfIntToInt** triangleMap) const
{
    vertexMap.Reserve(source.GetNbVertices());
    return KEPPolyTransferTriangles(source, target, FindOrMakeMap(triangleMap), [&](int(&corners)[3]) {
        for (int& corner : corners) {
            // 0 stands for no copy yet. From an empty map, triangles 1 2 3 and 3 2 4 add three
            // vertices, then one: the second finds 3 and 2 in the map.
            int copy = vertexMap.GetOr(corner);
            if (copy == 0) {
                KEP_TRY(target.AddVertex(copy));
                vertexMap[corner] = copy;
            }
            corner = copy;
        }
        return S_OK;
    });
}

KEPStatus KEPPolyMeshConcatenator::CopyLayers(KEPIPolyMesh& target, const KEPIPolyMesh& source,
                                              const KEPMapOfIntToInt& vertexMap) const
{
    KEPRef<KEPIPolySurfaceVertexPositionLayer> to;
    target.GetVertexPositionLayer(to.Out());
    // The whole map is handed over, so vertices that the caller had already mapped are covered as
    // well as new ones.
    if (const auto from = KEPPolyPositionsOf(source); from && to)
        KEP_TRY(CopyAll<KEPPolySurfaceVertexPositionLayerCopier>(*from, *to, vertexMap));

    // These fail only for want of a layer, which is no fault here.
    CopyAll<KEPPolySurfaceVertexNormalLayerCopier>(source, target, vertexMap);
    CopyAll<KEPPolySurfaceVertexUVLayerCopier>(source, target, vertexMap);
    if (_copiesTextureCoords)
        CopyAll<KEPPolySurfaceVertexCoordLayerCopier>(source, target, vertexMap);
    return S_OK;
}
