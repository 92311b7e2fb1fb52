#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/internal/KEPPolyFaceClaims.h"
#include "gorvik/body/cells/internal/KEPPolyFans.h"
#include "gorvik/body/editing/KEPPolyBodyContent.h"
#include "gorvik/body/editing/KEPPolyGeometryEdits.h"
#include "gorvik/body/editing/internal/KEPPolyEditingWalks.h"
#include "gorvik/body/editing/internal/KEPPolyLineEdits.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"

#include <algorithm>

namespace {

bool CanLoseVertices(const KEPIPolyCurve& curve)
{
    return curve.IsEditable() &&
           KEPPolyCurveTypeVisitor::Type(curve) != KEPPolyCurveTypeVisitor::eCompactSurfaceVertexLine;
}

/// Whether the surface can merge the two vertices and then remove the second. Of the library's own surfaces only the
/// editable meshes and their overlays can; the views, the compact meshes and the other read-only ones refuse every
/// edit. A surface of another class is taken at its word.
bool TakesVertexMerges(const KEPIPolySurface& surface, int kept, int removed)
{
    using Meshes = KEPPolyMeshTypeVisitor;
    switch (Meshes::Type(surface)) {
    case Meshes::eMeshImpl:
    case Meshes::eEditableMesh: {
        const KEPIPolyMesh& mesh = *surface.CastToTriMesh();
        return mesh.IsVertexDefined(kept) && mesh.IsVertexDefined(removed);
    }
    case Meshes::eUnknown:
        return surface.IsEditable() && !surface.CastToTriQuadMesh();
    default:
        return false;
    }
}

int EndAt(const KEPIPolyCurve& curve, const KEPPolyEdge& edge, const KEPPolyVertex& vertex)
{
    return edge.GetStartVertex() == &vertex ? curve.GetStartVertex() : curve.GetEndVertex();
}

/// Lists the fans that these darts form: the open ones by an end, then the closed ones.
void RebuildFans(KEPPolyVertex& vertex, const std::vector<KEPPolyDart*>& darts)
{
    vertex.Clear();
    KEPSetOfPtr listed;
    for (const bool endsOnly : {true, false}) {
        for (KEPPolyDart* dart : darts) {
            if (listed.Contains(dart) || (endsOnly && !dart->IsFree1() && !dart->IsFree2()))
                continue;
            vertex.AddPseudoManifoldVertex(*dart);
            for (const KEPPolyDart* member : KEPEach(KEPPolyOrbit12Iterator(dart)))
                listed.Insert(member);
        }
    }
}

} // namespace

/// One collapse. The geometry is merged last, when the body is whole again and no edge runs along the bar.
class KEPPolyBody::EdgeCollapse {
public:
    EdgeCollapse(KEPPolyBody& body, KEPPolyEdge& edge, KEPPolyVertex& kept, KEPPolyVertex& emptied)
        : _body(body), _edge(edge), _kept(kept), _emptied(emptied)
    {
        for (KEPPolyDart* start : KEPPolySidesOf(edge)) {
            KEPIPolyCurve& curve = *start->GetCurve();
            Side side{
                start, {}, KEPShare(&curve), start->GetFace(), EndAt(curve, edge, kept), EndAt(curve, edge, emptied)};
            if (KEPIPolySurfaceVertexLine* line = start->GetLine();
                line && !FindMerge(line->GetSurface(), line->GetSurfaceVertex(side.removedEnd)))
                _merges.push_back({line->GetSurface(), line->GetSurfaceVertex(side.keptEnd),
                                   line->GetSurfaceVertex(side.removedEnd)});
            _sides.push_back(std::move(side));
        }
    }

