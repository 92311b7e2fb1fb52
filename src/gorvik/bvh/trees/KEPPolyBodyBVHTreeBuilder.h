#pragma once

#include "gorvik/platform/spatial/KEPBVHTree.h"

class KEPPolyBody;

/// Builds the hierarchy of a body, or of several: a leaf for each face, one for each edge and one for all the vertices.
/// The root of each body has a body attribute, which keeps the body alive.
class KEP_EXPORT KEPPolyBodyBVHTreeBuilder : public KEPBVHTreeBuilder {
public:
    /// The cells that get leaves. Any other value gives E_NOTIMPL.
    enum EntityType : unsigned int { eAllEntities = 0, eFaces = 1, eEdges = 2, eVertices = 3, eFacesAndEdges = 4 };

    /// The volume type is eAABB, eSphere or eOBB, which adds an oriented box to the axis-aligned one.
    /// Face leaves expand on demand down to the maximum; with a maximum of 0 they never do.
    KEPPolyBodyBVHTreeBuilder(SpatialOptimization optimization, KEPPolyBoundingVolume::TypeID volumeType,
                              unsigned int maxTrianglesPerNode, double inflation)
        : KEPBVHTreeBuilder(optimization),
          _maxTriangles(maxTrianglesPerNode),
          _volumeType(volumeType),
          _inflation(inflation)
    {}

    /// Marks the body attributes with eBuiltWithCanonics.
    void UseCanonics(bool use) { _useCanonics = use; }
    /// Makes the inner nodes below a face give their sub-mesh up.
    void DeleteIntermediateData(bool erase) { _deleteIntermediateData = erase; }

    /// The tree is the caller's. The optional position is copied. E_FAIL when no cell can be bounded.
    KEPStatus Run(KEPPolyBody& body, const KEPMathTransformation* position, EntityType type, KEPBVHTree*& tree,
                  bool addBodySag) const;
    /// The lists hold KEPPolyBody and KEPMathTransformation pointers. Positions are used only when each body has one.
    /// Bodies that give no tree are left out; S_FALSE, and no tree, when none is left.
    KEPStatus Run(const KEPRawCollPV& bodies, const KEPRawCollPV* positions, EntityType type, KEPBVHTree*& tree,
                  bool addBodySag) const;

private:
    class LeafMaker;

    unsigned int _maxTriangles;
    KEPPolyBoundingVolume::TypeID _volumeType;
    bool _useCanonics = false;
    double _inflation;
    bool _deleteIntermediateData = false;
};
