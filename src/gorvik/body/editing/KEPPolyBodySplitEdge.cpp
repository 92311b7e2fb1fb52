/*
 * Cuts an edge in two at an inner vertex of its lines, on all its sides at once. PlanSplit makes
 * the new geometry before any cell or dart is changed, and an empty plan makes SplitEdge refuse.
 * SplitEdge then adds a vertex and two edges, rewires each side through a pair of new middle
 * darts, and finally sews the sides together and deletes the old edge. The plan must keep the
 * order of the edge's walk, because a side that does not lead its orbit is sewn to the one just
 * before it.
 */
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/internal/KEPPolyFaceClaims.h"
#include "gorvik/body/editing/KEPPolyGeometryEdits.h"
#include "gorvik/body/editing/internal/KEPPolyEditingWalks.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"

#include <ranges>

namespace {

/// One side of the edge, with the geometry and then the darts of its two halves.
struct SplitSide {
    KEPPolyDart* start = nullptr;
    // False when this side is sewn by alpha2 to the side listed just before it.
    bool leadsOrbit = false;
    // In each pair, index 0 is the half from the start to the cut and index 1 the half from the
    // cut to the end.
    std::array<KEPRef<KEPIPolyCurve>, 2> halves;
    std::array<KEPRef<KEPIPolyPoint>, 2> middlePoints;
    // Both stand at the new vertex: the first closes the first half, the second opens the second
    // half.
    std::array<KEPPolyDart*, 2> middles{};
};

// On an open line through 1, 2, 3, 4, only 2 and 3 pass; a cut at an end would leave a half
// without a segment. A neighbour of 0 means there is none.
bool IsInnerVertex(const KEPIPolyCurve& curve, int vertex)
{
    return vertex != curve.GetStartVertex() && vertex != curve.GetEndVertex() && curve.GetPrevVertex(vertex) != 0 &&
           curve.GetNextVertex(vertex) != 0;
}

KEPRef<KEPIPolyPoint> MakeEndPoint(KEPIPolyCurve& curve, bool atStart)
{
    return KEPAdopt(KEPPolyCurveVertex::New(curve, atStart ? curve.GetStartVertex() : curve.GetEndVertex()));
}

/// Makes the geometry of every side's halves; none when a curve cannot be cut, or when two sides on one face would
/// put the new vertex on two vertices of its surface, as a vertex may not stand.
std::vector<SplitSide> PlanSplit(const KEPPolyEdge& edge, int vertex)
{
    std::vector<SplitSide> sides;
    KEPHashMap<const KEPPolyFace*, int> cutOnFace;
    for (KEPPolyDart* start : KEPEach(KEPPolyEdgeDartIterator(edge))) {
        SplitSide side;
        side.start = start;
        side.leadsOrbit = sides.empty() || sides.back().start != start->GetAlpha2();
        KEPIPolySurfaceVertexLine* line = start->GetLine();
        if (!line || !IsInnerVertex(*line, vertex) ||
            Poly::SplitCurve(*line, vertex, side.halves[0].Out(), side.halves[1].Out()) != S_OK)
            return {};
        if (const KEPPolyFace* face = start->GetFace()) {
            // If curve vertex 3 is surface vertex 7 for one side and 12 for another side on the
            // same face, the plan fails; if both give 7, it goes on.
            const auto [cut, isNew] = cutOnFace.FindOrInsert(face, line->GetSurfaceVertex(vertex));
            if (!isNew && cut != line->GetSurfaceVertex(vertex))
                return {};
        }
        // On a face, both halves share one point on the surface. Without a face, each half gets a
        // point on its own curve: the end of the first and the start of the second.
        if (start->GetFace())
            side.middlePoints.fill(
                KEPAdopt(KEPPolySurfaceVertex::New(*line->GetSurface(), line->GetSurfaceVertex(vertex))));
        else
            side.middlePoints = {MakeEndPoint(*side.halves[0], false), MakeEndPoint(*side.halves[1], true)};
        sides.push_back(std::move(side));
    }
    return sides;
}

} // namespace

KEPStatus KEPPolyBody::SplitEdge(KEPPolyEdge*& edge, int curveVertex, KEPPolyVertex*& newVertex,
                                 KEPPolyEdge*& firstEdge, KEPPolyEdge*& secondEdge)
{
    // After a refusal the new vertex is null, while firstEdge and secondEdge keep what the caller
    // passed.
    newVertex = nullptr;
    // A new vertex and two new edges.
    if (!edge || !IsNative() || !Owns(*edge) || !HasCellTags(3))
        return S_FALSE;
    std::vector<SplitSide> sides = PlanSplit(*edge, curveVertex);
    if (sides.empty())
        return S_FALSE;

    KEPPolyVertex& vertex = _vertices.Append(std::unique_ptr<KEPPolyVertex>(new KEPPolyVertex(TakeCellTag())));
    const std::array edges{&NewEdge(), &NewEdge()};
    for (SplitSide& side : sides) {
        const std::array ends{side.start, side.start->GetAlpha0()};
        KEPPolyFace* face = side.start->GetFace();
        if (face) {
            face->ForgetLoops();
            // The claim is removed while the side still has its old line, which the unsewing below
            // takes away.
            KEPPolyFaceClaims::RemoveLine(*face, *edge, *side.start->GetLine());
        }
        EdgeUnsew0(*edge, *ends[0], *ends[1]);
        for (const int half : {0, 1}) {
            KEPPolyDart& middle = NewDart(*side.middlePoints[half]);
            side.middles[half] = &middle;
            middle.SetVertex(vertex);
            EdgeSew0(*edges[half], *side.halves[half], *ends[half], middle);
            // A point on the old curve must move to the half that replaces it. A point on the
            // surface stays valid, since the surface does not change.
            if (ends[half]->GetPoint()->CastToCurveVertex())
                ReplacePoint(*ends[half], *MakeEndPoint(*side.halves[half], half == 0));
            if (face) {
                KEPPolyFaceClaims::SetVertex(*face, middle, &vertex);
                KEPPolyFaceClaims::AddLine(*face, *edges[half], *ends[half]->GetLine());
            }
        }
        // Links the two halves at the new vertex, so that a walk along this side passes from one
        // to the other.
        KEPPolyDart::Sew1(*side.middles[0], *side.middles[1]);
    }

    // Backwards, since the orbit that is added last comes first.
    for (const SplitSide& side : sides | std::views::reverse) {
        // A leader enters one dart for each new edge and one for the vertex. Its follower comes
        // earlier in this backward walk, so the two are already sewn when the leader's orbits are
        // added.
        if (side.leadsOrbit) {
            edges[0]->AddManifoldEdge(*side.start);
            edges[1]->AddManifoldEdge(*side.middles[1]);
            vertex.AddPseudoManifoldVertex(*side.middles[0]);
        } else {
            const SplitSide& leader = *std::prev(&side);
            for (const int half : {0, 1})
                KEPPolyDart::Sew2(*side.middles[half], *leader.middles[half]);
        }
    }
    // The darts belong to the new edges by now, so the old edge is emptied first and its deletion
    // cannot reach them through it.
    edge->Clear();
    const KEPStatus status = DeleteEdge(edge);
    newVertex = &vertex;
    firstEdge = edges[0];
    secondEdge = edges[1];
    return status;
}
