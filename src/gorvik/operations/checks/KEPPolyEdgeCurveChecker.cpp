/*
 * Compares positions exactly, with no tolerance, along the edges of a body. The first curve met
 * among an edge's darts becomes the reference: later curves must match it rank by rank, and its
 * two ends must match the points at the edge's start and end vertices. Surface vertex lines are
 * compared with their surface instead. One inspector serves a whole body, so what it learned about
 * a vertex is reused by later edges.
 */
#include "gorvik/operations/checks/KEPPolyEdgeCurveChecker.h"

#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/operations/checks/internal/KEPPolyCheckTools.h"

namespace {

using enum KEPPolyBodyDiagnosis::Error;

/// Checks edges one after the other, each against the positions of its first curve.
class EdgeInspector {
public:
    KEPStatus CheckEdge(const KEPPolyEdge& edge)
    {
        // Only the state of the edge is reset. _places stays, since it depends on the vertices and
        // not on the edge.
        _reference.clear();
        _errors = eNoError;
        _hasFailed = false;

        bool isFirst = true;
        for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(edge))) {
            // The flag is exchanged only when there is a curve, so a dart without one does not use
            // up the role of reference.
            if (side->GetCurve())
                CheckCurve(*side->GetCurve(), std::exchange(isFirst, false));
            if (side->GetLine())
                CheckSurfaceVertexLine(*side->GetLine());
        }
        // An edge without any curve ends up here too, with an empty reference. It then skips the
        // end checks, because front() and back() need an element.
        if (_reference.size() < 2)
            _errors |= eBadEdge_InvalidNbVertices;
        if (!_reference.empty()) {
            CheckEnd(edge.GetStartVertex(), _reference.front());
            if (!_hasFailed)
                CheckEnd(edge.GetEndVertex(), _reference.back());
        }
        // A failure outranks findings, but the codes gathered so far can still be read through
        // GetErrors().
        return _hasFailed ? E_FAIL : (_errors != eNoError ? S_FALSE : S_OK);
    }

    /// The codes of the last edge.
    int GetErrors() const { return _errors; }

private:
    /// Where the points of a vertex are, all told.
    struct Place {
        // Empty when no dart of the vertex has a readable point. The ends are then not compared,
        // and only the codes count.
        std::optional<KEPMathPoint> position;
        int errors = eNoError;
    };

    void CheckCurve(const KEPIPolyCurve& curve, bool isFirst)
    {
        // A negative count is taken as zero, as it would become a huge size once unsigned.
        const std::size_t nbVertices = std::max(curve.GetNbVertices(), 0);
        if (isFirst)
            _reference.resize(nbVertices);
        // A different count does not end the comparison. With 4 reference points and a curve of 5,
        // ranks 0 to 3 are still compared, and rank 4 is caught by the range test before it can
        // index the reference.
        if (nbVertices != _reference.size())
            _errors |= curve.CastToSurfaceVertexLine() ? eBadEdge_NonMatchingSurfaceVertexLine : eBadEdge;
        if (_reference.empty())
            return;

        const auto vertices = KEPPolyVerticesOf(curve);
        _hasFailed |= !vertices;
        for (std::size_t rank = 0; const int vertex : KEPEach(vertices)) {
            if (KEPMathPoint position; KEPFailed(curve.GetVertexPosition(vertex, position)))
                _errors |= eBadEdge_NoVertexPosition;
            else if (rank >= _reference.size())
                _errors |= eBadEdge_NonMatchingSurfaceVertexLine;
            else if (isFirst)
                _reference[rank] = position;
            else if (position != _reference[rank])
                _errors |= eBadEdge_NonMatchingGeometry;
            // The rank also advances after a failed read, which keeps the later points paired with
            // their own counterparts.
            ++rank;
        }
    }

    void CheckSurfaceVertexLine(const KEPIPolySurfaceVertexLine& line)
    {
        const KEPIPolySurface* surface = line.GetSurface();
        const auto vertices = KEPPolyVerticesOf(line);
        KEPRef<KEPIPolySurfaceVertexPositionConstLayer> positions;
        if (!surface || KEPFailed(surface->GetVertexPositionLayer(positions.Out())) || !vertices ||
            !line.IsLyingOn(*surface))
            _hasFailed = true;
        // Without a surface the layer stays null and there is nothing to compare. When only
        // IsLyingOn() says no, the points are compared all the same, so the codes come on top of
        // the failure.
        if (!positions)
            return;

        for (const int vertex : KEPEach(vertices)) {
            const int surfaceVertex = line.GetSurfaceVertex(vertex);
            KEPMathPoint onLine, onSurface;
            // A surface vertex of 0 skips both reads and falls through to the mismatch below.
            if (surfaceVertex != 0 && (KEPFailed(line.GetVertexPosition(vertex, onLine)) ||
                                       KEPFailed(positions->Get(surfaceVertex, onSurface))))
                _errors |= eBadEdge_NoVertexPosition;
            else if (surfaceVertex == 0 || onLine != onSurface)
                _errors |= eBadEdge_NonMatchingSurfaceVertexLine;
        }
    }

    void CheckEnd(const KEPPolyVertex* vertex, const KEPMathPoint& expected)
    {
        if (!vertex)
            return;
        // A vertex is walked once, however many edges end there.
        const auto [place, isNew] = _places.FindOrInsert(vertex, {});
        if (isNew)
            place = Locate(*vertex);
        // The codes are kept with the vertex, so two points that disagree there are reported for
        // each checked edge that ends at it.
        _errors |= place.errors;
        if (place.position && *place.position != expected)
            _errors |= eBadEdge_NonMatchingGeometry;
    }

    // The first readable point gives the position, and the others are compared with that one, not
    // with each other.
    static Place Locate(const KEPPolyVertex& vertex)
    {
        Place place;
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(vertex))) {
            if (!dart->GetPoint())
                continue;
            if (KEPMathPoint position; KEPFailed(dart->GetPoint()->GetPosition(position)))
                place.errors |= eBadEdge_NoVertexPosition;
            else if (!place.position)
                place.position = position;
            else if (position != *place.position)
                place.errors |= eBadEdge_NonMatchingGeometry;
        }
        return place;
    }

    // Keyed by address and never refreshed, so the body must not change while an inspector is in
    // use.
    KEPHashMap<const KEPPolyVertex*, Place> _places;
    std::vector<KEPMathPoint> _reference;
    int _errors = eNoError;
    bool _hasFailed = false;
};

} // namespace

KEPStatus KEPPolyEdgeCurveChecker::Check(const KEPPolyBody& body) const
{
    KEPStatus result = S_OK;
    EdgeInspector inspector;
    for (KEPPolyEdge* edge : body.GetEdges()) {
        const KEPStatus status = inspector.CheckEdge(*edge);
        // A failed edge is logged too, with the codes it has, and the loop goes on to the
        // remaining edges.
        if (status != S_OK)
            KEPPolyLogFinding(body, edge, inspector.GetErrors());
        result = KEPCombine(result, status);
    }
    return result;
}

KEPStatus KEPPolyEdgeCurveChecker::Check(const KEPPolyEdge& edge) const
{
    return EdgeInspector().CheckEdge(edge);
}
