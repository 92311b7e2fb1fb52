/*
 * Checks a body's internal consistency by walking the same cells in two ways and comparing the
 * results. IsSoundBody first checks the darts one by one, groups them by the cells they name, then
 * compares those groups with what the orbit and cell iterators reach. IsGeometryTogether
 * separately checks that darts sharing a vertex or an edge agree on positions. Sets of pointers
 * are compared as sorted vectors, and the first failure returns at once, with callers adding where
 * it occurred.
 */
#include "gorvik/body/cells/KEPPolySurfaceVertexCellLayers.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/Bodies.h"

#include <algorithm>
#include <unordered_map>

// Returns from the enclosing function, which must therefore return an AssertionResult. The macro
// ends in an open stream expression, so a caller can append context with << after the closing
// parenthesis.
#define REQUIRE(condition)                                                                                             \
    if (!(condition))                                                                                                  \
    return testing::AssertionFailure() << #condition << " fails at " << __FILE_NAME__ << ":" << __LINE__

// Evaluates the check once and hands its failure on. Text streamed after the macro lands behind
// the inner message, as in "... fails at file:line, vertex 3".
#define REQUIRE_THAT(check)                                                                                            \
    if (testing::AssertionResult result = (check); !result)                                                            \
    return result

namespace {

/// A sorted vector, which is many times faster to fill than a set under the sanitizers.
using Bag = std::vector<const void*>;
using Darts = std::vector<const KEPPolyDart*>;

const auto Itself = [](const KEPPolyDart* dart) { return dart; };

/// What the getter gives for each dart, nulls apart.
template <class Range, class Getter>
Bag Collect(Range&& darts, Getter getter)
{
    Bag bag;
    for (const KEPPolyDart* dart : darts) {
        // std::invoke lets the getter be a lambda such as Itself or a member function such as
        // &KEPPolyDart::GetPoint.
        if (const void* item = std::invoke(getter, dart))
            bag.push_back(item);
    }
    std::ranges::sort(bag);
    return bag;
}

Bag Distinct(Bag bag)
{
    // Only neighbours are compared, so the bag must be sorted already, as Collect leaves it.
    const auto [first, last] = std::ranges::unique(bag);
    bag.erase(first, last);
    return bag;
}

bool Contains(const Bag& bag, const void* item)
{
    return std::ranges::binary_search(bag, item);
}

testing::AssertionResult CheckDart(const KEPPolyDart& dart, const Bag& darts)
{
    for (const int involution : {0, 1, 2}) {
        const KEPPolyDart* mate = dart.GetAlpha(involution);
        // Collect keeps no nulls, so a null mate fails the lookup before it can be dereferenced.
        // The second half demands that the mate leads straight back.
        REQUIRE(Contains(darts, mate) && mate->GetAlpha(involution) == &dart);
        // Each involution may change one kind of cell only: 0 the vertex, 1 the edge and 2 the
        // face.
        REQUIRE(involution == 0 || mate->GetVertex() == dart.GetVertex());
        REQUIRE(involution == 1 || mate->GetEdge() == dart.GetEdge());
        REQUIRE(involution == 2 || mate->GetFace() == dart.GetFace());
    }
    REQUIRE(dart.GetVertex() && dart.GetPoint());
    // Having no edge, having no curve and being free at alpha0 must go together.
    REQUIRE(dart.IsFree0() == !dart.GetEdge() && dart.IsFree0() == !dart.GetCurve());
    REQUIRE(dart.GetAlpha0()->GetCurve() == dart.GetCurve());
    // Alpha0 and alpha2 must commute, so that sides sewn at one end are sewn at the other too.
    REQUIRE(dart.GetAlpha0()->GetAlpha2() == dart.GetAlpha2()->GetAlpha0());
    return testing::AssertionSuccess();
}

/// One-way walks from the representatives reach each dart of the cell once.
template <class OrbitWalk>
testing::AssertionResult CheckOrbits(const KEPPolyCell& cell, const Darts& darts)
{
    const Bag expected = Collect(darts, Itself);
    Bag reached;
    for (const KEPPolyDart* representative : KEPEach(KEPPolyCellOrbitIterator(cell))) {
        REQUIRE(Contains(expected, representative));
        const Bag orbit = Collect(KEPEach(OrbitWalk(representative)), Itself);
        reached.insert(reached.end(), orbit.begin(), orbit.end());
    }
    // Duplicates are kept on purpose: two representatives of one orbit would list its darts twice
    // and fail the comparison. The sort is needed because the orbits were appended one after
    // another.
    std::ranges::sort(reached);
    REQUIRE(reached == expected);
    REQUIRE(cell.HasMultipleOrbits() == (cell.GetNbOrbits() > 1));
    return testing::AssertionSuccess();
}

testing::AssertionResult CheckVertex(const KEPPolyVertex& vertex, const Darts& darts)
{
    REQUIRE_THAT(CheckOrbits<KEPPolyOrbit12Iterator>(vertex, darts));
    REQUIRE(Collect(KEPEach(KEPPolyVertexDartIterator(vertex)), Itself) == Collect(darts, Itself));
    REQUIRE(Distinct(Collect(KEPEach(KEPPolyVertexPointIterator(vertex)), &KEPPolyDart::GetPoint)) ==
            Distinct(Collect(darts, &KEPPolyDart::GetPoint)));
    // The left side is not made distinct, so the iterator fails if it gives a face twice.
    REQUIRE(Collect(KEPEach(KEPPolyVertexFaceIterator(vertex)), &KEPPolyDart::GetFace) ==
            Distinct(Collect(darts, &KEPPolyDart::GetFace)));
    const Bag edges = Collect(KEPEach(KEPPolyVertexEdgeIterator(vertex)), &KEPPolyDart::GetEdge);
    REQUIRE(Distinct(edges) == Distinct(Collect(darts, &KEPPolyDart::GetEdge)));
    // An edge may come up more than once around a vertex, but no more often than it has orbits:
    // with two orbits, a third visit fails.
    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexEdgeIterator(vertex)))
        REQUIRE(dart->GetEdge() &&
                std::ranges::equal_range(edges, dart->GetEdge()).size() <= dart->GetEdge()->GetNbOrbits());
    return testing::AssertionSuccess();
}

