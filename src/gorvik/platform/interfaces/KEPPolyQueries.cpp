/*
 * Answers questions about surfaces, curves and points, so that callers need not deal with raw
 * out-pointers or missing tools. What an object's own getters hand out goes through Fetch, which
 * turns a failure into a null reference; what its const tools know goes through Ask, which
 * supplies a fallback when there are none. The vertex box and the compact range checks then walk
 * the fetched iterators. No state is kept between calls.
 */
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolyTools.h"

namespace {

/// What one of an object's const getters hands out.
template <class Result, class Object>
KEPRef<Result> Fetch(const Object& object, KEPStatus (Object::*getter)(Result*&) const)
{
    KEPRef<Result> result;
    // Whatever a failing getter may have put in the result is dropped, so callers have only null
    // to test for.
    return KEPSucceeded((object.*getter)(result.Out())) ? std::move(result) : nullptr;
}

/// The answer of the object's const tools, or the fallback when it has none.
template <class Answer, class Object, class Question, class... Arguments>
Answer Ask(const Object& object, Answer fallback, Question question, Arguments&&... arguments)
{
    const auto* tools = object.GetConstTools();
    // The fallback is an argument, so it is evaluated before the tools are looked up, even if they
    // turn out to exist. The other arguments are passed on as lvalues, which lets the tools fill
    // the caller's own out-parameters.
    return tools ? (tools->*question)(object, arguments...) : fallback;
}

// Tests only that each id lies in 1 to count. That proves a range without gaps if the iterator
// gives count different ids: with a count of 3, the ids 3, 1, 2 pass, while 1, 2, 4 stop at 4.
KEPStatus RunFromOneTo(int count, const KEPRef<KEPIPolyIndexIterator>& ids)
{
    for (const int id : KEPEach(ids)) {
        if (id < 1 || id > count)
            return S_FALSE;
    }
    // A null iterator also runs the loop zero times, so it is told apart here from an object that
    // has no ids, which passes.
    return ids ? S_OK : S_FALSE;
}

template <class Object>
bool HasFloatPositions(const Object& object)
{
    KEPRef<KEPIPolyVertexFloatPositionConstLayer> layer;
    // The status alone does not settle it: an object without tools answers S_FALSE, which is no
    // failure, and has no layer.
    return KEPSucceeded(KEPPolyGetVertexPositionLayer(object, layer.Out())) && layer;
}

} // namespace

KEPRef<KEPIPolySurfaceVertexIterator> KEPPolyVerticesOf(const KEPIPolySurface& surface)
{
    return Fetch(surface, &KEPIPolySurface::GetVertexIterator);
}

KEPRef<KEPIPolyCurveVertexIterator> KEPPolyVerticesOf(const KEPIPolyCurve& curve)
{
    return Fetch(curve, &KEPIPolyCurve::GetVertexIterator);
}

KEPRef<KEPIPolySurfaceFacetIterator> KEPPolyFacetsOf(const KEPIPolySurface& surface)
{
    return Fetch(surface, &KEPIPolySurface::GetFacetIterator);
}

KEPRef<KEPIPolyMeshTriangleIterator> KEPPolyTrianglesOf(const KEPIPolyMesh& mesh)
{
    // The getter is overloaded on the iterator that it hands out, so the result type must be
    // spelled out here and in KEPPolyTriangleVerticesOf; it cannot be deduced from the name.
    return Fetch<KEPIPolyMeshTriangleIterator>(mesh, &KEPIPolyMesh::GetTriangleIterator);
}

KEPRef<KEPIPolyMeshTriangleVertexIterator> KEPPolyTriangleVerticesOf(const KEPIPolyMesh& mesh)
{
    return Fetch<KEPIPolyMeshTriangleVertexIterator>(mesh, &KEPIPolyMesh::GetTriangleIterator);
}

KEPRef<KEPIPolySurfaceVertexPositionConstLayer> KEPPolyPositionsOf(const KEPIPolySurface& surface)
{
    return Fetch(surface, &KEPIPolySurface::GetVertexPositionLayer);
}

KEPRef<KEPIPolyCurveVertexPositionConstLayer> KEPPolyPositionsOf(const KEPIPolyCurve& curve)
{
    return Fetch(curve, &KEPIPolyCurve::GetVertexPositionLayer);
}

