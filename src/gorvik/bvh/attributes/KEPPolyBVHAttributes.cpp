/*
 * Finds the cells, geometry and ids behind the attributes. The body attribute looks up its only
 * face, its only edge or its vertices in the body at each call, while the face and edge attributes
 * start from the pointer they were given. The ids made here are new objects at each call; position
 * layers stay cached until a flush, which replacing the body or surface also brings.
 */
#include "gorvik/bvh/attributes/KEPPolyBVHAttributes.h"

#include "gorvik/bvh/internal/KEPPolyBVHGeometry.h"
#include "gorvik/platform/base/KEPMutex.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

namespace {

KEPMutex curveMutex;

KEPCellId* NewId(KEPPolyCell* cell, int index)
{
    return cell ? new KEPPolyCellId(*cell, index) : nullptr;
}

KEPIPolySurface* SurfaceOf(KEPPolyFace* face)
{
    return face ? &face->GetSurface() : nullptr;
}

} // namespace

KEPIPolySurfaceVertexPositionConstLayer* KEPPolyPositionLayerCache::Get(const KEPIPolySurface* surface) const
{
    // The layer is out of the cache while it is counted, so that no other thread can release it meanwhile.
    auto layer = KEPAdopt(_layer.exchange(nullptr));
    if (!layer && surface)
        layer = KEPPolyPositionsOf(*surface);
    // One reference goes into the slot and the other to the caller. A reader that found the slot
    // empty meanwhile may have fetched and stored the layer itself, so whatever comes out of the
    // slot is released here.
    if (layer)
        KEPAdopt(_layer.exchange(KEPRef(layer).Detach())).Reset();
    return layer.Detach();
}

void KEPPolyPositionLayerCache::Flush()
{
    KEPAdopt(_layer.exchange(nullptr)).Reset();
}

KEPPolyBVHBodyAttribute::KEPPolyBVHBodyAttribute(KEPPolyBody& body, const KEPMathTransformation* position)
    : _body(KEPShare(&body))
{
    if (position)
        SetPosition(new KEPMathTransformation(*position), true);
}

void KEPPolyBVHBodyAttribute::SetPolyBody(KEPPolyBody* body)
{
    // Get() does not compare the cached layer with the surface it is asked for, so a layer left
    // here would be given out for the new body.
    _positions.Flush();
    _body = KEPShare(body);
}

void KEPPolyBVHBodyAttribute::SetPosition(const KEPMathTransformation* position, bool isOwned)
{
    // When the owned position is passed again, the pointer is let go first; reset() would
    // otherwise delete the very object that is being set.
    if (position == _ownedPosition.get())
        (void)_ownedPosition.release();
    _ownedPosition.reset(isOwned ? position : nullptr);
    _position = position;
}

KEPCellId* KEPPolyBVHBodyAttribute::GetId() const
{
    // The face goes first: a body of one face and one edge is named by its face.
    if (KEPPolyFace* face = GetPolyFace())
        return NewId(face, 1);
    return NewId(GetPolyEdge(), 1);
}

KEPPolyFace* KEPPolyBVHBodyAttribute::GetPolyFace(bool) const
{
    return IsOneLeaf() && _body->GetNbFaces() == 1 ? _body->GetFace(1) : nullptr;
}

KEPPolyEdge* KEPPolyBVHBodyAttribute::GetPolyEdge() const
{
    return IsOneLeaf() && _body->GetNbEdges() == 1 ? _body->GetEdge(1) : nullptr;
}

KEPPolyVertex* KEPPolyBVHBodyAttribute::GetPolyVertex(int vertex) const
{
    return IsOneLeaf() && vertex >= 1 ? _body->GetVertex(vertex) : nullptr;
}

KEPIPolySurface* KEPPolyBVHBodyAttribute::GetPolySurface(bool) const
{
    return SurfaceOf(GetPolyFace());
}

KEPIPolyCurve* KEPPolyBVHBodyAttribute::GetPolyCurve() const
{
    return KEPPolyCurveOf(GetPolyEdge());
}

KEPPolyBVHAttribute* KEPPolyBVHBodyAttribute::GetParentPolyBodyAttribute() const
{
    return const_cast<KEPPolyBVHBodyAttribute*>(this);
}

KEPIPolySurfaceVertexPositionConstLayer* KEPPolyBVHBodyAttribute::GetCachedPositionLayer() const
{
    return _positions.Get(GetPolySurface());
}

void KEPPolyBVHSubMeshAttribute::SetPolySurface(KEPIPolySurface* surface)
{
    _positions.Flush();
    _surface = KEPShare(surface);
}

void KEPPolyBVHFaceAttribute::SetPolyFace(KEPPolyFace* face, int index)
{
    _face = face;
    _index = index;
}

KEPCellId* KEPPolyBVHFaceAttribute::GetId() const
{
    return NewId(_face, _index);
}

KEPIPolySurface* KEPPolyBVHFaceAttribute::GetPolySurface(bool) const
{
    return SurfaceOf(_face);
}

void KEPPolyBVHEdgeAttribute::SetPolyEdge(KEPPolyEdge* edge, int index)
{
    _edge = edge;
    // GetPolyCurve() fills this once, and would go on giving the former edge's curve.
    _curve.Reset();
    _index = index;
}

KEPCellId* KEPPolyBVHEdgeAttribute::GetId() const
{
    return NewId(_edge, _index);
}

KEPIPolyCurve* KEPPolyBVHEdgeAttribute::GetPolyCurve() const
{
    // Readers may come together, so the test and the filling are one step under a lock that all
    // edge attributes share.
    const KEPLock lock(curveMutex);
    if (!_curve)
        _curve = KEPShare(KEPPolyCurveOf(_edge));
    return _curve.Get();
}

KEPCellId* KEPPolyBVHVertexSetAttribute::GetId(int vertex) const
{
    return NewId(GetPolyVertex(vertex), vertex);
}

KEPPolyVertex* KEPPolyBVHVertexSetAttribute::GetPolyVertex(int vertex) const
{
    return _body && vertex >= 1 ? _body->GetVertex(vertex) : nullptr;
}
