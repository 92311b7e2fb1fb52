#pragma once

#include "gorvik/bvh/attributes/KEPPolyCellId.h"
#include "gorvik/bvh/trees/KEPBVHSmartNode.h"
#include "gorvik/platform/base/KEPRef.h"

/// A smart node over a piece of a mesh. A flush drops its attribute, and a leaf then keeps only the list of its
/// triangles. The leaf makes its attribute again on demand, once its parent has been asked for its children.
class KEP_EXPORT KEPPolyBVHSubMeshSmartNode : public KEPBVHSmartNode {
public:
    KEPPolyBVHSubMeshSmartNode(int maxPerNode, bool mutexFree, bool deleteIntermediateData)
        : KEPBVHSmartNode(maxPerNode, mutexFree, deleteIntermediateData)
    {}

    /// The mesh that the piece is cut from, and its optional placement. Both are borrowed.
    KEPIPolyMesh* GetSupportMesh() const { return _support; }
    void SetSupportMesh(KEPIPolyMesh* support) { _support = support; }
    void SetPosition(const KEPMathTransformation* position) { _position = position; }

    /// Makes the attribute again, when it is missing and can be made.
    void DecompressSubMesh();

    KEPBVHAttribute* GetAttribute() const override;
    /// A node that has given its own triangles up keeps its children, which hold them.
    void ForceCollapse(int level) override;
    void FlushMemory() override;
    BVHNodeType GetType() const override { return eSubMeshSmartNode; }

protected:
    void Expand() override;
    KEPIPolyMesh* GetSupportOfChildren() const override { return _support; }

private:
    struct KEP_EXPORT DestroyCompressed {
        void operator()(void* data) const;
    };

    /// False when the triangles would be lost with the attribute.
    bool CompressSubMesh();

    std::unique_ptr<void, DestroyCompressed> _compressed;
    /// Kept with the compressed form: the support does not tell apart the faces that share it.
    KEPRef<KEPCellId> _faceId;
    std::atomic<KEPIPolyMesh*> _support = nullptr;
    const KEPMathTransformation* _position = nullptr;
};
