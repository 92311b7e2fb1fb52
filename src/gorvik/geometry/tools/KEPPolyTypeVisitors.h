/*
 * Gives a number for the concrete class of a mesh, curve or point, so that callers can switch on
 * it instead of trying casts. The static Type returns the enumerator itself, while GetType writes
 * it through its second argument. GetViewedMesh casts statically on what Type answers, so eSubMesh
 * and eProxyMesh must stand only for KEPPolySubMesh, KEPPolyProxyMesh and their subclasses.
 */
#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

// The concrete class of an object as a small number; a subclass has its parent's. GetType answers the visit's status.

class KEP_EXPORT KEPPolyMeshTypeVisitor {
public:
    enum MeshType : int {
        eUnknown = -1,
        eMeshImpl = 0,
        eCompactMesh = 1,
        eSubMesh = 2,
        eProxyMesh = 3,
        eCompactMeshConst = 4,
        eEditableMesh = 5
    };

    static MeshType Type(const KEPIPolySurface& surface);
    // Unsigned here, unlike for curves and points: eUnknown, -1, converts to the greatest unsigned
    // int.
    KEPStatus GetType(const KEPIPolySurface& surface, unsigned int& type) const;
};

class KEP_EXPORT KEPPolyCurveTypeVisitor {
public:
    enum CurveType : int {
        eUnknown = -1,
        eLine = 0,
        eLineConst = 1,
        eMeshCurve = 2,
        eMeshCurveConst = 3,
        eSurfaceVertexLine = 4,
        eCompactSurfaceVertexLine = 5,
        eCompactSurfaceVertexLineConst = 6,
        eEditableCurve = 7,
        eEditableSurfaceVertexLine = 8
    };

    static CurveType Type(const KEPIPolyCurve& curve);
    KEPStatus GetType(const KEPIPolyCurve& curve, CurveType& type) const;
};

class KEP_EXPORT KEPPolyPointTypeVisitor {
public:
    enum PointType : int {
        eUnknown = -1,
        ePoint = 0,
        eCurvePoint = 2,
        eMeshPoint = 4,
        eCurveVertex = 6,
        eSurfaceVertex = 8
    };

    static PointType Type(const KEPIPolyPoint& point);
    KEPStatus GetType(const KEPIPolyPoint& point, PointType& type) const;
};
