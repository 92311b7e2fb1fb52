#pragma once

#include "gorvik/bvh/streams/KEPPolyBVStreamer.h"
#include "gorvik/bvh/trees/KEPBVHSmartNode.h"

#include <algorithm>

// The fields of a node that both forms of hierarchy streams hold.

/// A flag, and the volume when there is one.
inline void KEPWriteOptionalVolume(KEPMathStream& stream, int version, const KEPPolyBoundingVolume* volume)
{
    stream.WriteBoolean(volume != nullptr);
    if (volume)
        KEPPolyBVStreamer(stream, version).Stream(*volume);
}

inline std::unique_ptr<KEPPolyBoundingVolume> KEPReadOptionalVolume(KEPMathStream& stream, int version)
{
    return std::unique_ptr<KEPPolyBoundingVolume>(stream.ReadBoolean() ? KEPPolyBVUnstreamer(stream, version).Unstream()
                                                                       : nullptr);
}

/// Null children have no record, and so are not counted.
inline int KEPCountChildren(const KEPBVHNodeConst& node)
{
    return static_cast<int>(
        std::ranges::count_if(node.GetChildren(), [](const auto* child) { return child != nullptr; }));
}

/// A flag, and the node's maximum when it is set. A node that only claims to be smart has none.
inline void KEPWriteSmartFields(KEPMathStream& stream, const KEPBVHNodeConst& node, bool isSmart)
{
    stream.WriteBoolean(isSmart);
    if (!isSmart)
        return;
    const auto* smart = dynamic_cast<const KEPBVHSmartNode*>(&node);
    stream.WriteLong(smart ? smart->GetMaxNbOfChildrenPerNode() : KEPBVHSmartNode::NeverExpand);
}

inline void KEPSetMaximumIfSmart(KEPBVHNode& node, int maximum)
{
    if (auto* smart = dynamic_cast<KEPBVHSmartNode*>(&node))
        smart->SetMaxNbOfChildrenPerNode(maximum);
}

/// Gives the node that many children; false when the stream cannot hold them, or one of them cannot be read.
template <class ReadChild>
bool KEPReadChildren(KEPMathStream& stream, KEPBVHNode& node, int count, ReadChild readChild)
{
    // Three flags and a count.
    constexpr std::size_t LeastRecordSize = 7;
    if (!stream.Expect(count, LeastRecordSize))
        return false;
    for (int rank = 0; rank < count; ++rank) {
        std::unique_ptr<KEPBVHNode> child = readChild();
        if (!child)
            return false;
        node.AddChild(std::move(child));
    }
    return true;
}
