/*
 * Builds the voxel tree and walks it, with voxels named by number from 1 and 0 standing for none.
 * To add a child, AddVoxels extends the flat array, then Adopt links the voxel to its father and
 * records its position, with an index entry when the subdivision is large. Regions are not stored
 * but worked out from the positions on the way up to the root. Position codes depend on the
 * counts, so new counts go through Reposition, which rewrites codes and index together.
 */
#include "gorvik/voxel/tree/internal/KEPPolyVoxelTreeImp.h"

#include <cmath>

namespace {

/// The depth for a voxel size that cannot be told from zero.
constexpr int FinestDepth = 32;

/// The first depth at which an extent, cut in that many at each level, is within the size.
int DepthForSize(double extent, int count, double size)
{
    // An extent of 8 halved towards size 1 goes through 4, 2 and 1, which gives depth 4. A count
    // of 1 or an infinite extent would never shrink, hence both tests.
    int depth = 1;
    for (; count > 1 && extent > size && std::isfinite(extent); ++depth)
        extent /= count;
    return depth;
}

KEPMathBox OriginIfEmpty(const KEPMathBox& box)
{
    return box.IsEmpty() ? KEPMathBox({}, {}) : box;
}

} // namespace

std::unique_ptr<KEPPolyVoxelTreeImp> KEPPolyVoxelTreeImp::Make(const KEPMathBox* box, int idLength, const int* nsub,
                                                               int depthMajorant, bool fitOctreeOverGrid)
{
    const Triple counts = nsub ? Triple{nsub[0], nsub[1], nsub[2]} : KEPPolyVoxelGeometry::Octree;
    if (std::ranges::min(counts) < 1)
        return nullptr;

    std::unique_ptr<KEPPolyVoxelTreeImp> tree(
        new KEPPolyVoxelTreeImp(idLength, counts, depthMajorant, fitOctreeOverGrid));
    if (box && nsub) {
        tree->SetInitialBox(*box);
    } else if (box) {
        // Without counts there is no grid to fit over.
        tree->_geometry.box = OriginIfEmpty(*box);
        tree->ComputeDisabledCuts();
    }
    return tree;
}

// The record manager calls back into this very object, so the tree must keep its address; it
// cannot be copied.
KEPPolyVoxelTreeImp::KEPPolyVoxelTreeImp(int idLength, const Triple& counts, int depthMajorant, bool fitOctreeOverGrid)
    : _geometry{.counts = counts, .depthMajorant = depthMajorant},
      _fitOctreeOverGrid(fitOctreeOverGrid),
      _originalGridSize(counts),
      _positions(counts),
      _records(idLength, std::bind_front(&KEPPolyVoxelTreeImp::FollowMovedRecords, this))
{}

void KEPPolyVoxelTreeImp::SetInitialBox(const KEPMathBox& box)
{
    _geometry.box = OriginIfEmpty(box);
    if (_fitOctreeOverGrid) {
        _originalBox = _geometry.box;
        // Positions are rewritten first, as their codes follow the counts; those above 2 come down
        // to 2 to exist in an octree. The fitted geometry then replaces the depth majorant too: a
        // grid whose largest count is 5 gets 4, whatever was set before.
        Reposition(KEPPolyVoxelGeometry::Octree, [](Triple position, int) {
            return Triple{std::min(position[0], 2), std::min(position[1], 2), std::min(position[2], 2)};
        });
        _geometry = KEPPolyVoxelGeometry::FittedOverGrid(_originalBox, _originalGridSize);
    }
    ComputeDisabledCuts();
}

void KEPPolyVoxelTreeImp::SetInitialBox(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax)
{
    SetInitialBox(KEPMathBox({xMin, yMin, zMin}, {xMax, yMax, zMax}));
}

void KEPPolyVoxelTreeImp::SetDepthMajorant(int depth)
{
    _geometry.depthMajorant = depth;
    ComputeDisabledCuts();
}

