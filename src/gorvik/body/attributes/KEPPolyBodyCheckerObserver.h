#pragma once

#include "gorvik/platform/base/KEPPolyObserver.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

class KEPPolyEdge;

/// Hears of the findings of the body checker that have more to them than an error code. The answers are not used.
class KEP_EXPORT KEPPolyBodyCheckerObserver : public KEPPolyObserver<KEPPolyBodyCheckerObserver> {
public:
    /// One surface vertex of a face is claimed by an edge, at that index along it, and by a vertex.
    virtual KEPStatus ReactToVertexOnEdge(const KEPPolyCell* edge, int indexOnEdge, const KEPPolyCell* vertex) = 0;
    /// These two are for the checkers of other libraries.
    virtual KEPStatus ReactToVertexOnVertex(const KEPPolyCell* /*vertex*/, const KEPPolyCell* /*other*/)
    {
        return S_OK;
    }
    virtual KEPStatus ReactToEdgeOnEdge(const KEPPolyCell* /*edge*/, const KEPPolyCell* /*other*/) { return S_OK; }
    /// A line of the edge names a vertex that its face's surface does not have.
    virtual KEPStatus ReactToInvalidSurfaceVertex(KEPPolyEdge* edge, KEPIPolyCurve* curve, int surfaceVertex) = 0;
    /// The edge passes through one surface vertex twice, the second time at that index.
    virtual KEPStatus ReactToSelfIntersectingEdge(const KEPPolyCell* edge, int index) = 0;

    // Findings in the mesh of a face. Only the first observer of a chain hears of them.

    virtual KEPStatus ReactToNonManifoldBar(KEPPolyFace* face, const KEPIPolyMesh& mesh, int vertex1, int vertex2) = 0;
    virtual KEPStatus ReactToBadTriangle(KEPPolyFace* face, const KEPIPolyMesh& mesh, int triangle) = 0;
    virtual KEPStatus ReactToUnreferencedVertex(KEPPolyFace* face, const KEPIPolyMesh& mesh, int vertex) = 0;
    virtual KEPStatus ReactToDuplicateTriangle(KEPPolyFace* face, const KEPIPolyMesh& mesh, int triangle,
                                               int otherTriangle) = 0;
};
