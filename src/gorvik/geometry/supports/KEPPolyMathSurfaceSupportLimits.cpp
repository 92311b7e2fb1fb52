/*
 * Works out which rectangle of a plane's or cylinder's parameters a four-sided face covers, and
 * whether its triangles face along the plane's normal or away from the cylinder's axis. The ends
 * of the face's edge lines are arranged into a cycle of four corners, which are then expressed in
 * the surface's own frame and tested for the right shape. On a cylinder, a further mesh point
 * decides which of two arcs is meant. The steps rely on the cyclic order, in which corners 0 and 2
 * are opposite.
 */
#include "gorvik/geometry/supports/KEPPolyMathSurfaceSupport.h"
#include "gorvik/geometry/supports/internal/KEPPolyFaceSides.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr double FullTurn = 2 * std::numbers::pi;

using CornerVertices = std::array<int, 4>;
using CornerPoints = std::array<KEPMathPoint, 4>;

// The default means that nothing is covered: there are no limits and the orientation is 0.
struct Coverage {
    KEPPolyIsoparLimits limits;
    int orientation = 0;
};

/// Whether the vertex stands before or after that position of the cycle.
bool IsBeside(const CornerVertices& corners, std::size_t position, int vertex)
{
    // Adding 3 steps back by one around the cycle without taking an unsigned position below zero.
    return corners[(position + 1) % 4] == vertex || corners[(position + 3) % 4] == vertex;
}

/// Adds a side to the cycle beside an end that is already there. False when there is no room for it.
bool PlaceSide(CornerVertices& corners, int start, int end)
{
    // 0 marks a free place, since only vertices from 1 up are placed. The first side takes places
    // 0 and 1.
    if (corners[0] == 0)
        corners = {start, end, 0, 0};
    const auto position = static_cast<std::size_t>(
        std::ranges::find_if(corners, [&](int corner) { return corner == start || corner == end; }) - corners.begin());
    // Neither end is known yet, so the side is passed over; GetFaceCorners compares it with the
    // finished cycle later. Sides 1-2, 3-4, 2-3 and 4-1 still give 1, 2, 3, 4, although 3-4 adds
    // nothing.
    if (position == corners.size())
        return true;
    const int other = corners[position] == start ? end : start;
    if (IsBeside(corners, position, other))
        return true;
    // Takes the place after the known corner, or else the one before. If both are occupied the
    // corner would get a third neighbour; the overwritten value does not matter then, as the
    // caller gives up.
    int& room = corners[(position + 1) % 4] == 0 ? corners[(position + 1) % 4] : corners[(position + 3) % 4];
    return std::exchange(room, other) == 0;
}

/// The surface vertices at the corners of a four-sided face, in cyclic order.
std::optional<CornerVertices> GetFaceCorners(const KEPPolyFace& face)
{
    const std::vector<KEPPolyFaceSide> sides = KEPPolyGetFaceSides(face);
    if (sides.size() != 4)
        return std::nullopt;

    std::vector<std::pair<int, int>> ends;
    for (const KEPPolyFaceSide& side : sides) {
        // A side without a line is left out. The other three can still name all four corners.
        if (side.line)
            ends.emplace_back(side.line->GetSurfaceVertex(side.line->GetStartVertex()),
                              side.line->GetSurfaceVertex(side.line->GetEndVertex()));
    }
    CornerVertices corners{};
    for (const auto& [start, end] : ends) {
        if (start >= 1 && end >= 1 && start != end && !PlaceSide(corners, start, end))
            return std::nullopt;
    }
    // Checks the sides that were passed over as well. One that starts and ends at the same corner
    // is refused here, since that corner does not have itself as a neighbour.
    for (std::size_t position = 0; position < corners.size(); ++position) {
        const auto contradicts = [&](const std::pair<int, int>& side) {
            return (corners[position] == side.first && !IsBeside(corners, position, side.second)) ||
                   (corners[position] == side.second && !IsBeside(corners, position, side.first));
        };
        if (corners[position] == 0 || std::ranges::any_of(ends, contradicts))
            return std::nullopt;
    }
    return corners;
}

