#pragma once

#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeNewStreamer.h"
#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeStream.h"
#include "gorvik/platform/spatial/KEPBVHNode.h"
#include "gorvik/platform/spatial/KEPBVHTree.h"

#include "fuzz/Fuzzing.h"

// What the two fuzzers of hierarchy streams do with a tree that was read.

namespace Fuzzing {

/// Enough nodes for every seed; a tree that a smart node would expand beyond it is not walked further.
inline constexpr int MaxNodes = 20000;

/// Visits the nodes in pre-order, expanding the smart ones as users do, and asks each for its volumes and attribute.
inline void Walk(const KEPBVHNodeConst& node, int& budget)
{
    if (--budget < 0)
        return;
    node.GetBoundingVolume();
    node.GetSecondBoundingVolume();
    node.GetAttribute();
    for (const KEPBVHNodeConst* child : node.GetChildren())
        if (child)
            Walk(*child, budget);
}

/// Walks the tree, writes it in both forms, lets it go of what it can make again, and walks it once more.
inline void InspectAndWrite(KEPBVHTree& tree)
{
    KEPBVHNode* root = tree.GetRoot();
    if (!root)
        return;
    int budget = MaxNodes;
    Walk(*root, budget);

    KEPMathStream older;
    if (KEPPolyBodyBVHTreeStream(older, KEPPolyBVHStreamFormat::eBuiltNodesOnly).Stream(tree) ==
        KEPPolyBVHTreeStream::eWritten) {
        KEPMathStream in(older.GetBytes());
        ExpectReadable(KEPAdopt(KEPPolyBodyBVHTreeUnstream(in).UnStream()) != nullptr, "a tree in the older form");
    }
    KEPMathStream current;
    const KEPStatus status =
        KEPPolyBodyBVHTreeNewStreamer(current, KEPPolyBVHStreamFormat::eBuiltNodesOnly).Stream(tree);
    ExpectStatus(status);
    if (status == S_OK) {
        KEPMathStream in(current.GetBytes());
        ExpectReadable(KEPAdopt(KEPPolyBodyBVHTreeNewUnstreamer(in).UnStream()) != nullptr,
                       "a tree in the current form");
    }

    root->FlushMemory();
    budget = MaxNodes;
    Walk(*root, budget);
    root->ForceCollapse(0);
}

} // namespace Fuzzing
