#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/internal/KEPPolyFaceClaims.h"
#include "gorvik/body/cells/internal/KEPPolyFans.h"
#include "gorvik/body/editing/internal/KEPPolyEditingWalks.h"
#include "gorvik/body/editing/internal/KEPPolyLineEdits.h"

#include <algorithm>

namespace {

/// The face's dart at the start of the edge, when that edge and one other form the face's only loop; else null.
KEPPolyDart* FindSideOfDigon(const KEPPolyEdge& edge, const KEPPolyFace& face)
{
    face.UpdateLoops();
    if (face.GetNbOrbit01() != 1)
        return nullptr;
    for (KEPPolyDart* side : KEPEach(KEPPolyEdgeFaceIterator(edge))) {
        const KEPPolyDart* other = side->GetAlpha1();
        if (side->GetFace() == &face && other->GetEdge() && other->GetEdge() != &edge &&
            other->GetAlpha0() == side->GetAlpha0()->GetAlpha1())
            return side;
    }
    return nullptr;
}

KEPPolyDart* Across(const KEPPolyDart& side)
{
    return side.IsFree2() ? nullptr : side.GetAlpha2();
}

/// The vertices of a side's line, from the dart's end.
std::vector<int> VerticesFrom(const KEPPolyDart& dart)
{
    std::vector<int> vertices = KEPPolyVertexIdsOf(*dart.GetCurve());
    if (dart.GetVertex() != dart.GetEdge()->GetStartVertex())
        std::ranges::reverse(vertices);
    return vertices;
}

/// The vertices of the second side's line that stand where those of the first do; none when one has no match.
std::vector<int> MatchVertices(const KEPPolyDart& first, const KEPPolyDart& second)
{
    KEPMapOfIntToInt vertexOn;
    for (const int vertex : VerticesFrom(second)) {
        if (vertexOn.Insert(second.GetLine()->GetSurfaceVertex(vertex), vertex) != S_OK)
            return {};
    }
    std::vector<int> matches;
    for (const int vertex : VerticesFrom(first)) {
        const int* match = vertexOn.Find(first.GetLine()->GetSurfaceVertex(vertex));
        if (!match)
            return {};
        matches.push_back(*match);
    }
    return matches;
}

/// Whether a side and the one across it follow lines that number their vertices alike.
bool IsInStep(const KEPPolyDart& side)
{
    const KEPPolyDart& across = *side.GetAlpha2();
    return side.GetLine() && across.GetLine() && across.GetFace() && VerticesFrom(side) == VerticesFrom(across);
}

} // namespace

void KEPPolyBody::MoveSide(KEPPolyDart& start, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line)
{
    KEPPolyDart& end = *start.GetAlpha0();
    KEPPolyFace& face = *start.GetFace();
    KEPPolyEdge& former = *start.GetEdge();
    face.ForgetLoops();
    KEPPolyFaceClaims::RemoveLine(face, former, *start.GetLine());
    former.Clear();
    EdgeUnsew0(former, start, end);
    EdgeSew0(edge, line, start, end);
    if (KEPPolyDart* partner = edge.GetVeryFirstDart()) {
        KEPPolyFans::Sew2(start, *partner);
        KEPPolyFans::Sew2(end, *partner->GetAlpha0());
    } else {
        edge.AddManifoldEdge(start);
    }
    KEPPolyFaceClaims::AddLine(face, edge, line);
}

KEPStatus KEPPolyBody::CollapseFace(KEPPolyEdge* kept, KEPPolyFace*& face)
{
    if (!kept || !face || !IsNative() || !Owns(*face) || face->GetSurface().GetNbFacets() != 0)
        return S_FALSE;
    KEPPolyDart* keptSide = FindSideOfDigon(*kept, *face);
    if (!keptSide)
        return S_FALSE;
    const KEPPolyDart& lostSide = *keptSide->GetAlpha1();
    KEPPolyEdge* lost = lostSide.GetEdge();
    KEPPolyDart* beyondKept = Across(*keptSide);
    KEPPolyDart* beyondLost = Across(lostSide);
    if (!lost->IsManifold() || (!beyondKept && !beyondLost))
        return S_FALSE;
    if (!kept->IsManifold() || !IsInStep(*keptSide) || !IsInStep(lostSide))
        return E_FAIL;

    // Both sides of the kept edge get new lines, which run its way and number their vertices alike.
    KEPRef<KEPIPolySurfaceVertexLine> ownLine;
    KEPRef<KEPIPolySurfaceVertexLine> inheritedLine;
    if (beyondLost) {
        const std::vector<int> vertices = beyondKept ? MatchVertices(*keptSide, lostSide) : VerticesFrom(lostSide);
        if (vertices.empty())
            return E_FAIL;
        inheritedLine = KEPPolyMakeLineThrough(*beyondLost->GetLine(), vertices);
        if (beyondKept)
            ownLine = KEPPolyMakeLineThrough(*beyondKept->GetLine(), VerticesFrom(*beyondKept));
    }

    // The kept edge leaves first, or it could go with the face, as the other does when it has no second side.
    KEPPolyDart* keptSideEnd = keptSide->GetAlpha0();
    KEP_TRY(FaceRemoveEdgeP(*face, *kept, keptSide, keptSideEnd));
    KEP_TRY(DeleteFace(face));
    if (!beyondLost)
        return S_OK;
    MoveSide(*beyondLost, *kept, *inheritedLine);
    KEP_TRY(DeleteEdge(lost));
    return ownLine ? Substitute(*beyondKept->GetFace(), *kept, *beyondKept->GetLine(), *ownLine) : S_OK;
}