testing::AssertionResult CheckEdge(const KEPPolyEdge& edge, Darts darts)
{
    REQUIRE_THAT(CheckOrbits<KEPPolyOrbit02Iterator>(edge, darts));
    // Keeps the darts at the start vertex. An edge between two different vertices with two sides
    // has four darts, of which two remain. The list is a copy, so the caller's group is untouched.
    std::erase_if(darts, [&](const KEPPolyDart* dart) { return dart->GetVertex() != edge.GetStartVertex(); });
    for (const KEPPolyDart* dart : darts)
        REQUIRE(dart->GetAlpha0()->GetVertex() == edge.GetEndVertex());
    REQUIRE(Collect(KEPEach(KEPPolyEdgeDartIterator(edge)), Itself) == Collect(darts, Itself));
    // Without the darts off faces, what remains must be exactly what the face iterator gives.
    std::erase_if(darts, [](const KEPPolyDart* dart) { return !dart->GetFace(); });
    REQUIRE(Collect(KEPEach(KEPPolyEdgeFaceIterator(edge)), Itself) == Collect(darts, Itself));
    return testing::AssertionSuccess();
}

std::pair<KEPPolyCell*, int> CellAt(const KEPIPolySurfaceVertexCellConstLayer& layer, int vertex)
{
    std::pair<KEPPolyCell*, int> found;
    layer.Get(vertex, found.first, found.second);
    return found;
}

