#pragma once

#include "gorvik/platform/base/KEPRefCounted.h"
#include "gorvik/platform/spatial/KEPBVHNode.h"

/// A counted hierarchy, which owns its root.
class KEP_EXPORT KEPBVHTree : public KEPRefCounted {
public:
    explicit KEPBVHTree(std::unique_ptr<KEPBVHNode> root) : _root(std::move(root)) {}

    KEPBVHNode* GetRoot() const { return _root.get(); }
    /// Takes the root out of the tree, which it then outlives.
    std::unique_ptr<KEPBVHNode> UnregisterRootNode() { return std::move(_root); }

private:
    std::unique_ptr<KEPBVHNode> _root;
};

/// Builds a balanced binary hierarchy over given leaves. The same leaves always give the same tree.
class KEP_EXPORT KEPBVHTreeBuilder {
public:
    enum SpatialOptimization : int {
        /// The leaves keep their order.
        eNoOptimization = 0,
        /// Leaves that lie near each other share a subtree.
        eSpatialOptimization = 1,
    };

    explicit KEPBVHTreeBuilder(SpatialOptimization optimization) : _optimization(optimization) {}

    /// Walks the iterator once and takes over each node that is not null as it meets it. Inner nodes get an
    /// axis-aligned box; a lone leaf is the root. The tree is the caller's; null, with S_FALSE, without any leaf.
    KEPStatus Run(KEPBVHNodeIterator& leaves, KEPBVHTree*& tree) const;

private:
    SpatialOptimization _optimization;
};
