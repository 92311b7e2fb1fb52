/*
 * Sorts mesh vertices into cubic voxels, each created when a first vertex falls into it. The
 * constructors fix the lower corner, the voxel size and the counts, and leave the counts at zero
 * when no grid can be made. Adding and removing take the vertex position from the mesh, turn it
 * into a single voxel number and use that as the key of the voxel table.
 */
#include "gorvik/voxel/grid/KEPPolyMeshGridPartition.h"

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/voxel/grid/internal/KEPPolyGridCounts.h"

#include <cmath>

namespace {

/// The size of which that many voxels reach strictly beyond the longest side of the box.
double VoxelSizeFor(const KEPMathBox& box, unsigned nbVoxels)
{
    constexpr double SpareShareOfVoxel = 1.0 / 8;
    const KEPMathVector extents = box.GetSize();
    const int axis = extents.z > std::max(extents.x, extents.y) ? 2 : extents.x > extents.y ? 0 : 1;
    const double size = extents[axis] / nbVoxels;
    if (nbVoxels * size + box.GetLow()[axis] > box.GetHigh()[axis])
        return size;
    // When the voxels would end exactly at the upper side, an eighth of a voxel is spread over
    // them: a side of 8 from 0 in 4 voxels gives 2.0625 instead of 2.
    return (extents[axis] + size * SpareShareOfVoxel) / nbVoxels;
}

} // namespace

KEPPolyMeshGridPartition::KEPPolyMeshGridPartition(const KEPMathBox& box, unsigned nbVoxels, const KEPIPolyMesh& mesh)
    : _mesh(mesh)
{
    if (box.IsEmpty() || nbVoxels < 2)
        return;
    _box = box;
    _voxelSize = VoxelSizeFor(box, nbVoxels);
    if (!(_voxelSize > 0))
        return;
    KEPMathVector counts;
    for (int axis = 0; axis < 3; ++axis) {
        counts[axis] = std::floor(box.GetSize()[axis] / _voxelSize);
        // The floor stops one short of reaching beyond the box, and rounding may cost one more,
        // hence up to two steps. An axis without extent still gets one voxel.
        for (int step = 0; step < 2 && box.GetHigh()[axis] >= box.GetLow()[axis] + counts[axis] * _voxelSize; ++step)
            ++counts[axis];
    }
    _counts = KEPCheckedGridCounts(counts).value_or(_counts);
}

KEPPolyMeshGridPartition::KEPPolyMeshGridPartition(const KEPMathBox& box, double voxelSize, const KEPIPolyMesh& mesh)
    : _mesh(mesh)
{
    if (box.IsEmpty())
        return;
    _box = box;
    if (!(voxelSize > 0))
        return;
    _voxelSize = voxelSize;
    KEPMathVector counts;
    // CountVoxelsBelow reads _box and _voxelSize, so both are set first. With size 2 from 0, an
    // upper side of 4 gives 2 + 1 = 3 voxels, and the box grows to 6.
    for (int axis = 0; axis < 3; ++axis)
        counts[axis] = CountVoxelsBelow(axis, box.GetHigh()[axis]) + 1;
    if (const auto checked = KEPCheckedGridCounts(counts)) {
        _counts = *checked;
        _box = {box.GetLow(), box.GetLow() + counts * voxelSize};
    }
}

double KEPPolyMeshGridPartition::CountVoxelsBelow(int axis, double coordinate) const
{
    const double low = _box.GetLow()[axis];
    const double count = std::floor((coordinate - low) / _voxelSize);
    // The division can round to just below a boundary, so the next boundary is also tested by
    // multiplying.
    return coordinate >= low + (count + 1) * _voxelSize ? count + 1 : count;
}

std::optional<unsigned> KEPPolyMeshGridPartition::GetVoxelIndex(const KEPMathPoint& point) const
{
    unsigned voxel = 0;
    for (int axis = 2; axis >= 0; --axis) {
        double index = CountVoxelsBelow(axis, point[axis]);
        // Rounding must not push a point of the box out of a grid that reaches only just beyond it.
        if (index == _counts[axis] && point[axis] < _box.GetLow()[axis] + index * _voxelSize)
            --index;
        // Written so that a NaN fails too, before the cast.
        if (!(index >= 0 && index < _counts[axis]))
            return std::nullopt;
        // x runs fastest: with counts 4, 3, 2 the voxel at (1, 2, 1) gets (1 * 3 + 2) * 4 + 1 =
        // 21.
        voxel = voxel * _counts[axis] + static_cast<unsigned>(index);
    }
    return voxel;
}

KEPPolyMeshGridVoxel* KEPPolyMeshGridPartition::GetVoxel(const KEPMathPoint& point) const
{
    const std::optional<unsigned> index = GetVoxelIndex(point);
    const auto* voxel = index ? _voxels.Find(*index) : nullptr;
    return voxel ? voxel->get() : nullptr;
}

KEPStatus KEPPolyMeshGridPartition::AddVertex(int vertex)
{
    if (GetNbVoxels() == 0)
        return E_FAIL;
    KEPMathPoint position;
    KEP_TRY(_mesh.GetVertexPosition(vertex, position));
    const std::optional<unsigned> index = GetVoxelIndex(position);
    if (!index)
        return E_FAIL;

    std::unique_ptr<KEPPolyMeshGridVoxel>& voxel = _voxels[*index];
    if (!voxel)
        voxel = std::make_unique<KEPPolyMeshGridVoxel>();
    const auto place = std::ranges::lower_bound(voxel->_vertices, vertex);
    if (place != voxel->_vertices.end() && *place == vertex)
        return E_FAIL;
    voxel->_vertices.insert(place, vertex);
    ++_nbVertices;
    return S_OK;
}

// The voxel is found from the position the mesh gives now, so remove a vertex before moving it to
// another voxel. An emptied voxel stays in the table, which keeps pointers from GetVoxel valid.
KEPStatus KEPPolyMeshGridPartition::RemoveVertex(int vertex)
{
    KEPMathPoint position;
    KEPPolyMeshGridVoxel* voxel =
        KEPSucceeded(_mesh.GetVertexPosition(vertex, position)) ? GetVoxel(position) : nullptr;
    if (!voxel)
        return E_FAIL;
    const auto found = std::ranges::equal_range(voxel->_vertices, vertex);
    if (found.empty())
        return E_FAIL;
    voxel->_vertices.erase(found.begin());
    --_nbVertices;
    return S_OK;
}