    /// A second edge between the two vertices would end where it starts, which no edge may. The surfaces are merged
    /// last, once the body is whole again, so what would refuse then is asked first: a refusal changes nothing.
    bool IsPossible() const
    {
        if (!CanRemoveSides())
            return false;
        const bool canMoveEveryDart = std::ranges::all_of(KEPPolyDartsOf(_emptied), [this](const KEPPolyDart* dart) {
            if (WouldPinchFace(*dart))
                return false;
            if (!dart->GetEdge())
                return true;
            if (dart->GetEdge() == &_edge)
                return CanLoseVertices(*dart->GetCurve());
            return dart->GetAlpha0()->GetVertex() != &_kept &&
                   (!MustMoveEnd(*dart->GetEdge()) || CanLoseVertices(*dart->GetCurve()));
        });
        return canMoveEveryDart && std::ranges::all_of(_merges, [](const Merge& merge) {
                   return TakesVertexMerges(*merge.surface, merge.kept, merge.removed);
               });
    }

    KEPStatus Run(KEPPolyEdge*& edge)
    {
        KEP_TRY(MoveEmptied());
        for (Side& side : _sides)
            KEP_TRY(Remove(side));
        if (_body.DeleteEdge(edge) != S_OK)
            return E_FAIL;
        KEP_TRY(MoveLineEnds());
        JoinVertices();
        return MergeGeometry();
    }

private:
    struct Side {
        KEPPolyDart* start;
        /// The darts that are left where its two ends were; null where a wire leaves none.
        std::array<KEPPolyDart*, 2> heirs;
        KEPRef<KEPIPolyCurve> curve;
        KEPPolyFace* face;
        int keptEnd;
        int removedEnd;
    };
    struct Merge {
        KEPIPolySurface* surface;
        int kept;
        int removed;
    };

    /// Whether each side, in turn, can be taken off: one on a face with both ends sewn to other sides or neither, one
    /// off the faces only with neither, as it is deleted alone. Taking a side off unsews its ends from their mates.
    bool CanRemoveSides() const
    {
        std::vector<const KEPPolyDart*> removed;
        const auto isFree = [&](const KEPPolyDart& end) {
            return end.IsFree2() || std::ranges::find(removed, end.GetAlpha2()) != removed.end();
        };
        for (const Side& side : _sides) {
            const KEPPolyDart& start = *side.start;
            const KEPPolyDart& end = *start.GetAlpha0();
            if (&start == &end)
                return false;
            if (side.face ? isFree(start) != isFree(end) : !isFree(start) || !isFree(end))
                return false;
            removed.insert(removed.end(), {&start, &end});
        }
        return true;
    }

    /// Brings the emptied vertex to the kept one, or else leaves it where it was: a point or a curve that refuses the
    /// move may come after others that took it.
    KEPStatus MoveEmptied() const
    {
        std::vector<std::pair<KEPIPolyPoint*, KEPMathPoint>> points;
        std::vector<std::tuple<KEPIPolyCurve*, int, KEPMathPoint>> curveEnds;
        for (const KEPPolyDart* dart : KEPPolyDartsOf(_emptied)) {
            if (KEPMathPoint position; dart->GetPoint() && dart->GetPoint()->GetPosition(position) == S_OK)
                points.emplace_back(dart->GetPoint(), position);
            KEPIPolyCurve* curve = dart->GetEdge() ? dart->GetCurve() : nullptr;
            const int end = curve ? EndAt(*curve, *dart->GetEdge(), _emptied) : 0;
            if (KEPMathPoint position; curve && curve->GetVertexPosition(end, position) == S_OK)
                curveEnds.emplace_back(curve, end, position);
        }
        const KEPStatus status = Poly::ReconcilePosition(_kept, _emptied);
        if (KEPSucceeded(status))
            return status;

        const KEPPolyCellSuspension suspension(_emptied);
        for (const auto& [point, position] : points) {
            if (KEPMathPoint now; point->GetPosition(now) == S_OK && now != position)
                point->SetPosition(position);
        }
        for (const auto& [curve, end, position] : curveEnds) {
            KEPRef<KEPIPolyCurveVertexPositionLayer> positions;
            curve->GetVertexPositionLayer(positions.Out());
            if (KEPMathPoint now; positions && positions->Get(end, now) == S_OK && now != position)
                positions->Set(end, position);
        }
        return status;
    }

    const Merge* FindMerge(const KEPIPolySurface* surface, int removed) const
    {
        const auto found = std::ranges::find_if(
            _merges, [&](const Merge& merge) { return merge.surface == surface && merge.removed == removed; });
        return found != _merges.end() ? &*found : nullptr;
    }

