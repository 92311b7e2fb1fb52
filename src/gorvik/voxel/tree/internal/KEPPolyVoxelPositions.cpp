/*
 * Keeps positions as zero-based codes in a byte pool, either one byte decoded by table or separate
 * digits for each axis; the counts given at construction fix the format.
 */
#include "gorvik/voxel/tree/internal/KEPPolyVoxelPositions.h"

#include "gorvik/voxel/tree/KEPPolyVoxelTree.h"

KEPPolyVoxelPositions::KEPPolyVoxelPositions(const KEPPolyVoxelTriple& counts) : _counts(counts)
{
    const auto [nx, ny, nz] = counts;
    // The product is taken in double because three large ints could overflow.
    if (static_cast<double>(nx) * ny * nz <= NbByteCodes) {
        // The table index is the code that Set writes: with counts {2, 2, 2}, position {2, 1, 2}
        // gives (1 * 2 + 0) * 2 + 1 = 5.
        for (int code = 0; code < nx * ny * nz; ++code)
            _byCode.push_back({code / nz / ny + 1, code / nz % ny + 1, code % nz + 1});
        return;
    }
    _width = 0;
    for (int axis = 0; axis < 3; ++axis)
        _width += _bytesPerAxis[axis] = KEPPolyVoxelTree::GetNbBytesToCode(counts[axis]);
}

int KEPPolyVoxelPositions::Append(const KEPPolyVoxelTriple& position)
{
    _pool.append(_width, '\0');
    Set(GetSize(), position);
    return GetSize();
}

void KEPPolyVoxelPositions::Set(int slot, const KEPPolyVoxelTriple& position)
{
    const KEPPolyVoxelTriple digits = {position[0] - 1, position[1] - 1, position[2] - 1};
    char* code = &_pool[(slot - 1) * _width];
    if (IsOneByte())
        *code = static_cast<char>((digits[0] * _counts[1] + digits[1]) * _counts[2] + digits[2]);
    else
        KEPPolyVoxelTree::Encode(3, _bytesPerAxis.data(), digits.data(), code);
}

KEPPolyVoxelTriple KEPPolyVoxelPositions::GetPerAxis(int slot) const
{
    KEPPolyVoxelTriple digits;
    KEPPolyVoxelTree::Decode(3, _bytesPerAxis.data(), &_pool[(slot - 1) * _width], digits.data());
    return {digits[0] + 1, digits[1] + 1, digits[2] + 1};
}
