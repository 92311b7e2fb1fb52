/*
 * Cuts a mesh that has too many triangles into sub-meshes, guided by an oriented bounding box. Run
 * keeps its arguments in members for the length of a visit, which leads to DefaultSplit and on to
 * Split. Split maps the box to a frame whose axes are ordered by length and sorts the triangles by
 * the middle planes of that box, each triangle going whole to one side by its reference point. If
 * this leaves fewer than two parts, an optional fallback halves the triangles by count instead.
 * The parts are views of the base mesh, even when the mesh being cut is itself a view.
 */
#include "gorvik/geometry/tools/splitting/KEPPolySurfaceSplitterVisitor.h"

#include "gorvik/geometry/meshes/compact/KEPPolyCompactVertexPositionLayer.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/platform/base/KEPDremik.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/math/KEPMathTransformation.h"
#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

#include <algorithm>
#include <cmath>

namespace {

// Two halves along each of three axes. ChoosePart answers up to 7, and SplitAt sizes its storage
// by this.
constexpr int MaxParts = 8;
/// How many times its limit of triangles a mesh may have to be cut in two, or in four.
constexpr double MaxExcessForTwo = 1.5;
constexpr double MaxExcessForFour = 3.0;
/// A box is not cut across a side that its longest one exceeds by more than this factor.
constexpr double MaxAspect = 3.0;

using AxisOrder = std::array<int, 3>;

// Follows a sub-mesh to its parent, and on through nested sub-meshes, to the first mesh that is
// not one. base stays null when the visit reaches no mesh, which is what DefaultSplit tests.
class BaseMeshFinder final : public KEPPolySurfaceConstVisitor {
public:
    const KEPIPolyMesh* base = nullptr;

private:
    using KEPPolySurfaceConstVisitor::VisitConcrete;
    using KEPPolySurfaceConstVisitor::VisitDefault;
    KEPStatus VisitDefault(const KEPIPolyMesh& mesh) override
    {
        base = &mesh;
        return S_OK;
    }
    KEPStatus VisitConcrete(const KEPIPolyMesh&, const KEPPolySubMesh& subMesh) override
    {
        return Visit(subMesh.GetParentMesh());
    }
};

// With a limit of 1000, up to 1500 triangles give 2 parts, up to 3000 give 4, and 3001 give 8. The
// products are doubles, so a large limit does not overflow. The answer is an upper bound, as
// SplitByPlanes may choose fewer parts and empty ones are dropped.
int PlanParts(int nbTriangles, int maxTriangles)
{
    if (maxTriangles * MaxExcessForTwo >= nbTriangles)
        return 2;
    return maxTriangles * MaxExcessForFour >= nbTriangles ? 4 : MaxParts;
}

/// From the longest side to the shortest; z, y, x whenever two sides are equal.
AxisOrder OrderAxes(const KEPMathVector& size)
{
    // Sides of 2, 5 and 3 give {1, 2, 0}: y, then z, then x. The comparisons are strict, so with
    // equal sides no permutation passes and the loop ends when next_permutation wraps round.
    AxisOrder order = {0, 1, 2};
    do {
        if (size[order[0]] > size[order[1]] && size[order[1]] > size[order[2]])
            return order;
    } while (std::ranges::next_permutation(order).found);
    return {2, 1, 0};
}

// The new coordinate `rank` is the old coordinate order[rank]: {1, 2, 0} takes (x, y, z) to (y, z,
// x). Only the ones are written, so the vectors must start as zero. Some orders mirror space,
// which does no harm here, as the result only serves to compare positions.
KEPMathTransformation MakePermutation(const AxisOrder& order)
{
    KEPMathVector columns[3];
    for (int rank = 0; rank < 3; ++rank)
        columns[order[rank]][rank] = 1;
    return KEPMathTransformation(KEPMath3x3Matrix(columns[0], columns[1], columns[2]));
}

/// One bit for each axis, a first: whether the point lies beyond the middle.
int ChoosePart(const KEPMathPoint& point, const KEPMathPoint& middle, int nbAxes)
{
    const bool beyondA = point.x > middle.x;
    const bool beyondB = point.y > middle.y;
    // In this one quarter a point on the plane of c counts as beyond it.
    const bool beyondC = !beyondA && beyondB ? point.z >= middle.z : point.z > middle.z;
    // The shift drops the bits of the axes that are not cut. A point beyond the middle in a and c
    // but not in b has 4 + 1 = 5, which is part 5 of eight, 2 of four and 1 of two. The unused
    // coordinates of the middle therefore do not matter. A NaN coordinate compares false, so the
    // index stays in range.
    return (4 * beyondA + 2 * beyondB + beyondC) >> (3 - nbAxes);
}

/// The middle of the box around the corners, in the frame. getPosition answers false for a vertex without a position.
template <class GetPosition>
KEPStatus ComputeReferencePoint(const KEPMathTransformation& toFrame, const int corners[3], GetPosition getPosition,
                                KEPMathPoint& point)
{
    // The box is taken in the mesh's own coordinates and only its middle is mapped to the frame.
    // It is not the centroid: corners at x = 0, 1 and 10 give 5.
    KEPMathBox box;
    for (int corner = 0; corner < 3; ++corner) {
        KEPMathPoint position;
        if (!getPosition(corners[corner], position))
            return E_FAIL;
        box.AddInside(position);
    }
    point = toFrame * KEPMathPoint((box.GetLow().ToVector() + box.GetHigh().ToVector()) * 0.5);
    return S_OK;
}

template <class IsWanted, class Place, class GetPosition>
KEPStatus PlaceEach(const KEPIPolyMesh& base, KEPIPolyMeshTriangleIterator& triangles,
                    const KEPMathTransformation& toFrame, IsWanted isWanted, Place place, GetPosition getPosition)
{
    for (const int triangle : KEPEach(triangles)) {
        if (!isWanted(triangle))
            continue;
        int corners[3];
        KEPMathPoint point;
        // The triangle ids come from the mesh being split, but they are ids of the base too, so
        // its corners can be read there directly.
        if (KEPFailed(base.GetTriangle(triangle, corners)))
            return E_FAIL;
        KEP_TRY(ComputeReferencePoint(toFrame, corners, getPosition, point));
        KEP_TRY(place(triangle, point));
    }
    return S_OK;
}

/// Calls place with each triangle of the mesh that is wanted, and its reference point. The mesh is the base mesh
/// or a view of some of its triangles, whose corners and positions are the base's. A mesh without positions or without
/// a triangle iterator has none. Answers the status of the iterator's getter, unless something failed.
template <class IsWanted, class Place>
KEPStatus PlaceTriangles(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base, const KEPMathTransformation& toFrame,
                         IsWanted isWanted, Place place)
{
    KEPRef<KEPIPolySurfaceVertexPositionConstLayer> positions;
    KEPRef<KEPIPolyMeshTriangleIterator> triangles;
    KEP_TRY(base.GetVertexPositionLayer(positions.Out()));
    const KEPStatus status = mesh.GetTriangleIterator(triangles.Out());
    // With no positions or no iterator nothing is placed, yet the status may be a success. The
    // callers then end up without parts, and Split answers S_FALSE.
    if (KEPFailed(status) || !positions || !triangles)
        return status;
    const auto placeEach = [&](auto getPosition) {
        const KEPStatus placed = PlaceEach(base, *triangles, toFrame, isWanted, place, getPosition);
        // A failure while placing wins. Otherwise the getter's status is passed on, so that a
        // success other than S_OK is kept.
        return KEPFailed(placed) ? placed : status;
    };

    // The compact mesh's positions are read from its array, which saves a call for every corner at every level.
    const auto readFrom = [](const auto& layer) {
        // Holds the layer by reference, which `positions` keeps alive until the placing is done.
        // Each kind of layer gives its own type of reader, and so its own instance of PlaceEach.
        return [&layer](int vertex, KEPMathPoint& position) {
            const auto* stored = layer.Find(vertex);
            if (stored)
                position = *stored;
            return stored != nullptr;
        };
    };
    if (const auto* floats = dynamic_cast<const KEPPolyCompactFloatVertexPositionLayer*>(positions.Get()))
        return placeEach(readFrom(*floats));
    if (const auto* doubles = dynamic_cast<const KEPPolyCompactDoubleVertexPositionLayer*>(positions.Get()))
        return placeEach(readFrom(*doubles));
    return placeEach(
        [&](int vertex, KEPMathPoint& position) { return KEPSucceeded(positions->Get(vertex, position)); });
}

} // namespace

