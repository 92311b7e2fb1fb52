#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/bvh/attributes/KEPPolyBVHAttribute.h"
#include "gorvik/platform/interfaces/KEPIPolyCurve.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

#include <atomic>
#include <memory>

/// Keeps the position layer of a surface for several readers, without a lock.
class KEP_EXPORT KEPPolyPositionLayerCache {
public:
    ~KEPPolyPositionLayerCache() { Flush(); }

    /// The layer, with a reference for the caller; null when the surface is null or has none.
    KEPIPolySurfaceVertexPositionConstLayer* Get(const KEPIPolySurface* surface) const;
    void Flush();

private:
    mutable std::atomic<KEPIPolySurfaceVertexPositionConstLayer*> _layer = nullptr;
};

/// Stands for a whole body, and keeps it alive. Unless it has the flag eSeveralLeaves, it also stands for the body's
/// only face, its only edge or its vertices.
class KEP_EXPORT KEPPolyBVHBodyAttribute : public KEPPolyBVHAttribute {
public:
    KEPPolyBVHBodyAttribute() = default;
    /// Copies the optional position.
    KEPPolyBVHBodyAttribute(KEPPolyBody& body, const KEPMathTransformation* position);

    void SetPolyBody(KEPPolyBody* body);
    /// An owned position is deleted with the attribute; any other must outlive it.
    void SetPosition(const KEPMathTransformation* position, bool isOwned);

    void FlushComputedData() override { _positions.Flush(); }
    bool HasBody() const override { return true; }
    bool HasFace() const override { return HasPolyFace(); }
    bool HasEdge() const override { return HasPolyCurve(); }
    bool HasPoints() const override { return HasPolyVertices(); }
    using KEPPolyBVHAttribute::GetId;
    KEPCellId* GetId() const override;
    bool HasPolyBody() const override { return true; }
    bool HasPolyFace() const override { return GetPolyFace() != nullptr; }
    bool HasPolySurface() const override { return GetPolySurface() != nullptr; }
    bool HasPolyCurve() const override { return GetPolyEdge() != nullptr; }
    bool HasPolyVertices() const override { return GetNbVertices() > 0; }
    KEPPolyBody* GetPolyBody(bool = false) const override { return _body.Get(); }
    KEPPolyFace* GetPolyFace(bool = false) const override;
    KEPPolyEdge* GetPolyEdge() const override;
    int GetNbVertices() const override { return IsOneLeaf() ? _body->GetNbVertices() : 0; }
    KEPPolyVertex* GetPolyVertex(int vertex) const override;
    KEPIPolySurface* GetPolySurface(bool = false) const override;
    KEPIPolyCurve* GetPolyCurve() const override;
    const KEPMathTransformation* GetPosition() const override { return _position; }
    KEPPolyBVHAttribute* GetParentPolyBodyAttribute() const override;
    KEPIPolySurfaceVertexPositionConstLayer* GetCachedPositionLayer() const override;

private:
    bool IsOneLeaf() const { return _body && !TestFlag(eSeveralLeaves); }

    KEPRef<KEPPolyBody> _body;
    const KEPMathTransformation* _position = nullptr;
    std::unique_ptr<const KEPMathTransformation> _ownedPosition;
    KEPPolyPositionLayerCache _positions;
};

/// The base of the attributes that know the body attribute above them, which must outlive them.
class KEP_EXPORT KEPPolyBVHBodyPartAttribute : public KEPPolyBVHAttribute {
public:
    void SetParentPolyBodyAttribute(KEPPolyBVHAttribute* parent) { _parent = parent; }
    KEPPolyBVHAttribute* GetParentPolyBodyAttribute() const override { return _parent; }

protected:
    explicit KEPPolyBVHBodyPartAttribute(KEPPolyBVHAttribute* parent) : _parent(parent) {}

private:
    KEPPolyBVHAttribute* _parent;
};

/// Stands for a piece of a face's mesh, and keeps that piece alive. Its id is the face's.
class KEP_EXPORT KEPPolyBVHSubMeshAttribute : public KEPPolyBVHBodyPartAttribute {
public:
    explicit KEPPolyBVHSubMeshAttribute(KEPIPolySurface* surface = nullptr, KEPPolyBVHAttribute* parent = nullptr,
                                        KEPRef<KEPCellId> id = nullptr)
        : KEPPolyBVHBodyPartAttribute(parent), _surface(KEPShare(surface)), _id(std::move(id))
    {}

