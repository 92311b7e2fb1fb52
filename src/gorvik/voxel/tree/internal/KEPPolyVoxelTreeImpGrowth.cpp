/*
 * Widens the box of a tree to reach another box while keeping its voxels and their numbers. A tree
 * with one level of cells can gain cells at its sides; otherwise new levels go above the root,
 * whose old box becomes one voxel of the larger one. Both ways settle whether they can succeed
 * before they change anything, so a refusal leaves the tree as it was. A flat axis gives no usable
 * step length, so voxels get new positions along it.
 */
#include "gorvik/voxel/tree/internal/KEPPolyVoxelTreeImp.h"

#include <climits>
#include <cmath>

namespace {

/// The depth majorant of a root with one level of cells.
constexpr int GridDepth = 2;

/// How many steps of one length an axis needs on each side to reach the wanted box.
struct Steps {
    Steps(const KEPMathBox& present, const KEPMathBox& wanted, int axis, double length)
        : below(Cover(present.GetLow()[axis] - wanted.GetLow()[axis], length)),
          above(Cover(wanted.GetHigh()[axis] - present.GetHigh()[axis], length))
    {}

    // Growth within the tolerance takes no step. Present 0 to 10, wanted -3 to 25 and length 10
    // give ceil(0.3) = 1 below and ceil(1.5) = 2 above.
    static double Cover(double growth, double length) { return growth > KEPEpsg ? std::ceil(growth / length) : 0; }

    double below;
    double above;
};

/// The cell, from 0, at that distance from the first. Cells thinner than the tolerance are not told apart.
int CellAt(double distance, double cellSize, int count)
{
    return cellSize < KEPEpsg ? 0 : static_cast<int>(std::clamp(std::floor(distance / cellSize), 0.0, count - 1.0));
}

/// 0 when no axis has cells thicker than the tolerance.
double MeanCellSize(const KEPMathVector& cell)
{
    double sum = 0;
    int count = 0;
    for (const double size : {cell.x, cell.y, cell.z}) {
        sum += size > KEPEpsg ? size : 0;
        count += size > KEPEpsg;
    }
    return count != 0 ? sum / count : 0;
}

bool IsFinite(const KEPMathVector& size)
{
    return std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z);
}

bool IsFlat(const KEPMathBox& box, int axis)
{
    return box.GetSize()[axis] <= KEPEpsg;
}

/// The levels to put above the root for it to reach the wanted box; none when that cannot be done.
std::optional<int> CountNewLevels(const KEPPolyVoxelGeometry& geometry, const KEPMathBox& wanted)
{
    int nbLevels = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (IsFlat(geometry.box, axis))
            continue;
        const Steps steps(geometry.box, wanted, axis, geometry.box.GetSize()[axis]);
        const double width = 1 + steps.below + steps.above;
        // A count of 1 cannot widen the box: its powers stay at 1, and the loop below would not
        // end.
        if (width > 1 && geometry.counts[axis] == 1)
            return std::nullopt;
        // The level count carries over from axis to axis, so the neediest one decides. One step
        // below and two above make a width of 4, hence 2 levels when the count is 2.
        while (std::pow(geometry.counts[axis], nbLevels) < width)
            ++nbLevels;
    }
    return geometry.depthMajorant <= INT_MAX - nbLevels ? std::optional(nbLevels) : std::nullopt;
}

KEPMathBox GrownBox(const KEPPolyVoxelGeometry& geometry, const KEPMathBox& wanted, int nbLevels)
{
    KEPMathPoint low = wanted.GetLow();
    KEPMathPoint high = wanted.GetHigh();
    for (int axis = 0; axis < 3; ++axis) {
        if (IsFlat(geometry.box, axis))
            continue;
        const double extent = geometry.box.GetSize()[axis];
        const double below = Steps(geometry.box, wanted, axis, extent).below;
        low[axis] = geometry.box.GetLow()[axis] - below * extent;
        // The extent grows by an exact power of the count, and what is not used below goes above:
        // 10 + (4 - 1 - 1) * 10 = 30 for that width of 4.
        high[axis] = geometry.box.GetHigh()[axis] + (std::pow(geometry.counts[axis], nbLevels) - below - 1) * extent;
    }
    return {low, high};
}

/// The positions that lead from the new root to the old one and, along a flat axis, on through the old levels.
std::vector<KEPPolyVoxelTriple> PathToOldContent(const KEPPolyVoxelGeometry& old, const KEPMathBox& wanted,
                                                 int nbNewLevels, int nbOldLevels)
{
    std::vector<KEPPolyVoxelTriple> path(nbNewLevels + nbOldLevels);
    for (int axis = 0; axis < 3; ++axis) {
        const int count = old.counts[axis];
        if (IsFlat(old.box, axis)) {
            double distance = old.box.GetLow()[axis] - wanted.GetLow()[axis];
            double cellSize = wanted.GetSize()[axis];
            for (KEPPolyVoxelTriple& position : path) {
                // Follows the cell that holds the old low down through the levels: 5 in a range of
                // 0 to 8, halved each time, gives positions 2, 1, 2.
                cellSize /= count;
                position[axis] = CellAt(distance, cellSize, count) + 1;
                distance -= (position[axis] - 1) * cellSize;
            }
            continue;
        }
        double below = Steps(old.box, wanted, axis, old.box.GetSize()[axis]).below;
        // The steps below, written in base count, are the path, with the last digit nearest the
        // old root. One step over two levels of halving gives position 1 under the new root, then
        // 2.
        for (int level = nbNewLevels - 1; level >= 0; --level, below = std::floor(below / count))
            path[level][axis] = static_cast<int>(std::fmod(below, count)) + 1;
    }
    return path;
}

} // namespace

