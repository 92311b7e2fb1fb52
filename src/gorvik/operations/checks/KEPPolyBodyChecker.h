#pragma once

#include "gorvik/body/attributes/KEPPolyBodyCheckerObserver.h"

/// Decides whether a body is valid. Each check answers S_OK when it finds nothing, S_FALSE for a finding and E_FAIL for
/// a body too broken to judge. Findings are added to the body's diagnosis, when it has one; no check clears it.
/// A check looks at each surface once, however many faces lie on it, and gives what it found to each of them in turn.
class KEP_EXPORT KEPPolyBodyChecker {
public:
    /// Makes Check look at the surfaces too, and fail on any finding there.
    KEPStatus DoCheckMeshOrientationConsistency(bool check);

    /// The checker holds a reference on its observers. Null and repeated ones are ignored.
    void RegisterObserver(KEPPolyBodyCheckerObserver* observer) { _observers.Register(observer); }
    void UnregisterObserver(KEPPolyBodyCheckerObserver* observer) { _observers.Unregister(observer); }

    /// Runs every check, up to the first that fails.
    KEPStatus FullCheck(const KEPPolyBody& body) const;
    /// Looks at how the edges are tied in, and at no geometry unless asked to.
    KEPStatus Check(const KEPPolyBody& body) const;

    /// The loops of a face pass along no edge twice.
    KEPStatus CheckFaceEdgeIterator(const KEPPolyBody& body) const;
    /// The walk round a vertex meets edges only.
    KEPStatus CheckVertexEdgeIterator(const KEPPolyBody& body) const;
    /// Every side of the edge has a curve, and either all of them lie on faces or there is only one.
    KEPStatus CheckEdgeIterators(const KEPPolyEdge& edge) const;
    KEPStatus CheckEdges(const KEPPolyBody& body) const;

    /// The next three checks.
    KEPStatus CheckSurfaces(const KEPPolyBody& body) const;
    /// No vertex of a surface is claimed twice by the boundary of a face.
    KEPStatus CheckSurfaceVertexCellLayers(const KEPPolyBody& body) const;
    KEPStatus CheckSurfaceOrientations(const KEPPolyBody& body) const;
    /// Defects within a mesh go to the diagnosis and to the first observer, but leave the body valid.
    /// S_FALSE means that a mesh could not be read.
    KEPStatus CheckSurfaceMeshes(const KEPPolyBody& body) const;

    /// The sides of a face are lines through vertices that its surface has.
    KEPStatus CheckSurfaceVertexLines(const KEPPolyBody& body) const;
    /// The boxes that meshes and curves give hold their vertices.
    KEPStatus CheckBoundingBoxes(const KEPPolyBody& body) const;

private:
    bool _checksSurfaces = false;
    KEPPolyObserverChain<KEPPolyBodyCheckerObserver> _observers;
};
