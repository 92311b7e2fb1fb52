/*
 * Orders two bodies by reducing each cell to a list of points, sorting the cells of each body by
 * these lists and merging the two sorted sequences. Faces are compared first, and edges and
 * vertices only while everything before them matched. Triangles are rotated to a common start and
 * sorted beforehand, so that the numbering inside a mesh has no influence. The untyped overloads
 * handle null and forward to the typed ones.
 */
#include "gorvik/operations/checks/KEPPolyBodyComparator.h"

#include "gorvik/body/editing/KEPPolyBodyContent.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/math/KEPPolyPointOrder.h"

#include <algorithm>
#include <span>

namespace {

using Observer = KEPPolyBodyComparator::Observer;
using Triangle = std::array<KEPMathPoint, 3>;

/// A list comes before the longer ones that it begins.
int ComparePoints(std::span<const KEPMathPoint> left, std::span<const KEPMathPoint> right)
{
    for (std::size_t rank = 0; rank < std::min(left.size(), right.size()); ++rank) {
        if (const int order = Poly::CompareLeftRight(left[rank], right[rank]); order != 0)
            return order;
    }
    return KEPCompareValues(left.size(), right.size());
}

bool IsBefore(const Triangle& left, const Triangle& right)
{
    return ComparePoints(left, right) < 0;
}

/// What a cell is compared by.
struct Shape {
    // The order of these values is the sort order: missing, then unreadable, then read.
    enum State { eMissing, eUnreadable, eRead };

    int Compare(const Shape& other) const
    {
        // Points matter only between equal states. Missing and unreadable shapes carry none, so
        // two cells in the same such state compare as equal.
        return state != other.state ? KEPCompareValues(state, other.state) : ComparePoints(points, other.points);
    }

