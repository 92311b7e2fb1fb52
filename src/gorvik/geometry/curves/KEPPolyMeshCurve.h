#pragma once

#include "gorvik/geometry/curves/parts/KEPPolyStoredCurve.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

/// What a mesh curve and its read-only twin share: places on a mesh, which they keep alive and whose moves they follow.
template <class Concrete>
class KEP_EXPORT KEPPolyMeshCurveBase
    : public KEPPolyStoredCurve<Concrete, KEPIPolyMeshCurve, KEPPolyLinkedSequence<KEPPolyMeshPointDef>> {
public:
    /// E_FAIL for a vertex that has no definition yet, and when the mesh has no positions.
    KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const override
    {
        if (!_positions)
            _mesh->GetVertexPositionLayer(_positions.Out());
        if (!_positions || !this->_vertices.Contains(vertex))
            return E_FAIL;
        return KEPPolyComputePosition(*_positions, this->_vertices[vertex], position);
    }

    const KEPIPolyMesh* GetMesh() const override { return _mesh.Get(); }

    KEPStatus GetMeshPoint(int vertex, KEPPolyMeshPointDef& definition) const override
    {
        return this->_vertices.Get(vertex, definition);
    }

protected:
    using Sequence = KEPPolyLinkedSequence<KEPPolyMeshPointDef>;

    explicit KEPPolyMeshCurveBase(const KEPIPolyMesh& mesh) : _mesh(KEPShare(&mesh)) {}

private:
    KEPRef<const KEPIPolyMesh> _mesh;
    mutable KEPRef<KEPIPolySurfaceVertexPositionConstLayer> _positions;
};

/// A polyline on a mesh. It has no W values and no support, and tells its one observer nothing.
class KEP_EXPORT KEPPolyMeshCurve final : public KEPPolyMeshCurveBase<KEPPolyMeshCurve> {
public:
    /// The first flag has no effect.
    static KEPPolyMeshCurve* New(const KEPIPolyMesh& mesh, bool withW = false, bool withTangents = false);

    bool IsEditable() const override { return true; }

    using KEPIPolyCurve::AppendVertex;
    /// A vertex from AppendVertex or SplitBar has no position until UpdateMeshPoint defines it.
    KEPStatus AppendVertex(int& vertex) override { return _vertices.Append({}, vertex); }
    /// Answers S_FALSE even when it splits: the new vertex is 0 when it does not.
    KEPStatus SplitBar(int first, int second, int& newVertex) override;
    KEPStatus MergeVertices(int kept, int removed) override { return _vertices.Merge(kept, removed); }

    KEPStatus RegisterObserver(KEPIPolyCurveObserver& observer) override { return _observer.Register(observer); }
    KEPStatus UnregisterObserver(KEPIPolyCurveObserver& observer) override { return _observer.Unregister(observer); }

    KEPStatus SetVertexPosition(int, const KEPMathPoint&) override { return S_FALSE; }

    KEPStatus AppendMeshPoint(const KEPPolyMeshPointDef& definition, int& vertex);
    KEPStatus UpdateMeshPoint(int vertex, const KEPPolyMeshPointDef& definition);

private:
    friend class KEPPolyMeshCurveConst;

    KEPPolyMeshCurve(const KEPIPolyMesh& mesh, bool withTangents);
    ~KEPPolyMeshCurve() override = default;

    KEPPolySoleObserver<KEPIPolyCurveObserver> _observer;
};

/// A read-only polyline on a read-only mesh, filled once through a builder.
class KEP_EXPORT KEPPolyMeshCurveConst final : public KEPPolyMeshCurveBase<KEPPolyMeshCurveConst> {
public:
    /// Null when the mesh is editable.
    static KEPPolyMeshCurveConst* New(const KEPIPolyMesh& mesh);

    bool IsEditable() const override { return false; }

    using KEPPolyMeshCurveBase::Accept;
    KEPStatus Accept(KEPIPolyCurve&, KEPPolyCurveVisitor&) override { return S_FALSE; }

    /// A curve for the caller to fill, and to give to Finalize or else release. Null when this one has vertices.
    KEPPolyMeshCurve* Initialize(const KEPIPolyMesh& mesh, bool withW, bool withTangents);
    /// Takes the builder's contents with their ids, and releases it. S_FALSE for null and when this one has vertices.
    KEPStatus Finalize(KEPPolyMeshCurve* builder);

private:
    explicit KEPPolyMeshCurveConst(const KEPIPolyMesh& mesh) : KEPPolyMeshCurveBase(mesh) {}
    ~KEPPolyMeshCurveConst() override = default;
};
