/*
 * Exchanges the points, curves and vertices of darts while keeping what the cells observe in step,
 * and copies the topology of one body into another. Substitute builds on ReplaceCurve and also
 * renews the face's claim on the line. CopyTopology stands apart: it makes the darts first, then
 * the cells, and links them last through maps from source to copy.
 */
#include "gorvik/body/editing/internal/KEPPolyBodyRewiring.h"

#include "gorvik/body/cells/internal/KEPPolyFaceClaims.h"
#include "gorvik/body/editing/internal/KEPPolyEditingWalks.h"

#include <ranges>

namespace {

// A dart without a surface vertex stands on none, so the answer is false.
bool StandsOn(const KEPPolyDart& dart, int surfaceVertex)
{
    return dart.GetSurfaceVertex() && dart.GetSurfaceVertex()->GetSurfaceVertexIndex() == surfaceVertex;
}

} // namespace

void KEPPolyBody::ReplacePoint(KEPPolyDart& dart, KEPIPolyPoint& point)
{
    if (dart.GetPoint() == &point)
        return;
    // The vertex lets go of the old point while the dart still holds it; after DetachPoint the
    // point may be gone.
    if (dart.GetPoint())
        dart.GetVertex()->StopObserving(*dart.GetPoint());
    dart.DetachPoint();
    dart.SetPoint(&point);
    dart.GetVertex()->StartObserving(point);
}

void KEPPolyBody::ReplaceCurve(KEPPolyDart& side, KEPIPolyCurve& curve)
{
    if (side.GetCurve() == &curve)
        return;
    KEPPolyEdge& edge = *side.GetEdge();
    // Keeps the old curve alive after both darts drop it, for the comparison and the last
    // StopObserving.
    const auto old = KEPShare(side.GetCurve());
    for (KEPPolyDart* dart : {&side, side.GetAlpha0()}) {
        dart->DetachCurve();
        dart->SetCurve(curve);
    }
    edge.StartObserving(curve);

    // Another side may still follow the old curve, and then the edge must go on observing it. With
    // two sides on one curve, replacing the first keeps the observation and replacing the second
    // ends it.
    for (const KEPPolyDart* other : KEPEach(KEPPolyEdgeDartIterator(edge))) {
        if (old == other->GetCurve())
            return;
    }
    if (old)
        edge.StopObserving(*old);
}

// The dart needs both a vertex and a point. The point stays the same; only the vertex that
// observes it changes.
void KEPPolyBody::MoveDart(KEPPolyDart& dart, KEPPolyVertex& vertex)
{
    dart.DetachVertex()->StopObserving(*dart.GetPoint());
    dart.SetVertex(vertex);
    vertex.StartObserving(*dart.GetPoint());
}

// Every check comes before the first change, so S_FALSE leaves the edge as it was. When the face
// meets the edge on two sides, the old line tells which one is meant.
KEPStatus KEPPolyBody::Substitute(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& oldLine,
                                  KEPIPolySurfaceVertexLine& newLine)
{
    if (!Owns(edge) || !newLine.IsLyingOn(face.GetSurface()))
        return S_FALSE;
    for (KEPPolyDart* side : KEPEach(KEPPolyEdgeFaceIterator(edge))) {
        if (side->GetFace() != &face || side->GetLine() != &oldLine)
            continue;
        // The new line must run the same way between the same surface vertices. For a side from 5
        // to 9, a line from 5 to 9 passes and one from 9 to 5 is refused.
        if (!StandsOn(*side, newLine.GetSurfaceVertex(newLine.GetStartVertex())) ||
            !StandsOn(*side->GetAlpha0(), newLine.GetSurfaceVertex(newLine.GetEndVertex())))
            return S_FALSE;
        // The claim on the old line goes first, while the side still holds that line.
        KEPPolyFaceClaims::RemoveLine(face, edge, oldLine);
        ReplaceCurve(*side, newLine);
        KEPPolyFaceClaims::AddLine(face, edge, newLine);
        return S_OK;
    }
    return S_FALSE;
}

// The surfaces are matched to the source's faces by position, so there must be one non-null entry
// for each face, in the same order.
void KEPPolyBody::CopyTopology(const KEPPolyBody& source, const std::vector<KEPIPolySurface*>& surfaces)
{
    KEPHashMap<const KEPPolyDart*, KEPPolyDart*> darts;
    darts.Reserve(source._darts.Size());
    for (const KEPPolyDart* dart : source._darts)
        darts.Insert(dart, &_darts.Append(std::make_unique<KEPPolyDart>()));
    // The orbit that is added last comes first.
    const auto orbitsToAdd = [](const KEPPolyCell& cell) {
        return KEPPolyListOf<KEPPolyDart*>(KEPPolyCellOrbitIterator(cell)) | std::views::reverse;
    };

    KEPHashMap<const KEPPolyCell*, KEPPolyCell*> cells;
    cells.Reserve(static_cast<int>(source.GetNbCells()));
    for (auto surface = surfaces.begin(); const KEPPolyFace* face : source._faces) {
        KEPPolyFace& copy =
            _faces.Append(std::unique_ptr<KEPPolyFace>(new KEPPolyFace(**surface++, face->GetCellTag())));
        copy.ForgetLoops();
        copy.FlushSurfaceVertexCellLayer();
        cells.Insert(face, &copy);
    }
    for (const KEPPolyEdge* edge : source._edges) {
        KEPPolyEdge& copy = _edges.Append(std::unique_ptr<KEPPolyEdge>(new KEPPolyEdge(edge->GetCellTag())));
        // Orbits one, two, three are added as three, two, one, which leaves one at the front as in
        // the source.
        for (const KEPPolyDart* representative : orbitsToAdd(*edge))
            copy.AddManifoldEdge(*darts.GetOr(representative));
        cells.Insert(edge, &copy);
    }
    for (const KEPPolyVertex* vertex : source._vertices) {
        KEPPolyVertex& copy = _vertices.Append(std::unique_ptr<KEPPolyVertex>(new KEPPolyVertex(vertex->GetCellTag())));
        for (const KEPPolyDart* representative : orbitsToAdd(*vertex))
            copy.AddPseudoManifoldVertex(*darts.GetOr(representative));
        cells.Insert(vertex, &copy);
    }

    // Every dart and cell has its copy by now, so links can be set in any order. A dart that has
    // no vertex, edge or face in the source is left without one here.
    for (const auto& [dart, copy] : darts) {
        copy->SetAlpha0(darts.GetOr(dart->GetAlpha0()));
        copy->SetAlpha1(darts.GetOr(dart->GetAlpha1()));
        copy->SetAlpha2(darts.GetOr(dart->GetAlpha2()));
        copy->_fanEnd = darts.GetOr(dart->_fanEnd);
        if (KEPPolyVertex* vertex = KEPPolyVertex::Cast(cells.GetOr(dart->GetVertex())))
            copy->SetVertex(*vertex);
        if (KEPPolyEdge* edge = KEPPolyEdge::Cast(cells.GetOr(dart->GetEdge())))
            copy->SetEdge(*edge);
        if (KEPPolyFace* face = KEPPolyFace::Cast(cells.GetOr(dart->GetFace())))
            copy->SetFace(*face);
    }
    // The copied cells carry the source's tags, so numbering goes on from the same point and new
    // cells do not repeat them.
    _nextTag = source._nextTag;
    if (source._heldTags)
        HoldCellTags();
}