struct KEPPolySurfaceSplitterVisitor::PlacedTriangle {
    /// A total order, whatever the coordinates, so that the halves do not depend on the selection's method.
    std::pair<double, int> RankAlong(int axis) const
    {
        // A NaN would break the strict weak order that nth_element needs, so it ranks as
        // KEPdoubleMax. Of triangles with equal coordinates, the lower id comes first.
        return {std::isnan(point[axis]) ? KEPdoubleMax : point[axis], id};
    }

    // In the ordered frame, so that index 0 is the axis that SplitByPlanes cuts first.
    KEPMathPoint point;
    int id;
};

KEPStatus KEPPolySurfaceSplitterVisitor::Run(const KEPIPolySurface& surface, const KEPPolyOBB& obb, int maxTriangles,
                                             KEPIPolySurfaceIterator*& pieces)
{
    _maxTriangles = maxTriangles;
    // Borrowed for the visit only, and reset below so that no pointer to the caller's box remains.
    // VisitDefault answers E_FAIL when it is null.
    _obb = &obb;
    const KEPStatus status = Visit(surface);
    _obb = nullptr;
    // Emptied as it is handed over, so that a later visit which never reaches DefaultSplit cannot
    // return these pieces again.
    pieces = std::exchange(_result, nullptr);
    return status;
}

