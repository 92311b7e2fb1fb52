#pragma once

#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

// The layers that an editable mesh holds directly, with one entry for each vertex id.

/// Moves the entries of vertices to their new ids, given by old id, and drops the others.
template <class Entry>
void KEPPolyRenumberEntries(KEPPolyPagedArray<Entry>& entries, const std::vector<int>& newIds)
{
    int last = 0;
    for (std::size_t id = 1; id < newIds.size() && entries.HasId(static_cast<int>(id)); ++id) {
        if (newIds[id] != 0) {
            last = newIds[id];
            entries[last - 1] = entries[static_cast<int>(id) - 1];
        }
    }
    entries.Truncate(last);
}

/// The link from a layer to its mesh, which the mesh cuts when it dies.
class KEPPolyMeshImplLink {
public:
    explicit KEPPolyMeshImplLink(KEPPolyMeshImpl& mesh) : _mesh(&mesh) {}
    void ForgetMesh() { _mesh = nullptr; }

protected:
    bool IsVertex(int vertex) const { return _mesh && _mesh->IsVertexDefined(vertex); }

    KEPPolyMeshImpl* _mesh;
};

class KEPPolyMeshImplPositionLayer : public KEPIPolySurfaceVertexPositionLayer, public KEPPolyMeshImplLink {
public:
    using KEPPolyMeshImplLink::KEPPolyMeshImplLink;

    using KEPIPolySurfaceVertexPositionLayer::Set;
    KEPStatus Set(int vertex, double x, double y, double z) final
    {
        if (!IsVertex(vertex))
            return E_FAIL;
        SetWithoutNotification(vertex, {x, y, z});
        _mesh->ReactToSetVertexPosition(vertex, {x, y, z});
        return S_OK;
    }

    virtual bool IsDoublePrecision() const = 0;
    virtual void AppendEntry(const KEPMathPoint& position) = 0;
    virtual void SetWithoutNotification(int vertex, const KEPMathPoint& position) = 0;
    virtual void Renumber(const std::vector<int>& newIds) = 0;
};

template <class Point>
class KEPPolyMeshImplStoredPositionLayer final : public KEPPolyMeshImplPositionLayer {
public:
    using KEPPolyMeshImplPositionLayer::KEPPolyMeshImplPositionLayer;

    using KEPPolyMeshImplPositionLayer::Get;
    KEPStatus Get(int vertex, KEPMathPoint& position) const override
    {
        if (!_entries.HasId(vertex))
            return E_FAIL;
        position = _entries[vertex - 1];
        return S_OK;
    }

    bool IsDoublePrecision() const override { return std::is_same_v<Point, KEPMathPoint>; }
    void AppendEntry(const KEPMathPoint& position) override { _entries.PushBack(Point(position)); }
    void SetWithoutNotification(int vertex, const KEPMathPoint& position) override
    {
        _entries[vertex - 1] = Point(position);
    }
    void Renumber(const std::vector<int>& newIds) override { KEPPolyRenumberEntries(_entries, newIds); }

private:
    KEPPolyPagedArray<Point> _entries;
};

using KEPPolyMeshImplFloatPositionLayer = KEPPolyMeshImplStoredPositionLayer<KEPMathPointf>;
using KEPPolyMeshImplDoublePositionLayer = KEPPolyMeshImplStoredPositionLayer<KEPMathPoint>;

/// The storage of a layer whose entries start at zero.
template <class Entry>
class KEPPolyMeshImplEntries : public KEPPolyMeshImplLink {
public:
    explicit KEPPolyMeshImplEntries(KEPPolyMeshImpl& mesh) : KEPPolyMeshImplLink(mesh)
    {
        _entries.Resize(mesh.GetMaxVertexIndex());
    }

    void AppendEntry() { _entries.PushBack(); }
    void ResetEntry(int vertex) { _entries[vertex - 1] = {}; }
    void Renumber(const std::vector<int>& newIds) { KEPPolyRenumberEntries(_entries, newIds); }

protected:
    KEPStatus Store(int vertex, const Entry& entry)
    {
        if (!IsVertex(vertex))
            return E_FAIL;
        _entries[vertex - 1] = entry;
        return S_OK;
    }

    KEPPolyPagedArray<Entry> _entries;
};

class KEPPolyMeshImplNormalLayer final : public KEPIPolySurfaceVertexNormalLayer,
                                         public KEPPolyMeshImplEntries<std::array<float, 3>> {
public:
    using KEPPolyMeshImplEntries::KEPPolyMeshImplEntries;

    /// Unlike the form with a vector, this one also reads the entries of removed vertices.
    KEPStatus Get(int vertex, double& x, double& y, double& z) const override
    {
        if (!_entries.HasId(vertex))
            return E_FAIL;
        const auto& entry = _entries[vertex - 1];
        x = entry[0];
        y = entry[1];
        z = entry[2];
        return S_OK;
    }

    KEPStatus Get(int vertex, KEPMathVector& normal) const override
    {
        return IsVertex(vertex) ? Get(vertex, normal.x, normal.y, normal.z) : E_FAIL;
    }

    KEPStatus Set(int vertex, const KEPMathVector& normal) override
    {
        return Store(vertex,
                     {static_cast<float>(normal.x), static_cast<float>(normal.y), static_cast<float>(normal.z)});
    }
};

class KEPPolyMeshImplUVLayer final : public KEPIPolySurfaceVertexUVLayer,
                                     public KEPPolyMeshImplEntries<KEPMathVector2D> {
public:
    using KEPPolyMeshImplEntries::KEPPolyMeshImplEntries;

    KEPStatus Get(int vertex, double& u, double& v) const override
    {
        if (!IsVertex(vertex))
            return E_FAIL;
        u = _entries[vertex - 1].x;
        v = _entries[vertex - 1].y;
        return S_OK;
    }

    KEPStatus Set(int vertex, double u, double v) override { return Store(vertex, {u, v}); }
};

/// Reads a layer that stores single precision, so that nothing is lost on the way.
template <class Interface, class Layer>
class KEPPolyMeshImplFloatView : public Interface {
public:
    explicit KEPPolyMeshImplFloatView(KEPRef<Layer> layer) : _layer(std::move(layer)) {}

    KEPStatus Get(int vertex, float& x, float& y, float& z) const override
    {
        KEPMathVector value;
        KEP_TRY(_layer->Get(vertex, value.x, value.y, value.z));
        x = static_cast<float>(value.x);
        y = static_cast<float>(value.y);
        z = static_cast<float>(value.z);
        return S_OK;
    }

private:
    KEPRef<Layer> _layer;
};

using KEPPolyMeshImplFloatPositionConstLayer =
    KEPPolyMeshImplFloatView<KEPIPolyVertexFloatPositionConstLayer, KEPPolyMeshImplPositionLayer>;

class KEPPolyMeshImplFloatNormalConstLayer final
    : public KEPPolyMeshImplFloatView<KEPIPolyVertexFloatNormalConstLayer, KEPPolyMeshImplNormalLayer> {
public:
    using KEPPolyMeshImplFloatView::KEPPolyMeshImplFloatView;

    KEPStatus HasUniqueNormal(float& x, float& y, float& z) const override
    {
        x = y = z = 0;
        return S_FALSE;
    }
};
