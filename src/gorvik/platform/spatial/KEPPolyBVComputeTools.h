#pragma once

#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

#include <span>

/// Fits bounding volumes around points, optionally placed by a transformation.
/// Without a point the volumes are empty and the answer is S_FALSE. A point that cannot be read gives its failure.
class KEP_EXPORT KEPPolyBVComputeTools {
public:
    /// A restartable source of points.
    class KEP_EXPORT VertexCoordIterator {
    public:
        virtual ~VertexCoordIterator() = default;
        virtual void Begin() = 0;
        virtual bool End() const = 0;
        virtual void operator++() = 0;
        virtual KEPStatus Get(KEPMathPoint& point) const = 0;
    };

    static KEPStatus ComputeAABB(VertexCoordIterator& points, const KEPMathTransformation* placement,
                                 KEPPolyAABB& aabb);
    static KEPStatus ComputeSphere(VertexCoordIterator& points, const KEPMathTransformation* placement,
                                   KEPPolyBoundingSphere& sphere);
    /// The box along the points' principal axes, or the axis-aligned one when that is smaller; also fills a given AABB.
    static KEPStatus ComputeOBB(VertexCoordIterator& points, const KEPMathTransformation* placement, KEPPolyOBB& obb,
                                KEPPolyAABB* aabb);
    /// The same for points that are already in an array.
    static KEPStatus ComputeOBB(std::span<const KEPMathPoint> points, KEPPolyOBB& obb, KEPPolyAABB* aabb);

    /// The sphere through the corners of the placed box.
    static KEPStatus ComputeSphereFromBox(const KEPMathBox& box, KEPPolyBoundingSphere& sphere,
                                          const KEPMathTransformation* placement);
};
