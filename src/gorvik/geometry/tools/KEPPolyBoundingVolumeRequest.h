#pragma once

#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

/// The bounding volumes that a caller asks of a surface or a curve, each null when it is not asked, and their
/// placement.
struct KEPPolyBoundingVolumeRequest {
    /// Around a surface or a curve, by its KEPPolyDefaultCompute functions: the OBB, with the AABB when that is asked
    /// too; else the AABB; else the sphere; E_FAIL when nothing is asked.
    template <class Object>
    KEPStatus ComputeAround(const Object& object) const
    {
        if (obb)
            return aabb ? KEPPolyDefaultComputeAABBAndOBB(object, *aabb, *obb, placement)
                        : KEPPolyDefaultComputeOBB(object, *obb, placement);
        if (aabb)
            return KEPPolyDefaultComputeAABB(object, *aabb, placement);
        return sphere ? KEPPolyDefaultComputeBoundingSphere(object, *sphere, placement) : E_FAIL;
    }

    KEPPolyBoundingSphere* sphere = nullptr;
    KEPPolyAABB* aabb = nullptr;
    KEPPolyOBB* obb = nullptr;
    const KEPMathTransformation* placement = nullptr;
};
