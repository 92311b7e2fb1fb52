#pragma once

#include "gorvik/platform/interfaces/KEPIPolyIterators.h"
#include "gorvik/platform/interfaces/KEPPolyMeshPointDef.h"

class KEP_EXPORT KEPIPolyCurveVertexTangentConstLayer : public KEPPolyRefCounted {
public:
    virtual KEPStatus Get(int vertex, KEPMathVector& tangent) const = 0;
};

class KEP_EXPORT KEPIPolyCurveVertexTangentLayer : public KEPIPolyCurveVertexTangentConstLayer {
public:
    virtual KEPStatus Set(int vertex, const KEPMathVector& tangent) = 0;
};

/// The parameter of each vertex on the exact curve.
class KEP_EXPORT KEPIPolyCurveVertexWConstLayer : public KEPPolyRefCounted {
public:
    virtual KEPStatus Get(int vertex, double& w) const = 0;
};

class KEP_EXPORT KEPIPolyCurveVertexWLayer : public KEPIPolyCurveVertexWConstLayer {
public:
    virtual KEPStatus Set(int vertex, double w) = 0;
};

/// Hears of the edits of a curve. Each class of curve says which of them it tells.
class KEP_EXPORT KEPIPolyCurveObserver : public KEPPolyRefCounted {
public:
    virtual KEPStatus ReactToAppendVertex(const KEPIPolyCurve& /*curve*/, int /*vertex*/) { return S_OK; }
    virtual KEPStatus ReactToCurveVertexMoved(const KEPIPolyCurve& curve, int vertex, const KEPMathPoint& position) = 0;
    virtual KEPStatus ReactToSplitBar(KEPIPolyCurve& /*curve*/, int /*first*/, int /*second*/, int /*newVertex*/)
    {
        return S_OK;
    }
    virtual KEPStatus PrepareToMergeVertices(KEPIPolyCurve& /*curve*/, int /*kept*/, int /*removed*/) { return S_OK; }
    virtual KEPStatus ReactToClose(const KEPIPolyCurve& /*curve*/) { return S_OK; }
    virtual KEPStatus ReactToOpen(const KEPIPolyCurve& /*curve*/) { return S_OK; }
};

/// A polyline, which runs from its start vertex through GetNextVertex to its end vertex; 0 means no vertex.
/// By default a curve has no optional layer and no support, and refuses edits and observers with S_FALSE.
class KEP_EXPORT KEPIPolyCurve : public KEPIPolyObject {
public:
    KEPIPolyCurve* CastToPolyCurve() override { return this; }
    const KEPIPolyCurve* CastToPolyCurve() const override { return this; }
    virtual KEPIPolySurfaceVertexLine* CastToSurfaceVertexLine() { return nullptr; }
    virtual const KEPIPolySurfaceVertexLine* CastToSurfaceVertexLine() const { return nullptr; }
    virtual KEPIPolyMeshCurve* CastToMeshCurve() { return nullptr; }
    virtual const KEPIPolyMeshCurve* CastToMeshCurve() const { return nullptr; }
    virtual bool IsLyingOn(const KEPIPolySurface& /*surface*/) const { return false; }

    virtual KEPStatus AppendVertex(const KEPMathPoint& /*position*/, int& vertex)
    {
        return KEPRefuseAddition(vertex, S_FALSE);
    }
    virtual KEPStatus AppendVertex(int& vertex) { return KEPRefuseAddition(vertex, S_FALSE); }

    virtual int GetNbVertices() const = 0;
    virtual int GetStartVertex() const = 0;
    virtual int GetEndVertex() const = 0;
    virtual int GetNextVertex(int vertex) const = 0;
    virtual int GetPrevVertex(int vertex) const = 0;
    virtual KEPStatus GetVertexIterator(KEPIPolyCurveVertexIterator*& iterator) const = 0;

    virtual KEPStatus GetVertexPositionLayer(KEPIPolyCurveVertexPositionLayer*& layer)
    {
        return KEPHandOutNothing(layer);
    }
    virtual KEPStatus GetVertexPositionLayer(KEPIPolyCurveVertexPositionConstLayer*& layer) const = 0;
    virtual KEPStatus GetVertexTangentLayer(KEPIPolyCurveVertexTangentLayer*& layer)
    {
        return KEPHandOutNothing(layer);
    }
    virtual KEPStatus GetVertexTangentLayer(KEPIPolyCurveVertexTangentConstLayer*& layer) const
    {
        return KEPHandOutNothing(layer);
    }
    virtual KEPStatus GetVertexWLayer(KEPIPolyCurveVertexWLayer*& layer) { return KEPHandOutNothing(layer); }
    virtual KEPStatus GetVertexWLayer(KEPIPolyCurveVertexWConstLayer*& layer) const { return KEPHandOutNothing(layer); }