    State state = eRead;
    std::vector<KEPMathPoint> points = {};
};

// Rotating keeps the orientation. With a < b < c, the triangle (c, a, b) becomes (a, b, c), but
// the flipped (c, b, a) becomes (a, c, b), so a reversed triangle does not match.
Triangle LeastRotation(const Triangle& triangle)
{
    const auto& [a, b, c] = triangle;
    return std::min({triangle, Triangle{b, c, a}, Triangle{c, a, b}}, IsBefore);
}

/// The corners of the sorted triangles.
Shape ShapeOf(const KEPPolyFace& face)
{
    const KEPIPolyMesh* mesh = face.GetSurface().CastToTriMesh();
    if (!mesh)
        return {Shape::eMissing};

    const auto positions = KEPPolyPositionsOf(*mesh);
    std::vector<Triangle> triangles;
    for (const auto corners : KEPEach(KEPPolyTriangleVerticesOf(*mesh))) {
        Triangle triangle;
        for (int corner = 0; corner < 3; ++corner) {
            // The positions are tested here and not before the loop, so a mesh without triangles
            // needs none and gives an empty list that counts as read.
            if (!positions || KEPFailed(positions->Get(corners[corner], triangle[corner])))
                return {Shape::eUnreadable};
        }
        triangles.push_back(LeastRotation(triangle));
    }
    // An iterator that stops early must not pass off part of a mesh as the whole.
    if (std::ssize(triangles) != mesh->GetNbTriangles())
        return {Shape::eUnreadable};

    // With the triangles in order and three points for each, comparing the flat lists compares the
    // meshes triangle by triangle.
    std::ranges::sort(triangles, IsBefore);
    Shape shape;
    shape.points.reserve(3 * triangles.size());
    for (const Triangle& triangle : triangles)
        shape.points.insert(shape.points.end(), triangle.begin(), triangle.end());
    return shape;
}

Shape ShapeOf(const KEPPolyEdge& edge)
{
    const KEPIPolyCurve* curve = KEPPolyGetACurve(&edge);
    if (!curve)
        return {Shape::eMissing};
    const auto positions = KEPPolyPositionsOf(*curve);
    const auto vertices = KEPPolyVerticesOf(*curve);
    if (!positions || !vertices)
        return {Shape::eUnreadable};

    Shape shape;
    for (const int vertex : KEPEach(vertices)) {
        // The position is read straight into the new last element; on failure the partly filled
        // shape is discarded.
        if (KEPFailed(positions->Get(vertex, shape.points.emplace_back())))
            return {Shape::eUnreadable};
    }
    return shape;
}

Shape ShapeOf(const KEPPolyVertex& vertex)
{
    const KEPIPolyPoint* point = KEPPolyGetAPoint(&vertex);
    if (!point)
        return {Shape::eMissing};
    KEPMathPoint position;
    return KEPFailed(point->GetPosition(position)) ? Shape{Shape::eUnreadable} : Shape{Shape::eRead, {position}};
}

template <class Cell>
std::vector<std::pair<Cell*, Shape>> SortByShape(const KEPPolyBodyList<Cell>& cells)
{
    std::vector<std::pair<Cell*, Shape>> sorted;
    sorted.reserve(cells.Size());
    for (Cell* cell : cells)
        sorted.emplace_back(cell, ShapeOf(*cell));
    // Each shape is computed once, before sorting, since it may take a walk through a whole mesh.
    // A stable sort keeps cells of equal shape in the body's order, which settles which of them is
    // reported.
    std::ranges::stable_sort(sorted, [](const auto& a, const auto& b) { return a.second.Compare(b.second) < 0; });
    return sorted;
}

/// Merges the sorted cells of one kind. The first that has no match decides.
template <class Cell>
int CompareCells(const KEPPolyBody& left, const KEPPolyBody& right,
                 const KEPPolyBodyList<Cell>& (KEPPolyBody::*cells)() const, Observer* observer,
                 void (Observer::*reactToUnmatched)(const KEPPolyBody&, Cell*))
{
    const auto lefts = SortByShape((left.*cells)());
    const auto rights = SortByShape((right.*cells)());
    int answer = 0;
    const auto report = [&](const KEPPolyBody& body, Cell* cell, int order) {
        // Only the first difference sets the answer, but the merge runs on so that the observer
        // hears of the other unmatched cells of this kind.
        answer = answer != 0 ? answer : order;
        if (observer)
            (observer->*reactToUnmatched)(body, cell);
    };

    auto a = lefts.begin(), b = rights.begin();
    while (a != lefts.end() && b != rights.end()) {
        const int order = a->second.Compare(b->second);
        if (order != 0)
            report(order < 0 ? left : right, order < 0 ? a->first : b->first, order);
        // The smaller side advances, or both on a match, so duplicates pair off one for one. For
        // A, B, B against B, C: A is reported with -1, one B matches, the second B is reported on
        // the left, then C on the right. The answer stays -1.
        a += order <= 0;
        b += order >= 0;
    }
    // At most one of these two loops runs. The body with cells to spare comes after the one that
    // ran out.
    for (; a != lefts.end(); ++a)
        report(left, a->first, 1);
    for (; b != rights.end(); ++b)
        report(right, b->first, -1);
    return answer;
}

} // namespace

int KEPPolyBodyComparator::Compare(const KEPPolyBody& left, const KEPPolyBody& right, Observer* observer) const
{
    int order = CompareCells(left, right, &KEPPolyBody::GetFaces, observer, &Observer::ReactToUnmatchedFace);
    if (order == 0)
        order = CompareCells(left, right, &KEPPolyBody::GetEdges, observer, &Observer::ReactToUnmatchedEdge);
    if (order == 0)
        order = CompareCells(left, right, &KEPPolyBody::GetVertices, observer, &Observer::ReactToUnmatchedVertex);
    return order;
}

int KEPPolyBodyComparator::Compare(const void* left, const void* right) const
{
    if (!left || !right)
        return KEPCompareValues(left != nullptr, right != nullptr);
    // The cast is valid only if the pointer was made from a KEPPolyBody pointer; one to a base or
    // a member would be misread.
    return Compare(*static_cast<const KEPPolyBody*>(left), *static_cast<const KEPPolyBody*>(right));
}

unsigned int KEPPolyBodyComparator::Hash(const KEPPolyBody& body) const
{
    // Bodies with the same number of facets share a hash, so Compare has to tell them apart.
    return Poly::GetNbFacets(body);
}

unsigned int KEPPolyBodyComparator::Hash(const void* body) const
{
    return body ? Hash(*static_cast<const KEPPolyBody*>(body)) : 0;
}
