#pragma once

#include "gorvik/body/cells/KEPPolyCell.h"

/// The observer through which a vertex follows those of its points that lie on no edge's curve and no face's surface.
class KEP_EXPORT KEPPolyVertexPoint final : public KEPIPolyPointObserver {
public:
    explicit KEPPolyVertexPoint(KEPPolyVertex& vertex) : _vertex(vertex) {}
    KEPStatus ReactToPointMoved(const KEPIPolyPoint& point, const KEPMathPoint& position) override;

private:
    KEPPolyVertex& _vertex;
};

/// A cell of dimension 0, whose points all stay at one position. Its orbits, along alpha1 and alpha2, are its fans.
class KEP_EXPORT KEPPolyVertex final : public KEPPolyCell {
public:
    static KEPPolyVertex* Cast(KEPPolyCell* cell) { return cell ? cell->CastToVertex() : nullptr; }
    static const KEPPolyVertex* Cast(const KEPPolyCell* cell) { return cell ? cell->CastToVertex() : nullptr; }

    bool IsManifold() const { return !HasMultipleOrbits(); }
    unsigned int GetNbPseudoManifoldVertices() const { return GetNbOrbits(); }
    /// The dart takes the vertex and represents a new fan; E_FAIL when it has another vertex.
    KEPStatus AddPseudoManifoldVertex(KEPPolyDart& dart);
    KEPStatus RemovePseudoManifoldVertex(KEPPolyDart& dart) { return RemoveDart(dart); }

    /// Moves the vertex's other points there.
    KEPStatus ReactToPointMoved(const KEPIPolyPoint& point, const KEPMathPoint& position);

private:
    friend class KEPPolyBody;

    explicit KEPPolyVertex(unsigned int tag) : KEPPolyCell(eVertex, tag) {}

    KEPPolyVertexPoint& GetVertexPoint() { return _observer; }
    /// Both leave curve vertices and surface vertices alone: the edges and the faces follow those.
    void StartObserving(KEPIPolyPoint& point);
    void StopObserving(KEPIPolyPoint& point);

    KEPPolyVertexPoint _observer{*this};
};

using KEPListPtrKEPPolyVertex = KEPListPtr<KEPPolyVertex>;