KEPStatus KEPPolySurfaceSplitterVisitor::VisitDefault(const KEPIPolyMesh& mesh)
{
    return _obb ? DefaultSplit(mesh, *_obb, _maxTriangles, _result) : E_FAIL;
}

KEPStatus KEPPolySurfaceSplitterVisitor::DefaultSplit(const KEPIPolyMesh& mesh, const KEPPolyOBB& obb, int maxTriangles,
                                                      KEPIPolySurfaceIterator*& pieces)
{
    KEP_TRACE_SCOPE("KEPPolySurfaceSplitterVisitor::DefaultSplit");
    pieces = nullptr;
    BaseMeshFinder finder;
    finder.Visit(mesh);
    if (!finder.base)
        return E_FAIL;
    const int nbTriangles = mesh.GetNbTriangles();
    // Small enough already: pieces stays null, and S_FALSE tells the caller to keep the mesh
    // whole.
    if (nbTriangles <= maxTriangles)
        return S_FALSE;
    return Split(mesh, *finder.base, obb, PlanParts(nbTriangles, maxTriangles), pieces);
}

KEPStatus KEPPolySurfaceSplitterVisitor::Split(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base,
                                               const KEPPolyOBB& obb, int nbParts, KEPIPolySurfaceIterator*& pieces)
{
    pieces = nullptr;
    KEPMathBox box;
    KEPMathTransformation frame;
    // The box comes in the coordinates of the obb, with the frame that places it. The frame is
    // inverted because the triangles have to be taken into the box, and one that has no inverse is
    // refused.
    if (KEPFailed(obb.ConvertToBoxAndTransformation(box, frame)) || !frame.Inverse())
        return E_INVALIDARG;
    const KEPMathTransformation permutation = MakePermutation(OrderAxes(box.GetSize()));
    const KEPMathTransformation toFrame = permutation * frame;
    // Permuting coordinates changes no sign, so the low corner stays the low one.
    const KEPMathBox ordered(permutation * box.GetLow(), permutation * box.GetHigh());

    KEPPolySurfaceContainer parts;
    KEPStatus status = SplitByPlanes(mesh, base, toFrame, ordered, nbParts, parts);
    KEP_TRY(status);
    // Planes through the middle of the box can leave all triangles on one side, for instance when
    // they crowd into one end of it. The single part is then thrown away and the triangles are
    // halved by count along the first axis.
    if (parts.Size() < 2 && _hasMedianFallback) {
        parts = {};
        KEP_TRY(MedianSplit(mesh, base, toFrame, 1, parts));
        status = S_OK;
    }
    if (parts.Size() < 2)
        return S_FALSE;
    pieces = new KEPPolySurfaceContainerIterator(std::move(parts));
    return status;
}

