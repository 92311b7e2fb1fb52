#pragma once

#include "gorvik/platform/base/KEPMutex.h"
#include "gorvik/platform/base/KEPPolySetOfMutex.h"
#include "gorvik/platform/spatial/KEPBVHNode.h"

class KEPIPolyMesh;

/// A node that makes its children, by splitting the mesh of its attribute, only when they are first asked for.
/// Several threads may ask one hierarchy for children and attributes at once; collapsing and flushing need it alone.
class KEP_EXPORT KEPBVHSmartNode : public KEPBVHNode {
public:
    /// A maximum that keeps a node from expanding, as any below 1 does.
    static constexpr int NeverExpand = -1;

    KEPBVHSmartNode() : KEPBVHSmartNode(NeverExpand, false, false) {}
    /// With deleteIntermediateData, the nodes made below give their sub-mesh up when they expand in turn.
    KEPBVHSmartNode(int maxPerNode, bool mutexFree, bool deleteIntermediateData);
    KEPBVHSmartNode(std::unique_ptr<KEPPolyBoundingVolume> volume, bool mutexFree, bool deleteIntermediateData);
    /// A copy has no children, and so starts collapsed.
    // NOLINTNEXTLINE(bugprone-copy-constructor-init, readability-redundant-member-init): the children stay behind.
    KEPBVHSmartNode(const KEPBVHSmartNode& other) : KEPBVHNode() { *this = other; }
    KEPBVHSmartNode& operator=(const KEPBVHSmartNode& other);

    /// The number of triangles above which the node splits. It becomes NeverExpand when a split gives nothing.
    void SetMaxNbOfChildrenPerNode(int maxPerNode) { _maxPerNode = maxPerNode; }
    int GetMaxNbOfChildrenPerNode() const { return _maxPerNode; }
    void SetParentPolyBodyAttribute(KEPPolyBVHAttribute* parent) { _bodyAttribute = parent; }

    int GetNbChildren() const override;
    void ForceCollapse(int level) override;
    void FlushMemory() override;
    const KEPListPtrKEPBVHNodeConst& GetChildren() const override;
    BVHNodeType GetType() const override { return eSmartNode; }

    /// While expansion is stopped, in the whole process, nodes keep the children they have and make no others.
    static void StopExpand(bool stop);
    static bool IsStopped() { return _stopexpand; }

    // Shared with other libraries, which take these locks as this class does.
    /// The process-wide stop flag; it changes under _mutStop.
    static std::atomic<bool> _stopexpand;
    static KEPMutex _mutStop;
    /// One lock for each node, held while the node makes its children. A node marked mutex free takes none.
    static KEPPolySetOfMutex _mutExpand;

protected:
    /// Makes the children of a node that has none. Runs under the node's lock.
    virtual void Expand();
    /// The mesh against which the children decompress; null while it is not known.
    virtual KEPIPolyMesh* GetSupportOfChildren() const;

    bool MayExpand() const { return !IsStopped() && _maxPerNode > 0; }
    /// Splits the mesh of the node's attribute, which is given.
    void Split(const KEPPolyBVHAttribute& attribute, const KEPMathTransformation* position);

    std::atomic<KEPPolyBVHAttribute*> _bodyAttribute = nullptr;
    bool _deleteIntermediateData = false;

private:
    void HandOutSupport();

    std::atomic<int> _maxPerNode = NeverExpand;
    /// The children are complete and have their support: they may be read without the lock.
    std::atomic<bool> _isExpanded = false;
};