void KEPPolyVoxelTreeImp::IncreaseDefinitionBoxWith(const KEPMathBox& box, int mode)
{
    const KEPMathBox& present = _geometry.box;
    KEPMathBox wanted;
    wanted.SetToUnion(present, box);
    if (present.IsContaining(box) || !IsFinite(wanted.GetSize()))
        return;
    if (mode == eGrowAsGridIfOneLevel && _geometry.depthMajorant == GridDepth)
        return GrowAsGrid(wanted);

    for (int axis = 0; axis < 3; ++axis) {
        // An axis that cannot be cut may grow on one side; when both are needed, the whole request
        // is dropped.
        const bool canBeCut = _disabledCut[axis] == 0 && _geometry.counts[axis] > 1;
        if (!canBeCut && wanted.GetLow()[axis] < present.GetLow()[axis] &&
            wanted.GetHigh()[axis] > present.GetHigh()[axis])
            return;
    }
    GrowUpward(wanted);
}

void KEPPolyVoxelTreeImp::GrowAsGrid(const KEPMathBox& wanted)
{
    const KEPMathVector cell = _geometry.GetVoxelSize(GridDepth);
    const double meanCell = MeanCellSize(cell);
    if (meanCell == 0)
        return;

    const KEPMathBox& present = _geometry.box;
    KEPMathPoint low = wanted.GetLow();
    KEPMathPoint high = wanted.GetHigh();
    Triple counts;
    Triple shift;
    std::array<bool, 3> isRebuilt{};
    for (int axis = 0; axis < 3; ++axis) {
        isRebuilt[axis] = _disabledCut[axis] != 0 || cell[axis] < KEPEpsg;
        const double extent = wanted.GetSize()[axis];
        const Steps steps(present, wanted, axis, isRebuilt[axis] ? meanCell : cell[axis]);
        // A rebuilt axis is divided afresh into cells no larger than the mean: extent 10 and mean
        // 3 give 4 cells of 2.5. The others keep their cell size and gain whole cells.
        const double count = isRebuilt[axis] ? std::max(std::ceil(extent / meanCell), 1.0)
                                             : _geometry.counts[axis] + steps.below + steps.above;
        // The negated test also refuses NaN, before a cast to int that could not hold the value.
        if (!(count <= INT_MAX))
            return;
        counts[axis] = static_cast<int>(count);
        if (isRebuilt[axis]) {
            shift[axis] = CellAt(present.GetLow()[axis] - low[axis], extent / count, counts[axis]);
        } else {
            shift[axis] = static_cast<int>(steps.below);
            low[axis] = present.GetLow()[axis] - steps.below * cell[axis];
            high[axis] = present.GetHigh()[axis] + steps.above * cell[axis];
        }
    }

    // The reference present names this box, so it must not change before the loop is done.
    _geometry.box = {low, high};
    Reposition(counts, [&](Triple position, int) {
        // With two cells added below, position 1 becomes 3. On a rebuilt axis, every voxel lands
        // in the cell that holds the old low.
        for (int axis = 0; axis < 3; ++axis)
            position[axis] = shift[axis] + (isRebuilt[axis] ? 1 : position[axis]);
        return position;
    });
    ComputeDisabledCuts();
}

void KEPPolyVoxelTreeImp::GrowUpward(const KEPMathBox& wanted)
{
    const KEPPolyVoxelGeometry old = _geometry;
    const std::optional<int> nbLevels = CountNewLevels(old, wanted);
    if (!nbLevels)
        return;
    const KEPMathBox grown = GrownBox(old, wanted, *nbLevels);
    if (grown.IsEmpty() || !IsFinite(grown.GetSize()))
        return;

    _geometry.box = grown;
    _geometry.depthMajorant += *nbLevels;
    // On an axis that is not flat, 0 stays right: the extent grows by one factor of the count for
    // each level added, so the finest voxels keep their size.
    for (int axis = 0; axis < 3; ++axis) {
        if (_disabledCut[axis] != 0)
            _disabledCut[axis] = _geometry.FindDisabledCut(axis);
    }
    if (_voxels.empty())
        return;

    const std::vector<Triple> path = PathToOldContent(old, wanted, *nbLevels, GetDownwardDepth(nullptr, -1) - 1);
    // Must run while _root is still the old root, which has no position to move. The first entries
    // of the path, one for each new level, lead to that root, so its children, at depth 2, use the
    // entry just after them.
    Reposition(old.counts, [&](Triple position, int depth) {
        for (int axis = 0; axis < 3; ++axis) {
            if (IsFlat(old.box, axis))
                position[axis] = path[*nbLevels + depth - 2][axis];
        }
        return position;
    });
    if (*nbLevels == 0)
        return;

    // With 10 voxels and 2 new levels, 11 becomes the root, 12 its child, and the old root goes
    // under 12.
    const int oldRoot = std::exchange(_root, AddVoxels(*nbLevels));
    for (int level = 0; level < *nbLevels; ++level)
        Adopt(_root + level, level + 1 < *nbLevels ? _root + level + 1 : oldRoot, path[level]);
}