void KEPPolyVoxelTreeImp::ComputeDisabledCuts()
{
    for (int axis = 0; axis < 3; ++axis)
        _disabledCut[axis] = _geometry.FindDisabledCut(axis);
}

void KEPPolyVoxelTreeImp::SetDepthFromVoxelSize(double size, int* depth)
{
    const KEPMathVector extents = _geometry.box.GetSize();
    const double longest = std::max({extents.x, extents.y, extents.z});
    _geometry.depthMajorant =
        size < KEPEpsg ? FinestDepth : DepthForSize(longest, std::ranges::max(_geometry.counts), size);
    AssignIfAsked(depth, _geometry.depthMajorant);
}

void KEPPolyVoxelTreeImp::SetDepthFromVoxelSize(double sizeX, double sizeY, double sizeZ, int* depth)
{
    const KEPMathVector extents = _geometry.box.GetSize();
    const auto [nx, ny, nz] = _geometry.counts;
    // One size too small to measure sends the whole tree to the finest depth; otherwise the axis
    // that needs the most cuts decides.
    if (sizeX < KEPEpsg || sizeY < KEPEpsg || sizeZ < KEPEpsg)
        _geometry.depthMajorant = FinestDepth;
    else
        _geometry.depthMajorant = std::max({DepthForSize(extents.x, nx, sizeX), DepthForSize(extents.y, ny, sizeY),
                                            DepthForSize(extents.z, nz, sizeZ)});
    AssignIfAsked(depth, _geometry.depthMajorant);
}

void KEPPolyVoxelTreeImp::GetVoxelSizeForDepth(int depth, double size[3])
{
    AssignAxesIfAsked(size, _geometry.GetVoxelSize(depth));
}

double KEPPolyVoxelTreeImp::GetVoxelDiagonalSizeForDepth(int depth)
{
    const double square = _geometry.GetVoxelSize(depth).SquareNorm();
    return square > KEPEpsg ? std::sqrt(square) : 0;
}

// Climbs to the root, folding each position into a fraction of the father: with two cuts an axis,
// position 2 inside position 1 gives (0 + 1) / 2 = 0.5, then (0.5 + 0) / 2 = 0.25 of the box.
// Voxel 0 has no father and so yields the whole box.
KEPPolyVoxelRegion KEPPolyVoxelTreeImp::RegionOf(int voxel) const
{
    // In units of the voxel reached so far on the way up.
    KEPMathVector offset;
    KEPMathVector size = _geometry.box.GetSize();
    for (; GetFatherVoxelNumber(voxel) != 0; voxel = At(voxel).father) {
        const Triple position = PositionOf(voxel);
        for (int axis = 0; axis < 3; ++axis) {
            offset[axis] = (offset[axis] + (position[axis] - 1)) / _geometry.counts[axis];
            size[axis] /= _geometry.counts[axis];
        }
    }
    const KEPMathVector extents = _geometry.box.GetSize();
    return {_geometry.box.GetLow() + KEPMathVector(offset.x * extents.x, offset.y * extents.y, offset.z * extents.z),
            size};
}

void KEPPolyVoxelTreeImp::GetVoxelCenterAndSize(int voxel, double* size, double* center, int* depth) const
{
    const KEPPolyVoxelRegion region = voxel == 0 || IsVoxel(voxel) ? RegionOf(voxel) : KEPPolyVoxelRegion();
    AssignAxesIfAsked(size, region.size);
    AssignAxesIfAsked(center, region.low + region.size / 2);
    if (depth)
        *depth = IsVoxel(voxel) ? GetDepth(voxel - 1) : 0;
}

// Counts the voxels up to and including the root, so the root has depth 1. The argument is an
// index from 0, one less than the voxel number.
int KEPPolyVoxelTreeImp::GetDepth(int voxelIndex) const
{
    if (voxelIndex < 0 || voxelIndex >= GetVTreeSize())
        return 0;
    int depth = 0;
    for (int voxel = voxelIndex + 1; voxel != 0; voxel = At(voxel).father)
        ++depth;
    return depth;
}