    /// Whether the kept vertex would come to stand on two different vertices of the surface of the dart's face.
    bool WouldPinchFace(const KEPPolyDart& dart) const
    {
        const KEPPolyDart* kept = dart.GetFace() ? KEPPolyFans::FindFaceDart(_kept, *dart.GetFace()) : nullptr;
        if (!kept)
            return false;
        const Merge* merge = FindMerge(&dart.GetFace()->GetSurface(), dart.GetSurfaceVertex()->GetSurfaceVertexIndex());
        return !merge || merge->kept != kept->GetSurfaceVertex()->GetSurfaceVertexIndex();
    }

    const Merge* FindMergeAtEnd(const KEPPolyDart& side) const
    {
        const KEPIPolySurfaceVertexLine* line = side.GetLine();
        return line ? FindMerge(line->GetSurface(), line->GetSurfaceVertex(EndAt(*line, *side.GetEdge(), _emptied)))
                    : nullptr;
    }

    bool MustMoveEnd(const KEPPolyEdge& edge) const
    {
        return std::ranges::any_of(KEPPolySidesOf(edge),
                                   [this](const KEPPolyDart* side) { return FindMergeAtEnd(*side) != nullptr; });
    }

    KEPStatus Remove(Side& side)
    {
        std::array ends{side.start, side.start->GetAlpha0()};
        const std::array mates{ends[0]->GetAlpha1(), ends[1]->GetAlpha1()};
        const std::array wasFree{ends[0]->IsFree1(), ends[1]->IsFree1()};
        const KEPStatus status = side.face ? _body.FaceRemoveEdgeP(*side.face, _edge, ends[0], ends[1])
                                           : _body.DeleteManifoldEdge(_edge, ends[0], ends[1]);
        for (const int end : {0, 1})
            side.heirs[end] = wasFree[end] ? ends[end] : mates[end];
        return status == S_OK ? S_OK : E_FAIL;
    }

    /// Takes the other edges off the surface vertices that will go. All the lines of an edge get a new end, so that
    /// they go on numbering their vertices alike.
    KEPStatus MoveLineEnds()
    {
        KEPSetOfPtr done;
        for (const KEPPolyDart* dart : KEPPolyDartsOf(_emptied)) {
            KEPPolyEdge* edge = dart->GetEdge();
            if (!edge || !MustMoveEnd(*edge))
                continue;
            const KEPPolyCellSuspension suspension(*edge);
            for (KEPPolyDart* side : KEPPolySidesOf(*edge)) {
                if (side->GetLine() && done.Insert(side->GetLine()) == S_OK)
                    KEP_TRY(RenewEnd(*side));
            }
        }
        return S_OK;
    }

    KEPStatus RenewEnd(KEPPolyDart& side) const
    {
        KEPIPolySurfaceVertexLine& line = *side.GetLine();
        const Merge* merge = FindMergeAtEnd(side);
        const int end = EndAt(line, *side.GetEdge(), _emptied);
        int newEnd = 0;
        if (line.InsertSurfaceVertex(merge ? merge->kept : line.GetSurfaceVertex(end), end, newEnd) != S_OK)
            return E_FAIL;
        KEPPolyCopyCurveVertexData(line, end, line, newEnd);
        if (line.MergeVerticesSVL(newEnd, end) != S_OK)
            return E_FAIL;
        if (KEPPolyDart& dart = side.GetVertex() == &_emptied ? side : *side.GetAlpha0();
            dart.GetPoint()->CastToCurveVertex())
            ReplacePoint(dart, *KEPAdopt(KEPPolyCurveVertex::New(line, newEnd)));
        return S_OK;
    }

