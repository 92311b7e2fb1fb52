#pragma once

#include "gorvik/platform/interfaces/KEPPolyMeshPointDef.h"

/// Hears that a point has moved; a failed status refuses nothing, the point has moved already.
class KEP_EXPORT KEPIPolyPointObserver : public KEPPolyRefCounted {
public:
    virtual KEPStatus ReactToPointMoved(const KEPIPolyPoint& point, const KEPMathPoint& position) = 0;
};

/// A position, free or tied to a curve or a surface. By default it cannot be moved (S_FALSE) and has no support.
class KEP_EXPORT KEPIPolyPoint : public KEPIPolyObject {
public:
    KEPIPolyPoint* CastToPolyPoint() override { return this; }
    const KEPIPolyPoint* CastToPolyPoint() const override { return this; }
    virtual const KEPIPolyCurveVertex* CastToCurveVertex() const { return nullptr; }
    virtual KEPIPolyCurveVertex* CastToCurveVertex() { return nullptr; }
    virtual const KEPIPolySurfaceVertex* CastToSurfaceVertex() const { return nullptr; }
    virtual KEPIPolySurfaceVertex* CastToSurfaceVertex() { return nullptr; }
    virtual const KEPIPolyCurvePoint* CastToCurvePoint() const { return nullptr; }
    virtual KEPIPolyCurvePoint* CastToCurvePoint() { return nullptr; }
    virtual const KEPIPolyMeshPoint* CastToMeshPoint() const { return nullptr; }
    virtual KEPIPolyMeshPoint* CastToMeshPoint() { return nullptr; }

    virtual bool IsLyingOn(const KEPIPolySurface& /*surface*/) const { return false; }
    virtual bool IsLyingOn(const KEPIPolyCurve& /*curve*/) const { return false; }
    /// The curve that starts, or ends, at this point; else null.
    virtual const KEPIPolyCurve* IsStartVertex() const { return nullptr; }
    virtual KEPIPolyCurve* IsStartVertex() { return nullptr; }
    virtual const KEPIPolyCurve* IsEndVertex() const { return nullptr; }
    virtual KEPIPolyCurve* IsEndVertex() { return nullptr; }

    virtual KEPStatus GetPosition(KEPMathPoint& position) const = 0;
    virtual KEPStatus SetPosition(const KEPMathPoint& /*position*/) { return S_FALSE; }
    virtual KEPStatus GetSupport(KEPIPolySupport*& support) const { return KEPHandOutNothing(support); }
    virtual KEPStatus SetSupport(KEPIPolySupport* /*support*/) { return S_FALSE; }

    virtual KEPStatus RegisterObserver(KEPIPolyPointObserver& /*observer*/) { return S_FALSE; }
    virtual KEPStatus UnregisterObserver(KEPIPolyPointObserver& /*observer*/) { return S_FALSE; }

    /// Calls the visitor's VisitConcrete for this class; by default its VisitDefault.
    virtual KEPStatus Accept(KEPIPolyPoint& point, KEPPolyPointVisitor& visitor);
    virtual KEPStatus Accept(const KEPIPolyPoint& point, KEPPolyPointConstVisitor& visitor) const;

    /// Tools are shared and never released. They may be null.
    virtual const KEPIPolyPointConstTools* GetConstTools() const { return nullptr; }
    virtual const KEPIPolyPointTools* GetTools() { return nullptr; }
};

/// A place on a mesh.
class KEP_EXPORT KEPIPolyMeshPoint : public KEPIPolyPoint {
public:
    const KEPIPolyMeshPoint* CastToMeshPoint() const override { return this; }
    KEPIPolyMeshPoint* CastToMeshPoint() override { return this; }

    virtual const KEPIPolyMesh* GetMesh() const = 0;
    virtual KEPStatus GetMeshPoint(KEPPolyMeshPointDef& definition) const = 0;
};

/// A place on a bar of a curve, whose ends are numbered 0 and 1.
class KEP_EXPORT KEPIPolyCurvePoint : public KEPIPolyPoint {
public:
    const KEPIPolyCurvePoint* CastToCurvePoint() const override { return this; }
    KEPIPolyCurvePoint* CastToCurvePoint() override { return this; }

    virtual const KEPIPolyCurve* GetCurve() const = 0;
    virtual int GetVertex(unsigned int end) const = 0;
    virtual double GetBarycentricCoordinate(unsigned int end) const = 0;
};

/// A vertex of a curve.
class KEP_EXPORT KEPIPolyCurveVertex : public KEPIPolyPoint {
public:
    static KEPIPolyCurveVertex* Cast(KEPIPolyPoint* point) { return point ? point->CastToCurveVertex() : nullptr; }
    static const KEPIPolyCurveVertex* Cast(const KEPIPolyPoint* point)
    {
        return point ? point->CastToCurveVertex() : nullptr;
    }

    const KEPIPolyCurveVertex* CastToCurveVertex() const override { return this; }
    KEPIPolyCurveVertex* CastToCurveVertex() override { return this; }

    virtual const KEPIPolyCurve* GetCurve() const = 0;
    virtual KEPIPolyCurve* GetCurve() = 0;
    virtual int GetCurveVertexIndex() const = 0;
};

/// A vertex of a surface.
class KEP_EXPORT KEPIPolySurfaceVertex : public KEPIPolyPoint {
public:
    static KEPIPolySurfaceVertex* Cast(KEPIPolyPoint* point) { return point ? point->CastToSurfaceVertex() : nullptr; }
    static const KEPIPolySurfaceVertex* Cast(const KEPIPolyPoint* point)
    {
        return point ? point->CastToSurfaceVertex() : nullptr;
    }

    const KEPIPolySurfaceVertex* CastToSurfaceVertex() const override { return this; }
    KEPIPolySurfaceVertex* CastToSurfaceVertex() override { return this; }

    virtual const KEPIPolySurface* GetSurface() const = 0;
    virtual KEPIPolySurface* GetSurface() = 0;
    virtual int GetSurfaceVertexIndex() const = 0;
};