// Lowers the number of parts where cutting a short side would leave slivers. For eight wanted
// parts, a box of 10 by 3 by 2 is cut in two, since 10 exceeds both 9 and 6. One of 10 by 4 by 2
// is cut in four, since 10 exceeds 6 but not 12. One of 10 by 5 by 4 is cut in eight. Fewer than
// two wanted parts count as eight.
KEPStatus KEPPolySurfaceSplitterVisitor::SplitByPlanes(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base,
                                                       const KEPMathTransformation& toFrame, const KEPMathBox& box,
                                                       int nbParts, KEPPolySurfaceContainer& parts)
{
    const int wanted = nbParts < 2 ? MaxParts : nbParts;
    const KEPMathVector size = box.GetSize();
    const KEPMathPoint middle = box.GetBoxCenter();
    const bool isThinAlongB = size.x > MaxAspect * size.y;
    const bool isThinAlongC = size.x > MaxAspect * size.z;
    if (wanted < 4 || (isThinAlongB && isThinAlongC))
        return SplitInTwo(mesh, base, toFrame, middle.x, parts);
    if (wanted >= MaxParts && !isThinAlongC)
        return SplitInEight(mesh, base, toFrame, middle.x, middle.y, middle.z, parts);
    return SplitInFour(mesh, base, toFrame, middle.x, middle.y, parts);
}

// The same point that the splitting uses, for a caller that has the corners and a position layer
// at hand. E_FAIL when a corner has no position.
KEPStatus KEPPolySurfaceSplitterVisitor::GetTriangleReferencePoint(const KEPMathTransformation& toFrame,
                                                                   const int corners[3],
                                                                   const KEPIPolyVertexPositionConstLayer& positions,
                                                                   KEPMathPoint& point)
{
    return ComputeReferencePoint(
        toFrame, corners,
        [&](int vertex, KEPMathPoint& position) { return KEPSucceeded(positions.Get(vertex, position)); }, point);
}

KEPStatus KEPPolySurfaceSplitterVisitor::SplitInTwo(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base,
                                                    const KEPMathTransformation& toFrame, double a,
                                                    KEPPolySurfaceContainer& parts)
{
    return SplitAt(mesh, base, toFrame, {a, 0, 0}, 1, parts);
}

KEPStatus KEPPolySurfaceSplitterVisitor::SplitInFour(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base,
                                                     const KEPMathTransformation& toFrame, double a, double b,
                                                     KEPPolySurfaceContainer& parts)
{
    return SplitAt(mesh, base, toFrame, {a, b, 0}, 2, parts);
}

KEPStatus KEPPolySurfaceSplitterVisitor::SplitInEight(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base,
                                                      const KEPMathTransformation& toFrame, double a, double b,
                                                      double c, KEPPolySurfaceContainer& parts)
{
    return SplitAt(mesh, base, toFrame, {a, b, c}, 3, parts);
}

KEPStatus KEPPolySurfaceSplitterVisitor::SplitAt(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base,
                                                 const KEPMathTransformation& toFrame, const KEPMathPoint& middle,
                                                 int nbAxes, KEPPolySurfaceContainer& parts)
{
    // Owns the sides while they are filled. The container takes references of its own on those
    // that are kept, so the empty ones go when this array does.
    std::array<KEPRef<KEPPolySubMesh>, MaxParts> storage;
    const std::span sides(storage.data(), 1U << nbAxes);
    for (KEPRef<KEPPolySubMesh>& side : sides) {
        side = KEPAdopt(NewSubMesh(base));
        if (!side)
            return E_OUTOFMEMORY;
        // An even share as a first guess: 1000 triangles cut in four reserve 250 for each side.
        side->ReserveParentTriangles(mesh.GetNbTriangles() >> nbAxes);
    }

    const auto place = [&](int triangle, const KEPMathPoint& point) {
        return AddTriangle(*sides[ChoosePart(point, middle, nbAxes)], triangle, point);
    };
    const KEPStatus status = PlaceTriangles(
        mesh, base, toFrame, [](int) { return true; }, place);
    KEP_TRY(status);

    for (const KEPRef<KEPPolySubMesh>& side : sides) {
        if (!IsEmpty(*side))
            parts.Append(side.Get());
    }
    return status;
}

