/*
 * Passes questions about id ranges, vertex positions and layers on to a parent mesh, and leaves
 * the rest of Base to the derived view. These overrides are final, so a derived view cannot
 * renumber or move what the parent holds. Nothing is copied: each call asks the parent anew, so an
 * edit there shows here at once.
 */
#pragma once

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

/// A mesh that shows a parent mesh, which it holds, under the parent's own ids, positions and layers.
template <class Base>
class KEP_EXPORT KEPPolyMeshView : public Base {
public:
    /// Lends the parent.
    KEPIPolyMesh& GetParentMesh() const { return *_parent; }

    // The ranges are the parent's even if a derived view shows fewer triangles, so an id within
    // them need not be defined in the view.
    int GetMinVertexIndex() const final { return Parent().GetMinVertexIndex(); }
    int GetMaxVertexIndex() const final { return Parent().GetMaxVertexIndex(); }
    int GetMinTriangleIndex() const final { return Parent().GetMinTriangleIndex(); }
    int GetMaxTriangleIndex() const final { return Parent().GetMaxTriangleIndex(); }
    KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const final
    {
        return Parent().GetVertexPosition(vertex, position);
    }

    using Base::GetOrientedBarTangentLayer;
    using Base::GetVertexPositionLayer;
    using Base::GetVertexTextureCoordLayer;
    using Base::GetVertexUVLayer;
    // Only the const overloads are forwarded. The using declarations keep Base's other overloads
    // visible, which these overrides would otherwise hide.
    KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionConstLayer*& layer) const final
    {
        return Parent().GetVertexPositionLayer(layer);
    }
    KEPStatus GetVertexUVLayer(KEPIPolySurfaceVertexUVConstLayer*& layer) const final
    {
        return Parent().GetVertexUVLayer(layer);
    }
    KEPStatus GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordConstLayer*& layer) const final
    {
        return Parent().GetVertexTextureCoordLayer(layer);
    }
    KEPStatus GetOrientedBarTangentLayer(KEPIPolySurfaceOrientedBarTangentConstLayer*& layer) const final
    {
        return Parent().GetOrientedBarTangentLayer(layer);
    }

    KEPStatus GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const final
    {
        return Parent().GetLayer(classID, layer);
    }
    bool HasLayer(const _GUID& classID) const final { return Parent().HasLayer(classID); }
    KEPStatus GetLayerIterator(KEPIPolyLayerIterator*& iterator) const final
    {
        return Parent().GetLayerIterator(iterator);
    }
    KEPStatus GetLayerIterator(const _GUID& classID, KEPIPolyLayerIterator*& iterator) const final
    {
        return Parent().GetLayerIterator(classID, iterator);
    }

protected:
    explicit KEPPolyMeshView(KEPIPolyMesh& parent) : _parent(KEPShare(&parent)) {}

    // Gives derived views read access only; GetParentMesh lends the same mesh for editing.
    const KEPIPolyMesh& Parent() const { return *_parent; }

private:
    KEPRef<KEPIPolyMesh> _parent;
};
