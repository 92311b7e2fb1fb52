#pragma once

#include <array>
#include <string>
#include <vector>

/// Three ints, one an axis: the counts of a subdivision, or a position in one, from 1.
using KEPPolyVoxelTriple = std::array<int, 3>;

/// Where each voxel lies in its father, in as few bytes as the subdivision allows: one for up to 256 children, else
/// some for each axis. Positions are stored in slots numbered from 1.
class KEPPolyVoxelPositions {
public:
    explicit KEPPolyVoxelPositions(const KEPPolyVoxelTriple& counts);

    int GetSize() const { return static_cast<int>(_pool.size() / _width); }

    /// Answers the new slot.
    int Append(const KEPPolyVoxelTriple& position);
    void Set(int slot, const KEPPolyVoxelTriple& position);
    KEPPolyVoxelTriple Get(int slot) const { return IsOneByte() ? _byCode[ByteAt(slot)] : GetPerAxis(slot); }

private:
    static constexpr int NbByteCodes = 256;

    bool IsOneByte() const { return _width == 1; }
    unsigned char ByteAt(int slot) const { return static_cast<unsigned char>(_pool[slot - 1]); }
    KEPPolyVoxelTriple GetPerAxis(int slot) const;

    KEPPolyVoxelTriple _counts;
    KEPPolyVoxelTriple _bytesPerAxis = {};
    std::size_t _width = 1;
    std::vector<KEPPolyVoxelTriple> _byCode;
    std::string _pool;
};
