#pragma once

#include "gorvik/bvh/attributes/KEPPolyCellId.h"
#include "gorvik/platform/spatial/KEPBVHAttribute.h"

class KEPBVHOverlayAttribute;
class KEPIPolyCurve;
class KEPIPolyPoint;
class KEPIPolySurface;
class KEPIPolySurfaceVertexPositionConstLayer;
class KEPMathTransformation;
class KEPPolyBody;
class KEPPolyEdge;
class KEPPolyFace;
class KEPPolyVertex;

/// Ties a node of a hierarchy to the part of a body that it bounds. Several threads may ask at once.
/// Ids and position layers come with a reference for the caller; everything else is lent. Flag arguments are not used.
class KEP_EXPORT KEPPolyBVHAttribute : public KEPGeomBVHAttribute {
public:
    /// Null for null and for an attribute of another kind.
    static KEPPolyBVHAttribute* Cast(KEPBVHAttribute* attribute)
    {
        return attribute ? attribute->CastAsPolyAttribute() : nullptr;
    }

    const KEPPolyBVHAttribute* CastAsPolyAttribute() const override { return this; }
    KEPPolyBVHAttribute* CastAsPolyAttribute() override { return this; }

    virtual bool HasBody() const { return false; }
    virtual bool HasFace() const { return false; }
    virtual bool HasEdge() const { return false; }
    virtual bool HasPoints() const { return false; }
    /// The lowest dimension among the domains of the body; -1 when that is not known.
    virtual int GetBodyDimension() const;
    virtual KEPCellId* GetId() const { return nullptr; }
    virtual const KEPBVHOverlayAttribute* CastAsOverlayAttribute() const { return nullptr; }
    virtual KEPBVHOverlayAttribute* CastAsOverlayAttribute() { return nullptr; }

    virtual bool HasPolyBody() const { return false; }
    virtual bool HasPolyFace() const { return false; }
    virtual bool HasPolySurface() const { return false; }
    virtual bool HasPolyCurve() const { return false; }
    virtual bool HasPolyVertices() const { return false; }
    /// The id of a vertex. Vertices are counted from 1.
    virtual KEPCellId* GetId(int /*vertex*/) const { return nullptr; }
    virtual KEPPolyBody* GetPolyBody(bool = false) const { return nullptr; }
    virtual KEPPolyFace* GetPolyFace(bool = false) const { return nullptr; }
    virtual KEPPolyEdge* GetPolyEdge() const { return nullptr; }
    virtual int GetNbVertices() const { return 0; }
    virtual KEPPolyVertex* GetPolyVertex(int /*vertex*/) const { return nullptr; }
    virtual KEPIPolySurface* GetPolySurface(bool = false) const { return nullptr; }
    virtual KEPIPolyCurve* GetPolyCurve() const { return nullptr; }
    virtual KEPIPolyPoint* GetPolyPoint(int vertex) const;
    /// Places the body in the space of the hierarchy.
    virtual const KEPMathTransformation* GetPosition() const { return nullptr; }
    virtual KEPPolyBVHAttribute* GetParentPolyBodyAttribute() const { return nullptr; }
    /// -1 for an attribute that stands for no body, 0 for a body without a sag.
    virtual double GetSag() const;
    virtual KEPIPolySurfaceVertexPositionConstLayer* GetCachedPositionLayer() const { return nullptr; }
};
