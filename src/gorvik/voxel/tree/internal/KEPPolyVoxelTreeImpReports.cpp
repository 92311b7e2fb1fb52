/*
 * Measures the tree, prints statistics by level and checks that its links are consistent.
 * GatherStatistics makes one row per level below a chosen voxel, and both GiveStatistics and
 * DumpVTreeStatistics draw on it. Check looks at the records first and, if they are sound, at the
 * voxels through FindFault; any fault makes it dump the tree.
 */
#include "gorvik/platform/io/KEPPolyFloatDump.h"
#include "gorvik/voxel/tree/internal/KEPPolyVoxelTreeImp.h"

#include <climits>

namespace {

enum TreeFault {
    eSound = 0,
    eBadFather = 1,
    eNotListedByFather = 2,
    eBadPosition = 3,
    eStrayRoot = 4,
    eRootWithPosition = 5,
    eChildCycle = 8
};

// Sizes are added up as long long and cut to what an int holds: 3000000000 becomes 2147483647.
int Saturated(long long bytes)
{
    return static_cast<int>(std::min<long long>(bytes, INT_MAX));
}

double Percentage(int part, int whole)
{
    return part * 100.0 / whole;
}

} // namespace

// The minimum starts at INT_MAX so that the first voxel of a level replaces it; a row is made when
// such a voxel is met, so that start value does not stay.
struct KEPPolyVoxelTreeImp::LevelStatistics {
    int nbVoxels = 0;
    int nbNonEmpty = 0;
    int nbIds = 0;
    int minNbIds = INT_MAX;
    int maxNbIds = 0;
};

int KEPPolyVoxelTreeImp::GetSizeInMemory(int* lostSpace) const
{
    constexpr long long OwnBytes = 8;
    constexpr long long VoxelBytes = sizeof(Voxel);
    if (lostSpace)
        *lostSpace = Saturated(_records.GetFreeBytes());
    // Counts the voxels there is room for, not just those in use.
    return Saturated(OwnBytes + VoxelBytes * _capacity + _records.GetSizeInMemory());
}

std::vector<KEPPolyVoxelTreeImp::LevelStatistics> KEPPolyVoxelTreeImp::GatherStatistics(int top)
{
    std::vector<LevelStatistics> levels;
    ForEachInSubtree(top, [&](int voxel, int level) {
        if (level >= _geometry.depthMajorant)
            return;
        // Adds at most one row at a time, so the walk must reach a level before the ones below it.
        // Level 0 is top itself, whatever its depth in the tree.
        LevelStatistics& row = level < std::ssize(levels) ? levels[level] : levels.emplace_back();
        const int nbIds = GetNbIds(voxel);
        ++row.nbVoxels;
        row.nbNonEmpty += nbIds != 0;
        row.nbIds += nbIds;
        row.minNbIds = std::min(row.minNbIds, nbIds);
        row.maxNbIds = std::max(row.maxNbIds, nbIds);
    });
    return levels;
}

// Each array given receives one entry per level found, so room for depthMajorant entries is
// enough. Null arrays are skipped, voxel 0 stands for the root, and maxDepth counts levels from
// the chosen voxel.
void KEPPolyVoxelTreeImp::GiveStatistics(int* nbVoxels, int* nbNonEmpty, int* nbIds, int* minNbIds, int* maxNbIds,
                                         int voxel, int* maxDepth, int* totalNbIds, int)
{
    const std::vector<LevelStatistics> levels = GatherStatistics(voxel == 0 ? _root : voxel);
    const auto give = [&](int* column, int LevelStatistics::*figure) {
        if (column)
            std::ranges::transform(levels, column, figure);
    };
    give(nbVoxels, &LevelStatistics::nbVoxels);
    give(nbNonEmpty, &LevelStatistics::nbNonEmpty);
    give(nbIds, &LevelStatistics::nbIds);
    give(minNbIds, &LevelStatistics::minNbIds);
    give(maxNbIds, &LevelStatistics::maxNbIds);

    int total = 0;
    for (const LevelStatistics& level : levels)
        total += level.nbIds;
    AssignIfAsked(totalNbIds, total);
    AssignIfAsked(maxDepth, static_cast<int>(levels.size()));
}