    virtual KEPStatus GetSupport(KEPIPolySupport*& support) const { return KEPHandOutNothing(support); }
    virtual KEPStatus SetSupport(KEPIPolySupport* /*support*/) { return S_FALSE; }

    /// Both take two vertices that follow each other, in either order.
    virtual KEPStatus SplitBar(int /*first*/, int /*second*/, int& newVertex)
    {
        return KEPRefuseAddition(newVertex, S_FALSE);
    }
    virtual KEPStatus MergeVertices(int /*kept*/, int /*removed*/) { return S_FALSE; }

    virtual bool IsClosed() const = 0;
    virtual KEPStatus Close() { return S_FALSE; }
    virtual KEPStatus Open() { return S_FALSE; }

    virtual KEPStatus RegisterObserver(KEPIPolyCurveObserver& /*observer*/) { return S_FALSE; }
    virtual KEPStatus UnregisterObserver(KEPIPolyCurveObserver& /*observer*/) { return S_FALSE; }

    /// Calls the visitor's VisitConcrete for this class; by default its VisitDefault for the nearest interface.
    virtual KEPStatus Accept(KEPIPolyCurve& curve, KEPPolyCurveVisitor& visitor);
    virtual KEPStatus Accept(const KEPIPolyCurve& curve, KEPPolyCurveConstVisitor& visitor) const;

    /// Tools are shared and never released. They may be null.
    virtual const KEPIPolyCurveConstTools* GetConstTools() const { return nullptr; }
    virtual const KEPIPolyCurveTools* GetTools() { return nullptr; }

    virtual KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const = 0;
    /// A read-only curve answers E_FAIL.
    virtual KEPStatus SetVertexPosition(int /*vertex*/, const KEPMathPoint& /*position*/) { return E_FAIL; }
};

/// A curve whose vertices are places on a mesh.
class KEP_EXPORT KEPIPolyMeshCurve : public KEPIPolyCurve {
public:
    KEPIPolyMeshCurve* CastToMeshCurve() override { return this; }
    const KEPIPolyMeshCurve* CastToMeshCurve() const override { return this; }
    bool IsLyingOn(const KEPIPolySurface& surface) const override;

    virtual const KEPIPolyMesh* GetMesh() const = 0;
    virtual KEPStatus GetMeshPoint(int vertex, KEPPolyMeshPointDef& definition) const = 0;
};

/// A curve whose vertices are vertices of a surface.
class KEP_EXPORT KEPIPolySurfaceVertexLine : public KEPIPolyCurve {
public:
    KEPIPolySurfaceVertexLine* CastToSurfaceVertexLine() override { return this; }
    const KEPIPolySurfaceVertexLine* CastToSurfaceVertexLine() const override { return this; }
    bool IsLyingOn(const KEPIPolySurface& surface) const override { return GetSurface() == &surface; }

    virtual const KEPIPolySurface* GetSurface() const = 0;
    virtual KEPIPolySurface* GetSurface() = 0;
    virtual KEPStatus AppendSurfaceVertex(int /*surfaceVertex*/, int& vertex)
    {
        return KEPRefuseAddition(vertex, S_FALSE);
    }
    /// Before 0 means at the end.
    virtual KEPStatus InsertSurfaceVertex(int /*surfaceVertex*/, int /*before*/, int& vertex)
    {
        return KEPRefuseAddition(vertex, S_FALSE);
    }
    /// 0 for what is not a vertex of the line.
    virtual int GetSurfaceVertex(int vertex) const = 0;
    /// The two vertices of the line, next to each other, that stand on the two surface vertices.
    virtual KEPStatus FindBar(int surfaceVertexA, int surfaceVertexB, int& vertexA, int& vertexB) const = 0;
    /// These two edit the line alone, after its surface was edited.
    virtual KEPStatus SplitBarWithSurfaceVertex(int /*first*/, int /*second*/, int /*surfaceVertex*/, int& newVertex)
    {
        return KEPRefuseAddition(newVertex, S_FALSE);
    }
    virtual KEPStatus MergeVerticesSVL(int /*kept*/, int /*removed*/) { return S_FALSE; }
};

/// The base of read-only curves: every edit keeps its refusing default.
class KEP_EXPORT KEPPolyCurveBaseConst : public KEPIPolyCurve {
public:
    bool IsEditable() const override { return false; }
};

/// The base of surface vertex lines that can be edited.
class KEP_EXPORT KEPPolySurfaceVertexLineBase : public KEPIPolySurfaceVertexLine {
public:
    bool IsEditable() const override { return true; }

    using KEPIPolySurfaceVertexLine::AppendVertex;
    /// Appends a vertex and moves it to the position.
    KEPStatus AppendVertex(const KEPMathPoint& position, int& vertex) override;
};

using KEPListPtrKEPIPolyCurve = KEPListPtr<KEPIPolyCurve>;
using KEPListPtrKEPIPolyCurveObserver = KEPListPtr<KEPIPolyCurveObserver>;