int KEPPolyVoxelTreeImp::GetDownwardDepth(int* nbNonEmptyVoxels, int voxelIndex)
{
    int height = 0;
    int nbNonEmpty = 0;
    // Capping the index before adding 1 avoids overflow. An index past the end becomes a number
    // that is no voxel, so nothing is visited and the height is 0.
    ForEachInSubtree(voxelIndex == -1 ? _root : std::min(voxelIndex, GetVTreeSize()) + 1, [&](int voxel, int level) {
        height = std::max(height, level + 1);
        nbNonEmpty += !IsVoxelEmpty(voxel);
    });
    AssignIfAsked(nbNonEmptyVoxels, nbNonEmpty);
    return height;
}

int KEPPolyVoxelTreeImp::GetSubTreeSize(int voxel) const
{
    if (voxel == 0 || voxel == _root)
        return GetVTreeSize();
    int size = 0;
    ForEachInSubtree(voxel, [&](int, int) { ++size; });
    return size;
}

int KEPPolyVoxelTreeImp::AddVoxels(int count)
{
    constexpr int CapacityIncrement = 20;
    const int size = GetVTreeSize() + count;
    if (size > _capacity) {
        // Capacity grows as 20, 60, 140 when voxels come one by one, which keeps reallocations
        // rare. Voxels may move here, so references from At must be taken again afterwards;
        // numbers stay valid.
        _capacity = std::max(2 * _capacity + CapacityIncrement, size);
        _voxels.reserve(_capacity);
    }
    _voxels.resize(size);
    return size - count + 1;
}

int KEPPolyVoxelTreeImp::GetOrAddRoot()
{
    // The first voxel added gets number 1, the value that _root starts with.
    return _voxels.empty() ? AddVoxels(1) : _root;
}

bool KEPPolyVoxelTreeImp::HasChildIndex() const
{
    constexpr double LongestListWalked = 27;
    const auto [nx, ny, nz] = _geometry.counts;
    // A 3 by 3 by 3 subdivision still walks sibling lists; 3 by 3 by 4 allows 36 children and uses
    // the index.
    return static_cast<double>(nx) * ny * nz > LongestListWalked;
}

// Puts the child at the head of the list, so siblings run from the last adopted to the first.
// Nothing here looks for a child already at that position; FindOrAddChild does so beforehand.
void KEPPolyVoxelTreeImp::Adopt(int father, int child, const Triple& position)
{
    At(child).positionSlot = _positions.Append(position);
    At(child).father = father;
    At(child).nextSibling = std::exchange(At(father).firstChild, child);
    if (HasChildIndex())
        _childIndex.Insert({father, position}, child);
}

int KEPPolyVoxelTreeImp::FindChild(int father, const Triple& position) const
{
    // An empty index means short lists or no children yet, and walking the list answers both
    // cases.
    if (!_childIndex.IsEmpty())
        return _childIndex.GetOr({father, position});
    for (int child = At(father).firstChild; child != 0; child = At(child).nextSibling) {
        if (const auto [i, j, k] = PositionOf(child); i == position[0] && j == position[1] && k == position[2])
            return child;
    }
    return 0;
}

int KEPPolyVoxelTreeImp::FindOrAddChild(int father, const Triple& position)
{
    int child = FindChild(father, position);
    if (child == 0) {
        child = AddVoxels(1);
        Adopt(father, child, position);
    }
    return child;
}

int KEPPolyVoxelTreeImp::GetOrAddChildVoxelToFather(int father, const int* position)
{
    if (!IsVoxel(father) || !position)
        return 0;
    const Triple wanted = {position[0], position[1], position[2]};
    // A position outside the counts would take the code of another: in an octree {1, 1, 3} encodes
    // to 2, which is {1, 2, 1}.
    return _geometry.IsPosition(wanted) ? FindOrAddChild(father, wanted) : 0;
}

