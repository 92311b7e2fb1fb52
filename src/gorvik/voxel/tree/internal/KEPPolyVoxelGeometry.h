#pragma once

#include "gorvik/platform/math/KEPMathBox.h"
#include "gorvik/voxel/tree/internal/KEPPolyVoxelPositions.h"

/// The box of a voxel tree and how it is cut.
struct KEPPolyVoxelGeometry {
    static constexpr KEPPolyVoxelTriple Octree = {2, 2, 2};

    /// The octree whose deepest voxels are the cells of a grid over the box.
    static KEPPolyVoxelGeometry FittedOverGrid(const KEPMathBox& gridBox, const KEPPolyVoxelTriple& nbCells);

    bool IsPosition(const KEPPolyVoxelTriple& position) const;
    KEPMathVector GetVoxelSize(int depth) const;
    /// The depth from which children would be thinner than the tolerance along the axis; 0 when there is none.
    int FindDisabledCut(int axis) const;

    bool operator==(const KEPPolyVoxelGeometry&) const = default;

    KEPMathBox box = {{}, {}};
    KEPPolyVoxelTriple counts = Octree;
    int depthMajorant = 0;
};