/// A point's coordinates along the base axes and the axis of a surface.
KEPMathPoint InFrameOf(const KEPPolyMathQuadSurface& surface, const KEPMathPoint& point)
{
    const KEPMathVector offset = point - surface.GetOrigin();
    return {offset.Dot(surface.GetU()), offset.Dot(surface.GetV()), offset.Dot(surface.GetAxis())};
}

CornerPoints InFrameOf(const KEPPolyMathQuadSurface& surface, CornerPoints corners)
{
    for (KEPMathPoint& corner : corners)
        corner = InFrameOf(surface, corner);
    return corners;
}

/// Whether a coordinate is constant along side first (0 or 1) of the cycle and along the opposite side.
bool IsConstantAlong(const CornerPoints& corners, int first, int axis)
{
    // For first = 0 these are the sides 0-1 and 2-3, for first = 1 the sides 1-2 and 3-0, where
    // the modulo closes the cycle.
    return KEPPolyIsEqualWithTolerance(corners[first][axis], corners[first + 1][axis]) &&
           KEPPolyIsEqualWithTolerance(corners[first + 2][axis], corners[(first + 3) % 4][axis]);
}

bool IsAxisAlignedRectangle(const CornerPoints& corners)
{
    // Corners (0, 0), (4, 0), (4, 2), (0, 2) pass with axis 0: y is constant along the first side
    // and its opposite, x along the other two. Had the cycle started with the side along y, axis 1
    // would pass.
    const auto runsFirstAlong = [&](int axis) {
        return IsConstantAlong(corners, 0, 1 - axis) && IsConstantAlong(corners, 1, axis) &&
               !KEPPolyIsEqualWithTolerance(corners[0][axis], corners[1][axis]);
    };
    return std::ranges::all_of(corners,
                               [](const KEPMathPoint& corner) { return KEPPolyIsEqualWithTolerance(corner.z, 0); }) &&
           (runsFirstAlong(0) || runsFirstAlong(1));
}

int OrientationOf(const KEPMathPoint (&triangle)[3], const KEPMathVector& outward)
{
    // The cross product follows the order of the vertices by the right-hand rule. A product of
    // exactly zero counts as -1.
    return (triangle[1] - triangle[0]).Cross(triangle[2] - triangle[0]).Dot(outward) > 0 ? 1 : -1;
}

Coverage ComputePlaneIsoparLimits(KEPPolyMathPlaneSurface& plane, const KEPIPolyMesh& mesh, const CornerPoints& corners)
{
    if (!IsAxisAlignedRectangle(InFrameOf(plane, corners))) {
        // The base axis is tried along the face's first side on a copy, so that the plane keeps
        // its own axes when the face does not fit that way either.
        KEPPolyMathPlaneSurface turned = plane;
        turned.SetBaseAxis(corners[1] - corners[0]);
        if (!IsAxisAlignedRectangle(InFrameOf(turned, corners)))
            return {};
        plane = turned;
    }

    const CornerPoints local = InFrameOf(plane, corners);
    // Opposite corners hold both extremes of each coordinate between them.
    const auto [uMin, uMax] = std::minmax(local[0].x, local[2].x);
    const auto [vMin, vMax] = std::minmax(local[0].y, local[2].y);
    Coverage coverage{{uMin, uMax, vMin, vMax}};
    const auto triangles = KEPPolyTrianglesOf(mesh);
    if (triangles)
        triangles->Begin();
    // One triangle speaks for the whole mesh. Without one the limits still stand and the
    // orientation stays 0.
    if (KEPMathPoint first[3];
        triangles && !triangles->End() && mesh.GetTrianglePoints(**triangles, first[0], first[1], first[2]) == S_OK)
        coverage.orientation = OrientationOf(first, plane.GetNormal());
    return coverage;
}

/// From 0 to a full turn.
double AngleOf(const KEPMathPoint& local)
{
    const double angle = std::atan2(local.y, local.x);
    return angle < 0 ? angle + FullTurn : angle;
}

