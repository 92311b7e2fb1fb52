#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/base/KEPRefCounted.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"
#include "gorvik/platform/math/KEPMathPoint.h"

class KEPIPolyFaceSurface;
class KEPIPolyMeshDisabler;
class KEPIPolyMeshObserver;
class KEPIPolySurfaceVertexCellConstLayer;

/// Hears of the edits of a surface. Prepare events come before an edit, from the last registered observer to the first;
/// React events come after it, from the first to the last. The answers are not used.
class KEP_EXPORT KEPIPolySurfaceObserver : public KEPPolyRefCounted {
public:
    virtual KEPStatus ReactToAddVertex(int /*vertex*/) { return S_OK; }
    virtual KEPStatus PrepareToRemoveVertex(int /*vertex*/) { return S_OK; }
    virtual KEPStatus ReactToSplitBar(int /*start*/, int /*end*/, int /*newVertex*/) { return S_OK; }
    virtual KEPStatus PrepareToMergeVertices(int /*kept*/, int /*removed*/) { return S_OK; }
    virtual KEPStatus ReactToMergeVertices(int /*kept*/, int /*removed*/) { return S_OK; }
    virtual KEPStatus ReactToSetVertexPosition(int /*vertex*/, const KEPMathPoint& /*position*/) { return S_OK; }
    virtual KEPIPolyMeshObserver* CastAsPolyMeshObserver() { return nullptr; }
    virtual KEPIPolyFaceSurface* CastAsPolyFaceSurface() { return nullptr; }
};

using KEPListPtrKEPIPolySurfaceObserver = KEPListPtr<KEPIPolySurfaceObserver>;

/// Also hears of what happens to the triangles of a mesh.
class KEP_EXPORT KEPIPolyMeshObserver : public KEPIPolySurfaceObserver {
public:
    KEPIPolyMeshObserver* CastAsPolyMeshObserver() override { return this; }

    virtual KEPStatus ReactToAddTriangle(int /*a*/, int /*b*/, int /*c*/, int /*triangle*/) { return S_OK; }
    virtual KEPStatus PrepareToRemoveTriangle(int /*triangle*/) { return S_OK; }
    /// The two vertices are those of the new bar.
    virtual KEPStatus ReactToFlipBar(int /*a*/, int /*b*/) { return S_OK; }
    virtual KEPStatus ReactToSplitTriangle(int /*oldTriangle*/, int /*triangle*/, int /*newTriangle*/) { return S_OK; }
    virtual KEPStatus ReactToUpdateTriangle(int /*oldTriangle*/, int /*triangle*/, int /*kept*/, int /*removed*/)
    {
        return S_OK;
    }
    /// The maps go from old ids to new ones.
    virtual KEPStatus ReactToCompact(const KEPMapOfIntToInt& /*vertices*/, const KEPMapOfIntToInt& /*triangles*/)
    {
        return S_OK;
    }
};

/// What a surface sees of the record through which a body face observes it.
class KEP_EXPORT KEPIPolyFaceSurface : public KEPIPolySurfaceObserver {
public:
    KEPIPolyFaceSurface* CastAsPolyFaceSurface() override { return this; }

    virtual KEPPolyFace* GetFace() const = 0;
    /// The face's vertex cell layer, made when it is missing; null and S_FALSE when none can be made.
    virtual KEPStatus GetSurfaceVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer*& layer) = 0;
    /// The layer as it stands, borrowed; null until it is made.
    virtual KEPIPolySurfaceVertexCellConstLayer* GetCurrentVertexCellLayer() const = 0;
    /// The record takes a reference of its own.
    virtual void SetSurfaceVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer* layer) = 0;
};

/// Tells which edits of a surface a layer could not follow: true means "do not do this".
class KEP_EXPORT KEPIPolySurfaceDisabler : public KEPPolyRefCounted {
public:
    virtual const KEPIPolyMeshDisabler* CastAsMeshDisabler() const { return nullptr; }
    virtual KEPIPolyMeshDisabler* CastAsMeshDisabler() { return nullptr; }
    virtual bool DisableAddVertex() const { return false; }
    virtual bool DisableRemoveVertex(int /*vertex*/) const { return false; }
    virtual bool DisableSplitBar(int /*start*/, int /*end*/) const { return false; }
    virtual bool DisableMergeVertices(int /*kept*/, int /*removed*/) const { return false; }
    virtual bool DisableSetVertexPosition(int /*vertex*/, const KEPMathPoint& /*position*/) const { return false; }
};

/// A disabler that also judges the edits of a triangle mesh.
class KEP_EXPORT KEPIPolyMeshDisabler : public KEPIPolySurfaceDisabler {
public:
    const KEPIPolyMeshDisabler* CastAsMeshDisabler() const override { return this; }
    KEPIPolyMeshDisabler* CastAsMeshDisabler() override { return this; }
    virtual bool DisableAddTriangle(int /*a*/, int /*b*/, int /*c*/) const { return false; }
    virtual bool DisableRemoveTriangle(int /*triangle*/) const { return false; }
    virtual bool DisableFlipBar(int /*a*/, int /*b*/) const { return false; }
    virtual bool DisableCompact() const { return false; }
};