    void JoinVertices()
    {
        std::vector<KEPPolyDart*> darts = KEPPolyDartsOf(_kept);
        for (KEPPolyDart* dart : KEPPolyDartsOf(_emptied)) {
            GiveToKept(*dart);
            darts.push_back(dart);
        }
        _emptied.Clear();

        for (const Side& side : _sides) {
            const auto [a, b] = side.heirs;
            if (a && b && a->GetEdge() && b->GetEdge())
                KEPPolyDart::Sew1(*a, *b);
        }
        // The emptied vertex's darts come last, and are the first to go.
        for (auto place = darts.size(); place-- > 0;) {
            if (IsSpare(*darts[place], darts)) {
                _body.DeleteDart(darts[place]);
                darts.erase(darts.begin() + static_cast<std::ptrdiff_t>(place));
            }
        }
        RebuildFans(_kept, darts);
    }

    void GiveToKept(KEPPolyDart& dart)
    {
        KEPPolyFace* face = dart.GetFace();
        if (face) {
            face->ForgetLoops();
            KEPPolyFaceClaims::SetVertex(*face, dart, nullptr);
        }
        MoveDart(dart, _kept);
        KEPIPolySurfaceVertex* point = dart.GetSurfaceVertex();
        if (const Merge* merge = point ? FindMerge(point->GetSurface(), point->GetSurfaceVertexIndex()) : nullptr)
            ReplacePoint(dart, *PointAt(*merge, face));
        if (face)
            KEPPolyFaceClaims::SetVertex(*face, dart, &_kept);
    }

    /// The point that the kept vertex has on the face at the merged surface vertex; made once when it has none.
    KEPIPolyPoint* PointAt(const Merge& merge, const KEPPolyFace* face)
    {
        if (const KEPPolyDart* kept = face ? KEPPolyFans::FindFaceDart(_kept, *face) : nullptr)
            return kept->GetPoint();
        KEPRef<KEPIPolyPoint>& made = _newPoints[face];
        if (!made || !made->IsLyingOn(*merge.surface))
            made = KEPAdopt(KEPPolySurfaceVertex::New(*merge.surface, merge.kept));
        return made.Get();
    }

    /// Whether the dart is only what remains of a side, and another keeps the vertex on its face, or in place.
    bool IsSpare(const KEPPolyDart& dart, const std::vector<KEPPolyDart*>& darts) const
    {
        const auto isHeir = [&](const Side& side) { return side.heirs[0] == &dart || side.heirs[1] == &dart; };
        const auto standsIn = [&](const KEPPolyDart* other) {
            return other != &dart && (!dart.GetFace() || other->GetFace() == dart.GetFace());
        };
        return !dart.GetEdge() && dart.IsFree1() && std::ranges::any_of(_sides, isHeir) &&
               std::ranges::any_of(darts, standsIn);
    }

    KEPStatus MergeGeometry()
    {
        for (const Side& side : _sides) {
            if (KEPIPolySurfaceVertexLine* line = side.curve->CastToSurfaceVertexLine())
                KEP_TRY(line->MergeVerticesSVL(side.keptEnd, side.removedEnd));
            else
                KEP_TRY(side.curve->MergeVertices(side.keptEnd, side.removedEnd));
        }
        for (const Merge& merge : _merges) {
            KEP_TRY(merge.surface->MergeVertices(merge.kept, merge.removed));
            KEP_TRY(merge.surface->RemoveVertex(merge.removed));
        }
        return S_OK;
    }

    KEPPolyBody& _body;
    KEPPolyEdge& _edge;
    KEPPolyVertex& _kept;
    KEPPolyVertex& _emptied;
    std::vector<Side> _sides;
    std::vector<Merge> _merges;
    KEPHashMap<const KEPPolyFace*, KEPRef<KEPIPolyPoint>> _newPoints;
};

KEPStatus KEPPolyBody::CollapseEdge(KEPPolyVertex* kept, KEPPolyEdge*& edge)
{
    if (!kept || !edge || !IsNative() || !Owns(*edge) || Poly::GetNbCurveVertices(*edge) != 2)
        return S_FALSE;
    KEPPolyVertex* start = edge->GetStartVertex();
    KEPPolyVertex* end = edge->GetEndVertex();
    if (kept != start && kept != end)
        return S_FALSE;
    EdgeCollapse collapse(*this, *edge, *kept, kept == start ? *end : *start);
    return collapse.IsPossible() ? collapse.Run(edge) : S_FALSE;
}
