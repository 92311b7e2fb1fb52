/*
 * Declares the position and normal layers of an overlay and the copy-on-write store that both are
 * built on. A read of a parent's vertex goes through to the parent's layer until Detach has copied
 * its values; new vertices have storage of their own from the start. The overlay calls
 * ResetNewVertex after each vertex it adds and Orphan when it is destroyed.
 */
#pragma once

#include "gorvik/geometry/meshes/overlay/KEPPolyOverlayIds.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"

#include <optional>

/// A value for each vertex of an overlay. Those of the parent's vertices are read from the parent's layer until one of
/// them is written. A vertex that the overlay does not hold gives E_FAIL.
template <class ParentLayer, class Value, class Stored>
class KEPPolyCopyOnWriteValues {
public:
    KEPPolyCopyOnWriteValues(const KEPPolyOverlayIds& vertices, const ParentLayer& parentLayer)
        : _vertices(&vertices), _parentLayer(KEPShare(&parentLayer)), _ofNewVertices(vertices.GetNbNewSlots())
    {}

    bool Holds(int vertex) const { return _vertices && _vertices->Contains(vertex); }

    KEPStatus Get(int vertex, Value& value) const
    {
        if (!Holds(vertex))
            return E_FAIL;
        // Having a parent layer means that nothing has been copied yet, so _ofParentVertices is
        // still empty and must not be indexed.
        if (!IsNew(vertex) && _parentLayer)
            return _parentLayer->Get(vertex, value);
        // New vertices are indexed by their distance from the base: with base -1, vertex -3 is at
        // 2.
        const Stored& stored =
            IsNew(vertex) ? _ofNewVertices[_vertices->Base() - vertex] : _ofParentVertices[_vertices->SlotOf(vertex)];
        value = {stored.x, stored.y, stored.z};
        return S_OK;
    }

    KEPStatus Set(int vertex, const Value& value)
    {
        if (!Holds(vertex))
            return E_FAIL;
        if (IsNew(vertex)) {
            _ofNewVertices[_vertices->Base() - vertex] = Narrow(value);
        } else {
            // Copies before the write; the other way round, the copy would overwrite the new
            // value.
            Detach();
            _ofParentVertices[_vertices->SlotOf(vertex)] = Narrow(value);
        }
        return S_OK;
    }

    /// Gives a vertex that was just added its storage, with zeros.
    void ResetNewVertex(int vertex)
    {
        // Must run after the id was added, since the table's number of new slots gives the size.
        _ofNewVertices.resize(_vertices->GetNbNewSlots());
        _ofNewVertices[_vertices->Base() - vertex] = {};
    }

    void FillNewVertices(const Value& value) { _ofNewVertices.assign(_ofNewVertices.size(), Narrow(value)); }

    // Takes over the parent's values once; later calls return at once. From then on, changes in
    // the parent's layer no longer show.
    void Detach()
    {
        if (!_parentLayer)
            return;
        _ofParentVertices.resize(_vertices->GetNbParentSlots());
        // Slots of removed vertices are passed over, as the parent's ids never become live again.
        // A value that the parent cannot give stays as resize left it.
        for (int slot = _vertices->SkipRemoved(0); slot < _vertices->GetNbParentSlots();
             slot = _vertices->SkipRemoved(slot + 1)) {
            if (Value value; KEPSucceeded(_parentLayer->Get(_vertices->IdAt(slot), value)))
                _ofParentVertices[slot] = Narrow(value);
        }
        _parentLayer.Reset();
    }

    void Orphan()
    {
        // The id table is part of the overlay, so the pointer must not outlive it. With null,
        // Holds is false for every vertex, and Get and Set fail before they use it.
        _vertices = nullptr;
        _parentLayer.Reset();
    }

private:
    static Stored Narrow(const Value& value) { return Stored(KEPMathPoint(value)); }
    // Uses _vertices unchecked, so Holds has to be asked first.
    bool IsNew(int vertex) const { return vertex <= _vertices->Base(); }

    const KEPPolyOverlayIds* _vertices;
    KEPRef<const ParentLayer> _parentLayer;
    // By parent slot; empty until Detach.
    std::vector<Stored> _ofParentVertices;
    // Has an element for each new slot, including those of removed vertices.
    std::vector<Stored> _ofNewVertices;
};

// The layers hold no reference on their overlay, which orphans them when it goes: they then hold no vertex.

class KEPPolyEditableMeshVertexPositionLayer final : public KEPIPolySurfaceVertexPositionLayer {
public:
    KEPPolyEditableMeshVertexPositionLayer(KEPPolyEditableMesh& overlay,
                                           const KEPIPolySurfaceVertexPositionConstLayer& parentLayer);

    using KEPIPolySurfaceVertexPositionLayer::Get;
    KEPStatus Get(int vertex, KEPMathPoint& position) const override { return _values.Get(vertex, position); }
    KEPStatus Set(int vertex, double x, double y, double z) override;

    void ResetNewVertex(int vertex) { _values.ResetNewVertex(vertex); }
    void Orphan() { _values.Orphan(); }

private:
    // Valid only until Orphan.
    KEPPolyEditableMesh& _overlay;
    KEPPolyCopyOnWriteValues<KEPIPolySurfaceVertexPositionConstLayer, KEPMathPoint, KEPMathPoint> _values;
};

class KEPPolyEditableMeshVertexNormalLayer final : public KEPIPolySurfaceVertexNormalLayer {
public:
    KEPPolyEditableMeshVertexNormalLayer(KEPPolyEditableMesh& overlay,
                                         const KEPIPolySurfaceVertexNormalConstLayer& parentLayer);

    using KEPIPolySurfaceVertexNormalLayer::Get;
    KEPStatus Get(int vertex, KEPMathVector& normal) const override;
    KEPStatus HasUniqueNormal(KEPMathVector& normal) const override;
    KEPStatus Set(int vertex, const KEPMathVector& normal) override;

    void ResetNewVertex(int vertex) { _values.ResetNewVertex(vertex); }
    void Orphan() { _values.Orphan(); }

private:
    KEPPolyEditableMesh& _overlay;
    // Stored as KEPMathPointf, so a normal that was copied or written has passed through that type
    // when it is read back.
    KEPPolyCopyOnWriteValues<KEPIPolySurfaceVertexNormalConstLayer, KEPMathVector, KEPMathPointf> _values;
    /// The parent's one normal, for as long as it stands for every vertex, new ones too.
    std::optional<KEPMathVector> _uniqueNormal;
};