/// Of the two arcs between opposite corners, the one that holds the inner point.
KEPPolyIsoparLimits CoverArc(const CornerPoints& corners, const KEPMathPoint& inner, double radius)
{
    // The braces select the overload that returns values. With two plain arguments, minmax would
    // return references to angles that are gone after this statement.
    const auto [low, high] = std::minmax({AngleOf(corners[0]), AngleOf(corners[2])});
    const auto [vMin, vMax] = std::minmax(corners[0].z, corners[2].z);
    if (low < AngleOf(inner) && AngleOf(inner) < high)
        return {low * radius, high * radius, vMin, vMax};
    // This arc passes through angle 0, so it starts a turn earlier to keep uMin below uMax.
    // Corners at 0.5 and 6 radians, an inner point at 0.1 and radius 2 give about -0.57 to 1.
    return {(high - FullTurn) * radius, low * radius, vMin, vMax};
}

Coverage ComputeCylinderIsoparLimits(KEPPolyMathCylinderSurface& cylinder, const KEPIPolyMesh& mesh,
                                     const CornerPoints& corners)
{
    // Angles are measured from the base axes. They are set on the surface itself and stay there
    // even when the face is refused below.
    if (!cylinder.AreBaseAxisSet())
        cylinder.SetCylinderBaseAxes(corners[0]);
    const CornerPoints local = InFrameOf(cylinder, corners);
    // One pair of opposite sides must each keep a constant height, which makes them the arcs, and
    // the two heights must differ.
    const bool hasTwoArcs = (IsConstantAlong(local, 0, 2) || IsConstantAlong(local, 1, 2)) &&
                            !KEPPolyIsEqualWithTolerance(local[0].z, local[2].z);
    if (!(cylinder.GetRadius() > 0) || !hasTwoArcs)
        return {};

    // A point with the x and y of a corner lies at one of the two end angles and cannot tell the
    // arcs apart.
    const auto isOnStraightSide = [&](const KEPMathPoint& point) {
        return std::ranges::any_of(local, [&](const KEPMathPoint& corner) {
            return KEPPolyIsEqualWithTolerance(point.x, corner.x) && KEPPolyIsEqualWithTolerance(point.y, corner.y);
        });
    };
    for (const int triangle : KEPEach(KEPPolyTrianglesOf(mesh))) {
        KEPMathPoint points[3];
        if (mesh.GetTrianglePoints(triangle, points[0], points[1], points[2]) != S_OK)
            break;
        for (const KEPMathPoint& point : points) {
            // The first point off the straight sides settles the arc, and its triangle the
            // orientation. The vector U * x + V * y points from the axis straight out to that
            // point.
            if (const KEPMathPoint inner = InFrameOf(cylinder, point); !isOnStraightSide(inner))
                return {CoverArc(local, inner, cylinder.GetRadius()),
                        OrientationOf(points, cylinder.GetU() * inner.x + cylinder.GetV() * inner.y)};
        }
    }
    // Reached when no point tells the arcs apart or a triangle cannot be read.
    return {};
}

} // namespace

bool KEPPolyIsEqualWithTolerance(double left, double right)
{
    // The resolution, rather than anything finer: the corners of most meshes are stored in single precision.
    return std::abs(left - right) <= KEPGetDefaultTolerance().Resolution();
}

void KEPPolyMathSurfaceSupport::ComputeIsoparLimits(const KEPIPolySurface& surface)
{
    const KEPIPolyMesh* mesh = surface.CastToTriMesh();
    const KEPPolyFace* face = nullptr;
    KEPPolyGetPolyFace(surface, face);
    const std::optional<CornerVertices> vertices = mesh && face ? GetFaceCorners(*face) : std::nullopt;
    if (!vertices)
        return;
    CornerPoints corners;
    for (std::size_t position = 0; position < corners.size(); ++position) {
        if (mesh->GetVertexPosition((*vertices)[position], corners[position]) != S_OK)
            return;
    }

    // A surface that is neither a plane nor a cylinder keeps this default and so ends up without
    // limits.
    Coverage coverage;
    if (KEPPolyMathPlaneSurface* plane = _surface->CastAsPlane())
        coverage = ComputePlaneIsoparLimits(*plane, *mesh, corners);
    else if (KEPPolyMathCylinderSurface* cylinder = _surface->CastAsCylinder())
        coverage = ComputeCylinderIsoparLimits(*cylinder, *mesh, corners);
    _limits = coverage.limits;
    _orientation = coverage.orientation;
}
