#pragma once

#include "gorvik/geometry/curves/KEPPolySurfaceVertexLineSurfaceObserver.h"
#include "gorvik/geometry/curves/overlay/KEPPolyCurveOverlay.h"

#include <optional>

/// An editable copy of a surface vertex line, under the parent's vertex ids, on a surface that may be another one,
/// typically an overlay of the parent's. The line and its surface follow each other's splits and merges.
///
/// It has the parent's tangents but no W values and no support, and cannot be opened or closed. Edits answer S_FALSE
/// for vertices that are unknown or make no bar; the bar that closes the line does not count as one.
class KEP_EXPORT KEPPolyEditableSurfaceVertexLine final
    : public KEPPolyCurveOverlay<KEPPolyEditableSurfaceVertexLine, KEPPolySurfaceVertexLineBase, int> {
public:
    /// An overlay for the caller to release, which holds the surface and the parent.
    static KEPPolyEditableSurfaceVertexLine* New(KEPIPolySurface& surface, const KEPIPolySurfaceVertexLine& parent,
                                                 bool noObserver = false);
    /// Rebuilds an open overlay from the sequence of its vertices, described as for KEPPolyEditableCurve, and the
    /// surface vertex of each. Null when an id is repeated or matches no label.
    static KEPPolyEditableSurfaceVertexLine* New(KEPIPolySurface& surface, const KEPIPolySurfaceVertexLine& parent,
                                                 const int* labels, const int* ids, const int* surfaceVertices,
                                                 unsigned int count, int base, bool noObserver);

    const KEPIPolySurfaceVertexLine* GetParentSurfaceVertexLine() const { return _parent.Get(); }
    const KEPIPolySurface* GetSurface() const override { return _surface.Get(); }
    KEPIPolySurface* GetSurface() override { return _surface.Get(); }
    int GetSurfaceVertex(int vertex) const override;
    /// Also true for a line of fewer than two vertices.
    bool IsClosed() const override { return _nodes.closed || _nodes.Size() < 2; }
    KEPStatus FindBar(int surfaceVertexA, int surfaceVertexB, int& vertexA, int& vertexB) const override;

    /// A closed line refuses appends with S_FALSE.
    using KEPPolySurfaceVertexLineBase::AppendVertex;
    KEPStatus AppendVertex(int& vertex) override;
    KEPStatus AppendSurfaceVertex(int surfaceVertex, int& vertex) override;
    KEPStatus InsertSurfaceVertex(int surfaceVertex, int before, int& vertex) override;
    /// Splits the surface's bar too or, when the surface has no such bar, adds a vertex to the surface.
    KEPStatus SplitBar(int first, int second, int& newVertex) override;
    KEPStatus SplitBarWithSurfaceVertex(int first, int second, int surfaceVertex, int& newVertex) override;
    /// The line loses the vertex only when the surface merges. The id of a new vertex will be used again.
    KEPStatus MergeVertices(int kept, int removed) override;
    KEPStatus MergeVerticesSVL(int kept, int removed) override;

    /// These four answer S_FALSE when the surface has no writable positions.
    KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const override;
    KEPStatus SetVertexPosition(int vertex, const KEPMathPoint& position) override;
    KEPStatus GetVertexPositionLayer(KEPIPolyCurveVertexPositionLayer*& layer) override;
    KEPStatus GetVertexPositionLayer(KEPIPolyCurveVertexPositionConstLayer*& layer) const override;
    /// Reading a new vertex that was given no tangent answers S_FALSE.
    KEPStatus GetVertexTangentLayer(KEPIPolyCurveVertexTangentLayer*& layer) override;
    KEPStatus GetVertexTangentLayer(KEPIPolyCurveVertexTangentConstLayer*& layer) const override;

    /// Curve observers belong to the observer that follows the surface: they go with it, and without it both
    /// answer S_FALSE.
    KEPStatus RegisterObserver(KEPIPolyCurveObserver& observer) override;
    KEPStatus UnregisterObserver(KEPIPolyCurveObserver& observer) override;
    /// The calls do not nest.
    void DisableSurfaceObserver();
    void EnableSurfaceObserver();

private:
    KEPPolyEditableSurfaceVertexLine(KEPIPolySurface& surface, const KEPIPolySurfaceVertexLine& parent);
    ~KEPPolyEditableSurfaceVertexLine() override;

    void InheritTangents();
    KEPStatus ReadTangent(int vertex, KEPMathVector& tangent) const;
    KEPStatus AddNewVertex(int before, int surfaceVertex, int& vertex);
    bool PrepareToMerge(int kept, int removed);
    void RemoveVertex(int vertex);
    template <class Work>
    KEPStatus WithoutFollowing(Work work);
    template <class Edit>
    KEPStatus DriveSurface(Edit edit);

    KEPRef<KEPIPolySurface> _surface;
    KEPRef<const KEPIPolySurfaceVertexLine> _parent;
    KEPRef<KEPIPolySurfaceVertexPositionLayer> _positions;
    std::optional<KEPHashMap<int, KEPMathVector>> _tangents;
    KEPRef<KEPPolySurfaceVertexLineSurfaceObserver> _surfaceObserver;
    /// The ids of the removed vertices, the last to be used first; 0 for an inherited one, which is never used again.
    std::vector<int> _freeVertices;
    /// Set while the surface carries out an edit that the line asked for, which a body face echoes into the line.
    bool _isBusy = false;
    /// The vertex that such an echo of a split has put into the line.
    int _pendingVertex = 0;
};