void KEPPolyVoxelTreeImp::DumpVTreeStatistics(KEPZOLOutput& output)
{
    constexpr double KiloByte = 1024;
    const std::vector<LevelStatistics> levels = GatherStatistics(_root);
    if (levels.empty())
        return;
    int total = 0;
    GiveStatistics(nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, &total, 0);
    int lost = 0;
    const int bytes = GetSizeInMemory(&lost);
    output << "\nCurrent tree: MaxDepth = " << levels.size() << ", _VTreeSize=" << GetVTreeSize()
           << " TotalNbIds=" << total << " Size in memory =" << bytes / KiloByte << " KBytes\n"
           << "   LostSpace = " << lost / KiloByte << " KBytes\t = " << Percentage(lost, bytes) << " percent\n";

    int depth = 0;
    double cumulated = 0;
    for (const LevelStatistics& level : levels) {
        // Shares are of ids, or of voxels when the tree holds no id, which also avoids dividing by
        // zero. With 3 of 10 ids a level shows 30, and cumulated adds up to about 100.
        const double share = total != 0 ? Percentage(level.nbIds, total) : Percentage(level.nbVoxels, GetVTreeSize());
        const char* kind = total != 0 ? "\t id-" : "\t ";
        cumulated += share;
        output << "    depth " << KEPRightAligned(++depth, 3) << " -> NbVoxels=" << level.nbVoxels
               << "\t NbNonEmptyVoxels" << level.nbNonEmpty << "\t NbIds=" << level.nbIds << kind << "percent=" << share
               << kind << "cumul=" << cumulated << '\n';
        if (total != 0)
            output << "                 MinNbIds=" << level.minNbIds << "\t MaxNbIds=" << level.maxNbIds;
        output << "\t diagonal=" << GetVoxelDiagonalSizeForDepth(depth) << '\n';
    }
}

int KEPPolyVoxelTreeImp::FindFault(bool checkRecords) const
{
    const int size = GetVTreeSize();
    std::vector<bool> isListed(size + 1);
    std::vector<int> nbChildren(size + 1);
    for (int father = 1; father <= size; ++father) {
        int& count = nbChildren[father];
        // A child counts as listed when it also names this father. The bound on count ends a chain
        // that runs in a circle: among 5 voxels a father has at most 4 children, so reaching 5
        // proves a cycle.
        for (int child = At(father).firstChild; IsVoxel(child) && count < size; child = At(child).nextSibling, ++count)
            isListed[child] = isListed[child] || At(child).father == father;
    }

    for (int number = 1; number <= size; ++number) {
        const Voxel& voxel = At(number);
        if (voxel.father == 0) {
            if (number != _root)
                return eStrayRoot;
            if (voxel.positionSlot != 0)
                return eRootWithPosition;
        } else if (!IsVoxel(voxel.father)) {
            return eBadFather;
        } else if (!isListed[number]) {
            return eNotListedByFather;
        } else if (voxel.positionSlot == 0 || voxel.positionSlot > _positions.GetSize()) {
            // Slot 0 belongs to the root, so other voxels need a slot from 1 to the size of the
            // table.
            return eBadPosition;
        }
        if (nbChildren[number] >= size)
            return eChildCycle;
        // An area of 0 means that the voxel has no record to check. A fault found here is passed
        // on in the records' own numbering.
        if (const int fault = checkRecords && voxel.area != 0 ? _records.CheckRecord(RecordOf(number)) : 0)
            return fault;
    }
    return eSound;
}

int KEPPolyVoxelTreeImp::Check(bool checkRecords)
{
    KEPZOLOutput& output = KEPZOLOutput::GetOut();
    int fault = _records.Check();
    if (fault == eSound) {
        fault = FindFault(checkRecords);
        if (fault != eSound)
            output << " VTree itself gave ko=" << fault << '\n';
    }
    if (fault != eSound)
        output << "VTree in error =\n" << *this << '\n';
    return fault;
}