testing::AssertionResult CheckFace(KEPPolyFace& face, Darts darts)
{
    // Must come before the orbit check, as a face may show no loops until they have been found.
    face.UpdateLoops();
    REQUIRE_THAT(CheckOrbits<KEPPolyOrbit01Iterator>(face, darts));
    std::erase_if(darts, [](const KEPPolyDart* dart) {
        return !dart->GetEdge() || dart->GetVertex() != dart->GetEdge()->GetStartVertex();
    });
    REQUIRE(Collect(KEPEach(KEPPolyFaceEdgeIterator(face)), &KEPPolyDart::GetEdge) ==
            Collect(darts, &KEPPolyDart::GetEdge));

    // A layer that the face holds must agree, vertex by vertex, with one built afresh from the
    // face, in both cell and number. Without a layer there is nothing to compare.
    if (const KEPIPolySurfaceVertexCellLayer* layer = face.FetchVertexCellLayer()) {
        const auto rebuilt = KEPAdopt(KEPPolySurfaceVertexCellLayer::New(face));
        for (const int vertex : KEPEach(KEPPolyVerticesOf(face.GetSurface())))
            REQUIRE(CellAt(*layer, vertex) == CellAt(*rebuilt, vertex)) << ", surface vertex " << vertex;
    }
    return testing::AssertionSuccess();
}

std::vector<KEPMathPoint> PositionsAlong(const KEPIPolyCurve& curve)
{
    std::vector<KEPMathPoint> positions;
    for (const int vertex : KEPEach(KEPPolyVerticesOf(curve)))
        curve.GetVertexPosition(vertex, positions.emplace_back());
    return positions;
}

KEPMathPoint PositionOf(const KEPPolyDart& dart)
{
    KEPMathPoint position;
    dart.GetPoint()->GetPosition(position);
    return position;
}

} // namespace

testing::AssertionResult IsSoundBody(const KEPPolyBody& body)
{
    const Bag darts = Collect(body.GetDarts(), Itself);
    std::unordered_map<const KEPPolyCell*, Darts> dartsOf;
    for (const KEPPolyDart* dart : body.GetDarts()) {
        // Comes before the cell checks, so that a broken mate is reported before any iterator
        // follows it.
        REQUIRE_THAT(CheckDart(*dart, darts));
        for (const auto* cell :
             std::array<const KEPPolyCell*, 3>{dart->GetVertex(), dart->GetEdge(), dart->GetFace()}) {
            if (cell)
                dartsOf[cell].push_back(dart);
        }
    }

    for (int position = 0; const KEPPolyVertex* vertex : body.GetVertices()) {
        // Positions count from 1, and access by position must agree with the order of the list.
        REQUIRE(body.GetVertex(++position) == vertex);
        REQUIRE_THAT(CheckVertex(*vertex, dartsOf[vertex])) << ", vertex " << position;
    }
    for (int position = 0; const KEPPolyEdge* edge : body.GetEdges()) {
        REQUIRE(body.GetEdge(++position) == edge);
        REQUIRE_THAT(CheckEdge(*edge, dartsOf[edge])) << ", edge " << position;
    }
    for (int position = 0; KEPPolyFace * face : body.GetFaces()) {
        REQUIRE(body.GetFace(++position) == face);
        REQUIRE_THAT(CheckFace(*face, dartsOf[face])) << ", face " << position;
    }
    // The loops above added an entry for each listed cell, even one without darts, so a surplus
    // can only come from darts. With 8 vertices, 12 edges and 6 faces the map holds 26 entries; a
    // dart naming an unlisted face makes 27.
    REQUIRE(dartsOf.size() == body.GetNbCells()) << ": a dart names a cell that the body does not have";
    return testing::AssertionSuccess();
}

// Expects a body that passes IsSoundBody, since vertices, points and the curves of darts on edges
// are used without null checks.
testing::AssertionResult IsGeometryTogether(const KEPPolyBody& body)
{
    for (const KEPPolyDart* dart : body.GetDarts()) {
        const KEPPolyVertex& vertex = *dart->GetVertex();
        REQUIRE(PositionOf(*dart) == PositionOf(*vertex.GetVeryFirstDart())) << ", tag " << vertex.GetCellTag();
        if (const KEPPolyEdge* edge = dart->GetEdge()) {
            // Compares positions in order along the curves, so the curves of an edge must run the
            // same way and have as many vertices.
            REQUIRE(PositionsAlong(*dart->GetCurve()) == PositionsAlong(*edge->GetVeryFirstDart()->GetCurve()))
                << ", tag " << edge->GetCellTag();
        }
    }
    return testing::AssertionSuccess();
}
