#pragma once

#include "gorvik/platform/base/KEPRef.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/spatial/KEPBVHNode.h"

/// Gives a node one child for each piece of its mesh, bounded by an axis-aligned box and an oriented one.
class KEP_EXPORT KEPPolyBVHTopDownBuilder {
public:
    /// Both build alike; any other value gives E_NOTIMPL.
    enum EntityType : unsigned int { eAllEntities = 0, eFaces = 1 };

    /// The depth that makes one level of smart nodes, which go on by themselves when they are asked.
    static constexpr int OnDemand = -1;

    /// The flags are for the smart nodes that it makes.
    KEPPolyBVHTopDownBuilder(unsigned int maxTrianglesPerNode, bool mutexFree, bool deleteIntermediateData)
        : _maxTriangles(maxTrianglesPerNode), _mutexFree(mutexFree), _deleteIntermediateData(deleteIntermediateData)
    {}

    /// Splits this mesh instead of the node's own; null undoes that.
    void ForceSetRootMesh(KEPIPolyMesh* mesh) { _forcedMesh = KEPShare(mesh); }

    /// A positive depth makes at most that many levels of plain nodes. The position may be null, and must outlive the
    /// smart nodes. E_INVALIDARG for a node without a mesh or a volume, and for a maximum of 0.
    KEPStatus Run(int depth, KEPBVHNode& node, const KEPMathTransformation* position, EntityType type,
                  double inflation);
    KEPStatus Run(KEPBVHNode& node, const KEPMathTransformation* position, EntityType type, double inflation)
    {
        return Run(OnDemand, node, position, type, inflation);
    }

private:
    KEPStatus Run(KEPIPolyMesh& mesh, KEPBVHNode& node, const KEPMathTransformation* position, EntityType type,
                  int depth) const;
    KEPStatus Split(const KEPIPolyMesh& mesh, const KEPBVHNode& node, const KEPMathTransformation* position,
                    KEPIPolySurfaceIterator*& pieces) const;
    std::unique_ptr<KEPBVHNode> MakeChild(KEPIPolyMesh& piece, const KEPMathTransformation* position, int depth) const;
    std::unique_ptr<KEPBVHAttribute> MakeAttribute(KEPIPolyMesh& piece) const;

    unsigned int _maxTriangles;
    double _inflation = 0;
    const KEPPolyBVHAttribute* _rootAttribute = nullptr;
    KEPRef<KEPIPolyMesh> _forcedMesh;
    bool _mutexFree;
    bool _deleteIntermediateData;
};