KEPStatus KEPPolyGetVertexBox(const KEPIPolySurface& surface, KEPMathBox& box)
{
    // Emptied first because the loop only adds to the box, and what the caller left in it would
    // count as vertices.
    box.SetEmpty();
    if (const auto positions = KEPPolyPositionsOf(surface)) {
        for (const int vertex : KEPEach(KEPPolyVerticesOf(surface))) {
            KEPMathPoint position;
            // A failed lookup ends the walk, and the box then covers only the vertices before it.
            KEP_TRY(positions->Get(vertex, position));
            box.AddInside(position);
        }
    }
    // A missing layer, a missing iterator and a surface without vertices all end here with the box
    // still empty.
    return box.IsEmpty() ? S_FALSE : S_OK;
}

// Without tools the id is not written, here and in the two overloads below, so test for S_OK
// before using it.
KEPStatus KEPPolyGetID(const KEPIPolySurface& surface, unsigned int& id)
{
    return Ask(surface, S_FALSE, &KEPIPolySurfaceConstTools::GetID, id);
}

KEPStatus KEPPolyGetID(const KEPIPolyCurve& curve, unsigned int& id)
{
    return Ask(curve, S_FALSE, &KEPIPolyCurveConstTools::GetID, id);
}

KEPStatus KEPPolyGetID(const KEPIPolyPoint& point, unsigned int& id)
{
    return Ask(point, S_FALSE, &KEPIPolyPointConstTools::GetID, id);
}

unsigned int KEPPolySizeOf(const KEPIPolySurface& surface)
{
    // The unsigned suffix matters: Ask takes its return type from the fallback, and a plain 0
    // would pass the size through an int.
    return Ask(surface, 0U, &KEPIPolySurfaceConstTools::SizeOf);
}

unsigned int KEPPolySizeOf(const KEPIPolyCurve& curve)
{
    return Ask(curve, 0U, &KEPIPolyCurveConstTools::SizeOf);
}

unsigned int KEPPolySizeOf(const KEPIPolyPoint& point)
{
    return Ask(point, 0U, &KEPIPolyPointConstTools::SizeOf);
}

bool KEPPolyShareDataWith(const KEPIPolySurface& surface, const KEPIPolySurface& other)
{
    // Only the first object's tools are asked; the other is just an argument. Without tools the
    // addresses are compared, so two separate objects never count as sharing.
    return Ask(surface, &surface == &other, &KEPIPolySurfaceConstTools::ShareDataWith, other);
}

bool KEPPolyShareDataWith(const KEPIPolyCurve& curve, const KEPIPolyCurve& other)
{
    return Ask(curve, &curve == &other, &KEPIPolyCurveConstTools::ShareDataWith, other);
}

bool KEPPolyShareDataWith(const KEPIPolyPoint& point, const KEPIPolyPoint& other)
{
    return Ask(point, &point == &other, &KEPIPolyPointConstTools::ShareDataWith, other);
}

KEPStatus KEPPolyGetAABB(const KEPIPolySurface& surface, KEPPolyAABB& aabb, const KEPMathTransformation* placement)
{
    // On the E_FAIL fallback the volume keeps its old value, as in the other volume queries below.
    // The placement goes to the tools as it is, null included.
    return Ask(surface, E_FAIL, &KEPIPolySurfaceConstTools::GetAABB, aabb, placement);
}

KEPStatus KEPPolyGetAABB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb, const KEPMathTransformation* placement)
{
    return Ask(curve, E_FAIL, &KEPIPolyCurveConstTools::GetAABB, aabb, placement);
}

KEPStatus KEPPolyGetOBB(const KEPIPolySurface& surface, KEPPolyOBB& obb, const KEPMathTransformation* placement)
{
    return Ask(surface, E_FAIL, &KEPIPolySurfaceConstTools::GetOBB, obb, placement);
}

KEPStatus KEPPolyGetOBB(const KEPIPolyCurve& curve, KEPPolyOBB& obb, const KEPMathTransformation* placement)
{
    return Ask(curve, E_FAIL, &KEPIPolyCurveConstTools::GetOBB, obb, placement);
}

KEPStatus KEPPolyGetAABBAndOBB(const KEPIPolySurface& surface, KEPPolyAABB& aabb, KEPPolyOBB& obb,
                               const KEPMathTransformation* placement)
{
    return Ask(surface, E_FAIL, &KEPIPolySurfaceConstTools::GetAABBAndOBB, aabb, obb, placement);
}

KEPStatus KEPPolyGetAABBAndOBB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb, KEPPolyOBB& obb,
                               const KEPMathTransformation* placement)
{
    return Ask(curve, E_FAIL, &KEPIPolyCurveConstTools::GetAABBAndOBB, aabb, obb, placement);
}