// The old store is set aside because it decodes with the old counts, while the new one fills in
// visiting order. The counts must be set before the walk, since HasChildIndex reads them, and the
// index is emptied because its keys hold old positions. Links between voxels do not change. An
// empty tree still takes the new counts.
void KEPPolyVoxelTreeImp::Reposition(const Triple& counts, const std::function<Triple(Triple, int)>& move)
{
    const KEPPolyVoxelPositions old = std::exchange(_positions, KEPPolyVoxelPositions(counts));
    _geometry.counts = counts;
    _childIndex.RemoveAll();
    ForEachInSubtree(_root, [&](int voxel, int level) {
        if (voxel == _root)
            return;
        const Triple position = move(old.Get(At(voxel).positionSlot), level + 1);
        At(voxel).positionSlot = _positions.Append(position);
        if (HasChildIndex())
            _childIndex.Insert({At(voxel).father, position}, voxel);
    });
}

int KEPPolyVoxelTreeImp::GiveChildren(int voxel, int* children, double* origin, double* size, int* father,
                                      int* position, int* nonEmpty, int* nbChildren, int* nbNonEmptyChildren)
{
    constexpr int NoSuchVoxel = 2;
    if (voxel == 0)
        voxel = _root;
    // With a depth majorant of 0 no voxel is reported. Origin and size then describe the whole
    // box, and the other outputs are left unwritten.
    const bool exists = IsVoxel(voxel) && _geometry.depthMajorant != 0;
    if (origin || size) {
        const KEPPolyVoxelRegion region = RegionOf(exists ? voxel : 0);
        AssignAxesIfAsked(origin, region.low);
        AssignAxesIfAsked(size, region.size);
    }
    if (!exists)
        return NoSuchVoxel;

    int count = 0;
    int nonEmptyCount = 0;
    for (int child = At(voxel).firstChild; child != 0; child = At(child).nextSibling, ++count) {
        // The array needs room for every child; a first call with it null tells how many there
        // are.
        if (children)
            children[count] = child;
        nonEmptyCount += !IsVoxelEmpty(child);
    }
    AssignIfAsked(nbChildren, count);
    AssignIfAsked(nbNonEmptyChildren, nonEmptyCount);
    AssignIfAsked(father, At(voxel).father);
    AssignIfAsked(nonEmpty, !IsVoxelEmpty(voxel));
    if (voxel != _root)
        AssignAxesIfAsked(position, PositionOf(voxel));
    return 0;
}

int KEPPolyVoxelTreeImp::NextChildNumber(int father, int previous, int* position, double* origin, double* size,
                                         int* isEmpty)
{
    int child = 0;
    // Passing each answer back as previous walks the list until 0 ends it; passing 0 again starts
    // over. At the end, origin and size are left unwritten.
    if (previous == 0 && IsVoxel(father))
        child = At(father).firstChild;
    else if (IsVoxel(previous) && IsVoxel(father))
        child = At(previous).nextSibling;

    AssignAxesIfAsked(position, child != 0 ? PositionOf(child) : Triple());
    AssignIfAsked(isEmpty, IsVoxelEmpty(child));
    if (child != 0 && (origin || size)) {
        const KEPPolyVoxelRegion region = RegionOf(child);
        AssignAxesIfAsked(origin, region.low);
        AssignAxesIfAsked(size, region.size);
    }
    return child;
}

void KEPPolyVoxelTreeImp::SetWorkArea(int voxel, const unsigned char* workArea)
{
    // A null work area puts back the zeros of a new voxel.
    if (IsVoxel(voxel))
        At(voxel).workArea = workArea ? std::array{workArea[0], workArea[1], workArea[2]} : Voxel().workArea;
}

void KEPPolyVoxelTreeImp::GetWorkArea(int voxel, unsigned char* workArea)
{
    if (IsVoxel(voxel) && workArea)
        std::ranges::copy(At(voxel).workArea, workArea);
}

void KEPPolyVoxelTreeImp::ResetWorkAreas(const unsigned char* workArea)
{
    for (int voxel = 1; voxel <= GetVTreeSize(); ++voxel)
        SetWorkArea(voxel, workArea);
}
