#pragma once

#include "gorvik/body/cells/KEPPolyCell.h"

/// The observer through which an edge follows those of its curves that no face follows for it.
class KEP_EXPORT KEPPolyEdgeCurve final : public KEPIPolyCurveObserver {
public:
    explicit KEPPolyEdgeCurve(KEPPolyEdge& edge) : _edge(edge) {}
    KEPStatus ReactToCurveVertexMoved(const KEPIPolyCurve& curve, int vertex, const KEPMathPoint& position) override;

private:
    KEPPolyEdge& _edge;
};

/// A cell of dimension 1. Each of its sides is a pair of darts along a curve, on one face or on none. An orbit holds
/// one side, or two sewn by alpha2, and is represented by a dart at the start vertex.
class KEP_EXPORT KEPPolyEdge final : public KEPPolyCell {
public:
    KEPPolyEdge() : KEPPolyEdge(0) {}

    static KEPPolyEdge* Cast(KEPPolyCell* cell) { return cell ? cell->CastToEdge() : nullptr; }
    static const KEPPolyEdge* Cast(const KEPPolyCell* cell) { return cell ? cell->CastToEdge() : nullptr; }

    /// Null for an edge without darts.
    KEPPolyVertex* GetStartVertex() const
    {
        const KEPPolyDart* first = GetVeryFirstDart();
        return first ? first->GetVertex() : nullptr;
    }
    KEPPolyVertex* GetEndVertex() const
    {
        const KEPPolyDart* first = GetVeryFirstDart();
        return first ? first->GetAlpha0()->GetVertex() : nullptr;
    }
    /// The first and the last vertex of the first dart's curve; 0 when there is none.
    int GetStartPoint() const;
    int GetEndPoint() const;

    bool HasIncidentFaces() const;
    bool IsFree() const { return !HasIncidentFaces(); }

    bool IsManifold() const { return !HasMultipleOrbits(); }
    unsigned int GetNbManifoldEdges() const { return GetNbOrbits(); }
    /// The dart takes the edge and represents a new orbit; E_FAIL when it has another edge.
    KEPStatus AddManifoldEdge(KEPPolyDart& dart);
    KEPStatus RemoveManifoldEdge(KEPPolyDart& dart) { return RemoveDart(dart); }

    KEPPolyEdgeCurve& GetEdgeCurve() { return _observer; }
    /// When the curve vertex is an end, moves the other points of the body vertex there.
    KEPStatus ReactToCurveVertexMoved(const KEPIPolyCurve& curve, int vertex, const KEPMathPoint& position);

private:
    friend class KEPPolyBody;

    explicit KEPPolyEdge(unsigned int tag) : KEPPolyCell(eEdge, tag) {}

    /// As AddManifoldEdge, with the new orbit after the others.
    KEPStatus AppendManifoldEdge(KEPPolyDart& dart);

    /// A line is not observed: it stops following its surface, whose edits reach it through the face.
    void StartObserving(KEPIPolyCurve& curve);
    void StopObserving(KEPIPolyCurve& curve);

    KEPPolyEdgeCurve _observer{*this};
};

using KEPListPtrKEPPolyEdge = KEPListPtr<KEPPolyEdge>;