KEPStatus KEPPolyGetBoundingSphere(const KEPIPolySurface& surface, KEPPolyBoundingSphere& sphere,
                                   const KEPMathTransformation* placement)
{
    return Ask(surface, E_FAIL, &KEPIPolySurfaceConstTools::GetBoundingSphere, sphere, placement);
}

KEPStatus KEPPolyGetBoundingSphere(const KEPIPolyCurve& curve, KEPPolyBoundingSphere& sphere,
                                   const KEPMathTransformation* placement)
{
    return Ask(curve, E_FAIL, &KEPIPolyCurveConstTools::GetBoundingSphere, sphere, placement);
}

KEPStatus KEPPolyOBBSplit(const KEPIPolySurface& surface, const KEPPolyOBB& obb, int maxTriangles,
                          KEPIPolySurfaceIterator*& pieces)
{
    // Cleared here because the E_FAIL fallback does not touch it; otherwise a caller could take an
    // old pointer for a result.
    pieces = nullptr;
    return Ask(surface, E_FAIL, &KEPIPolySurfaceConstTools::OBBSplit, obb, maxTriangles, pieces);
}

KEPStatus KEPPolyGetMathSurface(const KEPIPolySurface& surface, KEPPolyMathSurface*& mathSurface)
{
    // KEPHandOutNothing runs before Ask is entered, with tools or without, and its status serves
    // as the fallback. The tools then write to the same pointer.
    return Ask(surface, KEPHandOutNothing(mathSurface), &KEPIPolySurfaceConstTools::GetMathSurface, mathSurface);
}

KEPStatus KEPPolyGetVertexPositionLayer(const KEPIPolySurface& surface, KEPIPolyVertexFloatPositionConstLayer*& layer)
{
    // This float layer comes from the tools, whereas KEPPolyPositionsOf asks the surface itself,
    // so a surface may have one and not the other.
    return Ask(surface, KEPHandOutNothing(layer), &KEPIPolySurfaceConstTools::GetVertexPositionLayer, layer);
}

KEPStatus KEPPolyGetVertexPositionLayer(const KEPIPolyCurve& curve, KEPIPolyVertexFloatPositionConstLayer*& layer)
{
    return Ask(curve, KEPHandOutNothing(layer), &KEPIPolyCurveConstTools::GetVertexPositionLayer, layer);
}

KEPStatus KEPPolyGetPolyFace(const KEPIPolySurface& surface, const KEPPolyFace*& face)
{
    return Ask(surface, KEPHandOutNothing(face), &KEPIPolySurfaceConstTools::GetPolyFace, face);
}

KEPStatus KEPPolyGetBaseSurfaceAndCurves(const KEPIPolySurface& surface, KEPIPolySurface*& base,
                                         KEPListPtrKEPIPolyCurve* curves)
{
    // Only the base goes through KEPHandOutNothing: without tools the list of curves is neither
    // filled nor emptied.
    return Ask(surface, KEPHandOutNothing(base), &KEPIPolySurfaceConstTools::GetBaseSurfaceAndCurves, base, curves);
}

KEPStatus KEPPolyHasCompactVertexRange(const KEPIPolySurface& surface)
{
    // The count and the ids come from two separate calls on the surface, and the answer holds only
    // if they agree.
    return RunFromOneTo(surface.GetNbVertices(), KEPPolyVerticesOf(surface));
}

KEPStatus KEPPolyHasCompactFacetRange(const KEPIPolySurface& surface)
{
    return RunFromOneTo(surface.GetNbFacets(), KEPPolyFacetsOf(surface));
}

namespace Poly {

bool HasFloatVertexPositionLayer(const KEPIPolySurface& surface)
{
    return HasFloatPositions(surface);
}

bool HasFloatVertexPositionLayer(const KEPIPolyCurve& curve)
{
    return HasFloatPositions(curve);
}

bool HasVertexNormalLayer(const KEPIPolySurface& surface)
{
    // Normals are asked of the surface itself, not of its tools, so a surface without tools can
    // still have them.
    return Fetch(surface, &KEPIPolySurface::GetVertexNormalLayer) != nullptr;
}

bool HasVertexTangentLayer(const KEPIPolyCurve& curve)
{
    return Fetch(curve, &KEPIPolyCurve::GetVertexTangentLayer) != nullptr;
}

} // namespace Poly
