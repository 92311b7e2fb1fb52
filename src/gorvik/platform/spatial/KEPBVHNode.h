#pragma once

#include "gorvik/platform/spatial/KEPBVHAttribute.h"
#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

#include <atomic>

class KEPBVHNodeConst;

using KEPListPtrKEPBVHNodeConst = KEPListPtr<KEPBVHNodeConst>;

/// A node of a bounding-volume hierarchy, as queries see it. It owns its volumes, its attribute and its children.
/// Some kinds of node make their children, or their attribute, only when they are first asked for.
class KEP_EXPORT KEPBVHNodeConst {
public:
    enum BVHNodeType : int { ePlainNode = 0, eSmartNode = 1, eSubMeshSmartNode = 2, eVisuNode = 3 };

    /// Walks the children of a node.
    class ConstIterator {
    public:
        explicit ConstIterator(const KEPBVHNodeConst& node) : _children(node.GetChildren()) {}

        void Begin() { _position = 1; }
        bool End() const { return _position > _children.Size(); }
        void operator++() { ++_position; }
        KEPBVHNodeConst* operator*() const { return End() ? nullptr : _children[_position]; }

    private:
        const KEPListPtrKEPBVHNodeConst& _children;
        int _position = 1;
    };

    virtual ~KEPBVHNodeConst();

    const KEPPolyBoundingVolume* GetBoundingVolume() const { return _volume.get(); }
    /// Another volume around the same content, for a finer test; may be null.
    virtual const KEPPolyBoundingVolume* GetSecondBoundingVolume() const { return _secondVolume.get(); }
    virtual int GetNbChildren() const { return GetChildren().Size(); }
    virtual KEPBVHAttribute* GetAttribute() const { return PeekAttribute(); }
    /// Makes every node below this one.
    virtual void ForceExpand();
    /// Deletes the nodes below that can be made again.
    virtual void ForceCollapse(int level);
    /// Drops, here and below, what can be computed again.
    virtual void FlushMemory();
    virtual const KEPListPtrKEPBVHNodeConst& GetChildren() const { return _children; }
    virtual BVHNodeType GetType() const { return ePlainNode; }

    /// Whether the node is used by one thread only, and so takes no lock.
    bool IsMutexFree() const { return _isMutexFree.load(std::memory_order_relaxed); }

protected:
    KEPBVHNodeConst() = default;
    /// A copy has the source's volumes and its mutex-free flag, but neither children nor attribute: those have one
    /// owner.
    KEPBVHNodeConst(const KEPBVHNodeConst& other);
    KEPBVHNodeConst& operator=(const KEPBVHNodeConst& other);

    /// The attribute as it stands, without making it.
    KEPBVHAttribute* PeekAttribute() const { return _attribute.load(std::memory_order_acquire); }
    void DeleteChildren();

    KEPListPtrKEPBVHNodeConst _children;
    std::unique_ptr<KEPPolyBoundingVolume> _volume;
    std::unique_ptr<KEPPolyBoundingVolume> _secondVolume;
    std::atomic<KEPBVHAttribute*> _attribute = nullptr;
    std::atomic<bool> _isMutexFree = false;
};

/// A node as builders see it.
class KEP_EXPORT KEPBVHNode : public KEPBVHNodeConst {
public:
    KEPBVHNode() = default;
    explicit KEPBVHNode(std::unique_ptr<KEPPolyBoundingVolume> volume) { _volume = std::move(volume); }

    using KEPBVHNodeConst::GetBoundingVolume;
    using KEPBVHNodeConst::GetSecondBoundingVolume;
    KEPPolyBoundingVolume* GetBoundingVolume() { return _volume.get(); }
    virtual KEPPolyBoundingVolume* GetSecondBoundingVolume() { return _secondVolume.get(); }

    /// Both answer the volume that was there before.
    std::unique_ptr<KEPPolyBoundingVolume> SetBoundingVolume(std::unique_ptr<KEPPolyBoundingVolume> volume)
    {
        return std::exchange(_volume, std::move(volume));
    }
    std::unique_ptr<KEPPolyBoundingVolume> SetSecondBoundingVolume(std::unique_ptr<KEPPolyBoundingVolume> volume)
    {
        return std::exchange(_secondVolume, std::move(volume));
    }

    /// Publishes the attribute to other threads, and deletes the former one.
    void SetAttribute(std::unique_ptr<KEPBVHAttribute> attribute);
    void AddChild(std::unique_ptr<KEPBVHNodeConst> child);
    void SetMutexFree(bool isMutexFree = true) { _isMutexFree.store(isMutexFree, std::memory_order_relaxed); }
};

/// Walks nodes; one of them may be null.
class KEP_EXPORT KEPBVHNodeIterator {
public:
    virtual ~KEPBVHNodeIterator() = default;

    virtual void Begin() = 0;
    virtual bool End() const = 0;
    virtual void operator++() = 0;
    virtual KEPBVHNode* operator*() = 0;
};
