#pragma once

#include "gorvik/platform/base/KEPRef.h"
#include "gorvik/voxel/grid/KEPPolyVoxelPartitionIterators.h"

#include <memory>

class KEPPolyVoxelOctreeLeafNode;

/// A block of voxels of an octree: a leaf, which is one voxel and holds elements, or an inner node with children.
class KEP_EXPORT KEPPolyVoxelOctreeNode {
public:
    static constexpr int MaxNbChildren = 8;

    KEPPolyVoxelOctreeNode(const KEPPolyVoxelOctreeNode&) = delete;
    KEPPolyVoxelOctreeNode& operator=(const KEPPolyVoxelOctreeNode&) = delete;
    virtual ~KEPPolyVoxelOctreeNode() = default;

    /// Lends the elements of a leaf. E_FAIL, with null, when the node has none.
    virtual KEPStatus GetElements(const int*& elements, unsigned& count) const = 0;
    /// Lends MaxNbChildren entries, of which the first null one ends the list. E_FAIL, with null, for a leaf.
    virtual KEPStatus GetChildren(KEPPolyVoxelOctreeNode* const*& children) const = 0;
    virtual bool IsLeaf() const = 0;
    virtual void GetBoundingBox(KEPMathBox& box) const { box = _box; }
    /// Drops the empty leaves under the node and the nodes left with one child, and answers what takes the node's
    /// place: itself, a node below it that the caller now owns, or null. Unless it is itself, the caller then destroys
    /// the node. A leaf answers itself when it holds elements.
    virtual KEPPolyVoxelOctreeNode* Finalize() = 0;

protected:
    explicit KEPPolyVoxelOctreeNode(const KEPMathBox& box) : _box(box) {}

private:
    KEPMathBox _box;
};

/// Sorts numbered elements into the voxels of a grid, under a tree that halves the grid's long axes.
/// Add every element, call Finalize, then walk the tree from its root.
class KEP_EXPORT KEPPolyVoxelOctree {
public:
    /// The grid has about 8 to the power of the depth voxels.
    KEPPolyVoxelOctree(const KEPMathBox& box, unsigned depth);
    virtual ~KEPPolyVoxelOctree();

    /// Adds the element to each voxel that the iterator, made over GetVoxelPartition, lists.
    /// E_FAIL after Finalize, and at a voxel whose latest element is this one.
    virtual KEPStatus AddElement(int id, KEPPolyVoxelPartitionIterator* voxels);
    /// Drops the empty leaves and the nodes left with fewer than two children. E_FAIL when there is no root.
    virtual KEPStatus Finalize();

    KEPStatus GetBoundingBox(KEPMathBox& box) const;
    /// Null when the grid has no voxels, or when Finalize found no element.
    KEPPolyVoxelOctreeNode* GetRoot() const { return _root.get(); }
    /// No reference is added.
    KEPPolyVoxelPartition* GetVoxelPartition() const { return _partition.Get(); }

private:
    KEPRef<KEPPolyVoxelPartition> _partition;
    std::vector<KEPPolyVoxelOctreeLeafNode*> _leaves; ///< By voxel number, until Finalize.
    std::unique_ptr<KEPPolyVoxelOctreeNode> _root;
};
