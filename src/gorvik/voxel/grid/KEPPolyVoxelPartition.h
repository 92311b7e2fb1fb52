#pragma once

#include "gorvik/platform/base/KEPRefCounted.h"
#include "gorvik/platform/math/KEPMathBox.h"

#include <array>

/// A regular grid of cubic voxels, centred on a box that it covers. Indices (i, j, k) count from 0, and the number of a
/// voxel is (ny k + j) nx + i. An empty box, a size of 0 or more voxels than an int can number give no voxels.
class KEP_EXPORT KEPPolyVoxelPartition : public KEPRefCounted {
public:
    /// About that many voxels.
    KEPPolyVoxelPartition(const KEPMathBox& box, unsigned count);
    /// An axis on which the box is flat gets no voxels.
    KEPPolyVoxelPartition(const KEPMathBox& box, double voxelSize);

    unsigned GetNbVoxels(unsigned axis) const { return axis < 3 ? _counts[axis] : 0; }
    unsigned GetNbVoxels() const { return _counts[0] * _counts[1] * _counts[2]; }
    double GetVoxelSize() const { return _voxelSize; }

    void GetBoundingBox(KEPMathBox& box) const { box = _box; }
    /// From the lower corner of one voxel to the upper corner of another.
    void GetBoundingBox(int first, int last, KEPMathBox& box) const;
    void GetBoundingBox(int i1, int i2, int j1, int j2, int k1, int k2, KEPMathBox& box) const;

    unsigned ConvertIndex(int i, int j, int k) const { return (_counts[1] * k + j) * _counts[0] + i; }
    void ConvertIndex(unsigned voxel, int& i, int& j, int& k) const;

    /// The indices of a point may lie outside the grid, and its number then means nothing: see IsVoxelInPartition.
    int GetVoxel(const KEPMathPoint& point, unsigned axis) const;
    void GetVoxel(const KEPMathPoint& point, int& i, int& j, int& k) const;
    unsigned GetVoxel(const KEPMathPoint& point) const;

    double GetVoxelCenter(int index, unsigned axis) const { return GetLimit(axis, index + 0.5); }
    void GetVoxelCenter(int i, int j, int k, KEPMathPoint& center) const;
    void GetVoxelCenter(unsigned voxel, KEPMathPoint& center) const;

    /// The point in voxel units, from the lower corner of the grid.
    KEPMathPoint GetVoxelCoord(const KEPMathPoint& point) const;
    double GetVoxelCoord(const KEPMathPoint& point, unsigned axis) const;

    bool IsVoxelInPartition(int i, int j, int k) const;
    bool IsVoxelInPartition(unsigned voxel) const { return voxel < GetNbVoxels(); }

private:
    void CoverBox(const KEPMathBox& box, const KEPMathVector& counts, double voxelSize);
    /// The coordinate that lies that many voxels above the lower corner.
    double GetLimit(unsigned axis, double index) const;

    KEPMathBox _box = {{}, {}};
    double _voxelSize = 0;
    std::array<unsigned, 3> _counts = {};
};
