#pragma once

#include "gorvik/voxel/grid/KEPPolyVoxelPartition.h"

#include <optional>
#include <vector>

/// Lists the voxels of a partition that something touches. The partition must outlive the iterator.
class KEP_EXPORT KEPPolyVoxelPartitionIterator {
public:
    virtual ~KEPPolyVoxelPartitionIterator() = default;

    virtual void Begin() = 0;
    virtual bool End() const = 0;
    virtual void Next() = 0;
    virtual void GetVoxel(unsigned& i, unsigned& j, unsigned& k) const;
    /// The number of the voxel; at the end, one that is not in the partition.
    virtual unsigned GetVoxel() const = 0;

protected:
    explicit KEPPolyVoxelPartitionIterator(const KEPPolyVoxelPartition& partition) : _partition(partition) {}

    const KEPPolyVoxelPartition& _partition;
};

/// The voxel of a point; none when the point lies outside the grid.
class KEP_EXPORT KEPPolyVoxelPartitionIteratorPoint final : public KEPPolyVoxelPartitionIterator {
public:
    KEPPolyVoxelPartitionIteratorPoint(const KEPPolyVoxelPartition& partition, const KEPMathPoint& point);

    void Begin() override { _isPassed = false; }
    bool End() const override { return _isPassed || !_voxel; }
    void Next() override { _isPassed = true; }
    using KEPPolyVoxelPartitionIterator::GetVoxel;
    unsigned GetVoxel() const override { return _isPassed || !_voxel ? _partition.GetNbVoxels() : *_voxel; }

private:
    std::optional<unsigned> _voxel;
    bool _isPassed = false;
};

/// The voxels that a triangle crosses, within the index ranges of its three corners.
class KEP_EXPORT KEPPolyVoxelPartitionIteratorTriangle final : public KEPPolyVoxelPartitionIterator {
public:
    KEPPolyVoxelPartitionIteratorTriangle(const KEPPolyVoxelPartition& partition, const KEPMathPoint* corners);

    void Begin() override { _cursor = 0; }
    bool End() const override { return _cursor >= _voxels.size(); }
    void Next() override { ++_cursor; }
    using KEPPolyVoxelPartitionIterator::GetVoxel;
    unsigned GetVoxel() const override { return End() ? _partition.GetNbVoxels() : _voxels[_cursor]; }

private:
    std::vector<unsigned> _voxels;
    std::size_t _cursor = 0;
};