    void SetPolySurface(KEPIPolySurface* surface);
    /// Takes over the caller's reference.
    void SetId(KEPCellId* id) { _id = KEPAdopt(id); }

    void FlushComputedData() override { _positions.Flush(); }
    using KEPPolyBVHAttribute::GetId;
    KEPCellId* GetId() const override { return KEPRef(_id).Detach(); }
    bool HasPolySurface() const override { return true; }
    KEPIPolySurface* GetPolySurface(bool = false) const override { return _surface.Get(); }
    KEPIPolySurfaceVertexPositionConstLayer* GetCachedPositionLayer() const override
    {
        return _positions.Get(_surface.Get());
    }

private:
    KEPRef<KEPIPolySurface> _surface;
    KEPPolyPositionLayerCache _positions;
    KEPRef<KEPCellId> _id;
};

/// Stands for one face, given with its 1-based position in the body.
class KEP_EXPORT KEPPolyBVHFaceAttribute : public KEPPolyBVHBodyPartAttribute {
public:
    explicit KEPPolyBVHFaceAttribute(KEPPolyFace* face = nullptr, int index = -1, KEPPolyBVHAttribute* parent = nullptr)
        : KEPPolyBVHBodyPartAttribute(parent), _face(face), _index(index)
    {}

    void SetPolyFace(KEPPolyFace* face, int index);

    bool HasFace() const override { return true; }
    using KEPPolyBVHAttribute::GetId;
    KEPCellId* GetId() const override;
    bool HasPolyFace() const override { return true; }
    bool HasPolySurface() const override { return true; }
    KEPPolyFace* GetPolyFace(bool = false) const override { return _face; }
    KEPIPolySurface* GetPolySurface(bool = false) const override;

private:
    KEPPolyFace* _face;
    int _index;
};

/// Stands for one edge, given with its 1-based position in the body.
class KEP_EXPORT KEPPolyBVHEdgeAttribute : public KEPPolyBVHAttribute {
public:
    explicit KEPPolyBVHEdgeAttribute(KEPPolyEdge* edge = nullptr, int index = -1) : _edge(edge), _index(index) {}

    void SetPolyEdge(KEPPolyEdge* edge, int index);

    bool HasEdge() const override { return true; }
    using KEPPolyBVHAttribute::GetId;
    KEPCellId* GetId() const override;
    bool HasPolyCurve() const override { return true; }
    KEPPolyEdge* GetPolyEdge() const override { return _edge; }
    /// The curve that the edge had when this was first asked.
    KEPIPolyCurve* GetPolyCurve() const override;

private:
    KEPPolyEdge* _edge;
    mutable KEPRef<KEPIPolyCurve> _curve;
    int _index;
};

/// Stands for a curve that belongs to no known edge, and keeps it alive.
class KEP_EXPORT KEPPolyBVHCurveAttribute : public KEPPolyBVHAttribute {
public:
    explicit KEPPolyBVHCurveAttribute(KEPIPolyCurve& curve) : _curve(KEPShare(&curve)) {}

    bool HasEdge() const override { return true; }
    bool HasPolyCurve() const override { return true; }
    KEPIPolyCurve* GetPolyCurve() const override { return _curve.Get(); }

private:
    KEPRef<KEPIPolyCurve> _curve;
};

/// Stands for all the vertices of a body.
class KEP_EXPORT KEPPolyBVHVertexSetAttribute : public KEPPolyBVHBodyPartAttribute {
public:
    explicit KEPPolyBVHVertexSetAttribute(KEPPolyBody* body = nullptr, KEPPolyBVHAttribute* parent = nullptr)
        : KEPPolyBVHBodyPartAttribute(parent), _body(body)
    {}

    void SetPolyBody(KEPPolyBody* body) { _body = body; }

    bool HasPoints() const override { return HasPolyVertices(); }
    bool HasPolyVertices() const override { return GetNbVertices() > 0; }
    using KEPPolyBVHAttribute::GetId;
    KEPCellId* GetId(int vertex) const override;
    int GetNbVertices() const override { return _body ? _body->GetNbVertices() : 0; }
    KEPPolyVertex* GetPolyVertex(int vertex) const override;

private:
    KEPPolyBody* _body;
};