KEPStatus KEPPolySurfaceSplitterVisitor::MedianSplit(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base,
                                                     const KEPMathTransformation& toFrame, int nbLevels,
                                                     KEPPolySurfaceContainer& parts)
{
    // Each level cuts along the next axis, and a point has three of them.
    if (nbLevels < 1 || nbLevels > 3)
        return E_FAIL;
    std::vector<PlacedTriangle> triangles;
    triangles.reserve(mesh.GetNbTriangles());
    // Triangles that are not defined are left out before the count is halved.
    const auto isDefined = [&](int triangle) { return mesh.IsTriangleDefined(triangle); };
    const auto place = [&](int triangle, const KEPMathPoint& point) {
        triangles.push_back({point, triangle});
        return S_OK;
    };
    const KEPStatus status = PlaceTriangles(mesh, base, toFrame, isDefined, place);
    KEP_TRY(status);
    KEP_TRY(Halve(triangles, base, 0, nbLevels, parts));
    return status;
}

// Splits the span in place at its median and goes on with each half along the next axis, so each
// half finds its own median. Seven triangles over two levels become 3 and 4, then 1, 2, 2 and 2. A
// span of fewer than two triangles is not cut further, so there may be fewer parts than 2 to the
// power of nbAxes.
KEPStatus KEPPolySurfaceSplitterVisitor::Halve(std::span<PlacedTriangle> triangles, const KEPIPolyMesh& base, int axis,
                                               int nbAxes, KEPPolySurfaceContainer& parts)
{
    if (const std::size_t half = triangles.size() / 2; axis < nbAxes && half > 0) {
        // Only the element at `half` gets its final place, with lower ranks before it and higher
        // ones after. That is all a cut needs, and it costs less than a full sort.
        std::ranges::nth_element(triangles, triangles.begin() + static_cast<std::ptrdiff_t>(half), {},
                                 [axis](const PlacedTriangle& triangle) { return triangle.RankAlong(axis); });
        KEP_TRY(Halve(triangles.first(half), base, axis + 1, nbAxes, parts));
        return Halve(triangles.subspan(half), base, axis + 1, nbAxes, parts);
    }

    const auto part = KEPAdopt(NewSubMesh(base));
    if (!part)
        return E_OUTOFMEMORY;
    // nth_element leaves each side in no particular order. Sorting by id makes the order of
    // triangles in a part independent of how the selection moved them.
    std::ranges::sort(triangles, {}, &PlacedTriangle::id);
    for (const PlacedTriangle& triangle : triangles)
        KEP_TRY(AddTriangle(*part, triangle.id, triangle.point));
    if (!IsEmpty(*part))
        parts.Append(part.Get());
    return S_OK;
}

KEPPolySubMesh* KEPPolySurfaceSplitterVisitor::NewSubMesh(const KEPIPolyMesh& base)
{
    // New takes a mutable mesh, while the splitter holds its base as const throughout.
    return KEPPolySubMesh::New(const_cast<KEPIPolyMesh&>(base));
}

// Both ways of splitting add their triangles here and pass the reference point along, though this
// body has no use for it.
KEPStatus KEPPolySurfaceSplitterVisitor::AddTriangle(KEPPolySubMesh& part, int triangle, const KEPMathPoint&)
{
    return part.AddParentTriangle(triangle);
}

bool KEPPolySurfaceSplitterVisitor::IsEmpty(const KEPPolySubMesh& part) const
{
    return part.GetNbTriangles() == 0;
}
