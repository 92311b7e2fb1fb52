#pragma once

#include "gorvik/platform/spatial/KEPPolyBVComputeTools.h"

class KEPBVHNode;
class KEPIPolyCurve;
class KEPIPolyMesh;
class KEPIPolySurface;
class KEPPolyBody;

/// Feeds a bounding-volume computation with the vertices of a body, which it borrows.
class KEP_EXPORT KEPPolyBodyVertexCoordIterator final : public KEPPolyBVComputeTools::VertexCoordIterator {
public:
    explicit KEPPolyBodyVertexCoordIterator(const KEPPolyBody& body);

    void Begin() override { _position = 1; }
    bool End() const override { return _position > _count; }
    void operator++() override { ++_position; }
    /// E_FAIL for a vertex without a point.
    KEPStatus Get(KEPMathPoint& point) const override;

private:
    const KEPPolyBody& _body;
    int _count;
    int _position = 1;
};

/// Fits bounding volumes around meshes, curves, the vertices of bodies and canonic surfaces, optionally placed.
class KEP_EXPORT KEPPolyBoundingVolumeCompute {
public:
    using Position = const KEPMathTransformation*;

    static KEPStatus ComputeAABBFromPolyMesh(const KEPIPolyMesh& mesh, KEPPolyAABB& aabb, Position position);
    static KEPStatus ComputeOBBFromPolyMesh(const KEPIPolyMesh& mesh, KEPPolyOBB& obb, Position position);
    static KEPStatus ComputeSphereFromPolyMesh(const KEPIPolyMesh& mesh, KEPPolyBoundingSphere& sphere,
                                               Position position);
    static KEPStatus ComputeOBBAndAABBFromPolyMesh(const KEPIPolyMesh& mesh, KEPPolyOBB& obb, KEPPolyAABB& aabb,
                                                   Position position);
    static KEPStatus ComputeBoxFromPolyMesh(const KEPIPolyMesh& mesh, KEPMathBox& box, Position position);

    static KEPStatus ComputeAABBFromPolyCurve(const KEPIPolyCurve& curve, KEPPolyAABB& aabb, Position position);
    static KEPStatus ComputeOBBFromPolyCurve(const KEPIPolyCurve& curve, KEPPolyOBB& obb, Position position);
    static KEPStatus ComputeSphereFromPolyCurve(const KEPIPolyCurve& curve, KEPPolyBoundingSphere& sphere,
                                                Position position);
    static KEPStatus ComputeBoxFromPolyCurve(const KEPIPolyCurve& curve, KEPMathBox& box, Position position);

    static KEPStatus ComputeAABBFromPolyVertices(const KEPPolyBody& body, KEPPolyAABB& aabb, Position position);
    static KEPStatus ComputeOBBFromPolyVertices(const KEPPolyBody& body, KEPPolyOBB& obb, Position position);
    static KEPStatus ComputeSphereFromPolyVertices(const KEPPolyBody& body, KEPPolyBoundingSphere& sphere,
                                                   Position position);

    /// A plane, a sphere or a cylinder after the surface's math surface; E_FAIL for another kind, S_FALSE without one.
    /// The caller deletes the volume, which is also handed out when its computation fails.
    static KEPStatus ComputeBVFromPolyCanonicSurface(const KEPIPolySurface& surface, KEPPolyBoundingVolume*& volume,
                                                     Position position);
    /// A volume other than a plane becomes the node's first, and the node's own. A plane only makes a node with two
    /// volumes exchange them, and is then deleted and set to null; otherwise it stays the caller's.
    static KEPStatus UpdateBVsFromCanonicalSurface(KEPBVHNode& node, KEPPolyBoundingVolume*& volume);
};
