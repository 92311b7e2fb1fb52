/*
 * Finds or creates the voxels that a box, segment or triangle touches, then attaches an id to
 * them, lists them or answers the one that encloses the element. Callers clip the element to the
 * tree's box first and then run a Traversal, which differs by how far it descends, whether it adds
 * absent children and what it does at each voxel. Additions create voxels on the way, while the
 * GetOwningVoxelNumber and NextVoxelIntersectingBox queries leave the tree as it is. Voxel number
 * 0 means that there is none.
 */
#include "gorvik/voxel/tree/internal/KEPPolyVoxelTreeImp.h"

namespace {

/// How far a box may stick out of the tree and still have an owner.
constexpr double OwningTolerance = 1e-5;

enum class Descent {
    eWhileEnclosed, ///< Along one chain of voxels, as long as a single child holds the element.
    eToEveryDeepest
};
// With eSkip an absent child ends that branch; with eCreate it is added, so the descent can reach
// the deepest level.
enum class Missing { eSkip, eCreate };

KEPMathBox CubeAround(const double* center, double halfSize)
{
    const KEPMathPoint middle(center[0], center[1], center[2]);
    const KEPMathVector half(halfSize, halfSize, halfSize);
    return {middle - half, middle + half};
}

/// Appends to a caller's array the voxels that it does not hold yet.
class VoxelList {
public:
    // The count and capacity are the caller's own variables and are corrected here: a null array
    // counts as empty, and a capacity below the count is raised to it, which makes the array full.
    VoxelList(int*& voxels, int& count, int& capacity) : _voxels(voxels), _count(count), _capacity(capacity)
    {
        _count = _voxels ? std::max(_count, 0) : 0;
        _capacity = _voxels ? std::max(_capacity, _count) : 0;
        for (const int voxel : std::span(_voxels, _count))
            _listedBefore.Insert(voxel);
    }

    /// A traversal meets each voxel once, so only earlier entries can be repeated.
    void Append(int voxel)
    {
        constexpr int CapacityIncrement = 8;
        if (_listedBefore.Contains(voxel))
            return;
        // Capacity grows from 0 to 8, 24, 56. The old array is released with delete[], so one
        // passed in by the caller must come from new[], and the caller's pointer changes.
        if (_count == _capacity) {
            const int capacity = 2 * _capacity + CapacityIncrement;
            int* larger = new int[capacity];
            std::copy_n(_voxels, _count, larger);
            delete[] std::exchange(_voxels, larger);
            _capacity = capacity;
        }
        _voxels[_count++] = voxel;
    }

private:
    int*& _voxels;
    int& _count;
    int& _capacity;
    KEPSetOfInt _listedBefore;
};

} // namespace

/// Follows an element down through the voxels it touches, and calls visit(voxel, isDeepest) for each after its
/// children.
template <class Visit>
class KEPPolyVoxelTreeImp::Traversal {
public:
    Traversal(KEPPolyVoxelTreeImp& tree, const KEPPolyBoxOrTriangle& element, Descent descent, Missing missing,
              Visit visit)
        : _tree(tree), _element(element), _descent(descent), _missing(missing), _visit(visit)
    {}

    /// Answers the deepest voxel that encloses the element.
    int TraverseTree()
    {
        const KEPMathBox& box = _tree._geometry.box;
        // The root is added even under eSkip, so queries must turn away an empty tree before they
        // come here. Depth counts from 1 at the root.
        Enter(_tree.GetOrAddRoot(), 1, {box.GetLow(), box.GetSize()});
        return _enclosing;
    }

private:
    void Enter(int voxel, int depth, const KEPPolyVoxelRegion& region)
    {
        // Until the element spreads, each voxel entered holds all of it, so the last one recorded
        // is the deepest that does. The flag is never lowered, hence voxels in side branches
        // cannot replace it.
        if (!_hasSpread)
            _enclosing = voxel;
        const bool isDeepest = depth >= _tree._geometry.depthMajorant;
        if (!isDeepest)
            EnterSlices<0>(voxel, depth, region, {});
        _visit(voxel, isDeepest);
    }

    // Handles one axis and recurses for the next, narrowing the region each time. A child is
    // looked up or added after the third axis, when its position is complete.
    template <int Axis>
    void EnterSlices(int voxel, int depth, const KEPPolyVoxelRegion& region, Triple position)
    {
        // A _disabledCut of 0 cuts at every depth. With 3, voxels at depths 1 and 2 are cut along
        // this axis, and from depth 3 on they have a single slice.
        const bool isCut = _tree._disabledCut[Axis] == 0 || depth < _tree._disabledCut[Axis];
        const int count = isCut ? _tree._geometry.counts[Axis] : 1;
        const auto [first, last] = _element.GetCutSlices(Axis, count, region);
        _hasSpread |= first < last;
        // Leaving before the third axis has looked up a child keeps eCreate from adding voxels
        // that do not enclose the element.
        if (_hasSpread && _descent == Descent::eWhileEnclosed)
            return;

        const double width = region.size[Axis] / count;
        // Positions count from 1 and both ends are included: first 2 and last 3 enter positions 2
        // and 3.
        for (int before = first - 1; before < last; ++before) {
            position[Axis] = before + 1;
            const KEPPolyVoxelRegion slice = region.Slice(Axis, position[Axis], width);
            if constexpr (Axis < 2)
                EnterSlices<Axis + 1>(voxel, depth, slice, position);
            else if (const int child = GetChild(voxel, position))
                Enter(child, depth + 1, slice);
        }
    }

    int GetChild(int voxel, const Triple& position)
    {
        return _missing == Missing::eCreate ? _tree.FindOrAddChild(voxel, position) : _tree.FindChild(voxel, position);
    }

    KEPPolyVoxelTreeImp& _tree;
    const KEPPolyBoxOrTriangle& _element;
    Descent _descent;
    Missing _missing;
    Visit _visit;
    int _enclosing = 0;
    bool _hasSpread = false; ///< The element has touched two slices: no voxel entered from now on encloses it.
};

// With deepest, the id goes to each deepest voxel touched, yet the answer is still the enclosing
// voxel, which may not have received it. Without deepest, the enclosing voxel gets the id. A null
// id attaches nothing, but the voxels are created all the same.
int KEPPolyVoxelTreeImp::Place(KEPPolyBoxOrTriangle element, const char* id, int idLength, bool deepest)
{
    if (idLength < 0 || !element.ClipTo(_geometry.box))
        return 0;

    // An id that came from this tree would move while it is attached to several voxels.
    const std::string ownId = id ? std::string(id, idLength != 0 ? idLength : GetCommonIdSizeInBytes()) : "";
    id = id ? ownId.data() : nullptr;
    const auto attach = [&](int voxel, bool isDeepest) {
        if (deepest && isDeepest)
            AddElementId(voxel, id, idLength);
    };
    const Descent descent = deepest ? Descent::eToEveryDeepest : Descent::eWhileEnclosed;
    const int enclosing = Traversal(*this, element, descent, Missing::eCreate, attach).TraverseTree();
    if (!deepest)
        AddElementId(enclosing, id, idLength);
    return enclosing;
}

int KEPPolyVoxelTreeImp::PlaceAndList(KEPPolyBoxOrTriangle element, int** voxels, int* nbVoxels, int mode)
{
    if (!voxels || !nbVoxels)
        return Place(element, nullptr, 0, false);
    if (!element.ClipTo(_geometry.box))
        return 0;

    // The caller gives no capacity, so the list takes the array as full and the first new voxel
    // moves it to a larger one.
    int capacity = 0;
    VoxelList list(*voxels, *nbVoxels, capacity);
    const auto collect = [&](int voxel, bool isDeepest) {
        if (isDeepest || mode != eListDeepest)
            list.Append(voxel);
    };
    return Traversal(*this, element, Descent::eToEveryDeepest, Missing::eCreate, collect).TraverseTree();
}

int KEPPolyVoxelTreeImp::AddElement(const char* id, const double* center, double halfSize, int idLength, bool deepest)
{
    // A size of zero or less becomes a tiny cube, so a point can be placed too.
    return AddElement(id, CubeAround(center, halfSize <= 0 ? KEPEpsg : halfSize), idLength, deepest);
}

int KEPPolyVoxelTreeImp::AddElement(const char* id, const KEPMathBox& box, int idLength, bool deepest)
{
    return Place(KEPPolyBoxOrTriangle(box), id, idLength, deepest);
}

int KEPPolyVoxelTreeImp::AddTriangleToDeepestVoxels(const char* id, const double* triangle, int idLength)
{
    return Place(KEPPolyBoxOrTriangle::FromTriangle(triangle), id, idLength, true);
}

int KEPPolyVoxelTreeImp::AddSegmentToDeepestVoxels(const char* id, const double* segment, int idLength)
{
    return Place(KEPPolyBoxOrTriangle::FromSegment(segment), id, idLength, true);
}

int KEPPolyVoxelTreeImp::GetOrAddVoxel(const double* center, double halfSize, int** voxels, int* nbVoxels, int mode)
{
    return GetOrAddVoxel(CubeAround(center, halfSize), voxels, nbVoxels, mode);
}

int KEPPolyVoxelTreeImp::GetOrAddVoxel(const KEPMathBox& box, int** voxels, int* nbVoxels, int mode)
{
    return PlaceAndList(KEPPolyBoxOrTriangle(box), voxels, nbVoxels, mode);
}

int KEPPolyVoxelTreeImp::GetOrAddVoxelForSegment(const double* segment, int** voxels, int* nbVoxels, int mode)
{
    return PlaceAndList(KEPPolyBoxOrTriangle::FromSegment(segment), voxels, nbVoxels, mode);
}

int KEPPolyVoxelTreeImp::GetOrAddVoxelForTriangle(const double* triangle, int** voxels, int* nbVoxels, int mode)
{
    return PlaceAndList(KEPPolyBoxOrTriangle::FromTriangle(triangle), voxels, nbVoxels, mode);
}

int KEPPolyVoxelTreeImp::AddElementToVoxel(const char* id, const int* path, int pathLength, int idLength)
{
    const int nbSteps = std::max(pathLength / 3, 0);
    // The root has depth 1 and each step adds one, so a depthMajorant of 4 allows three steps. No
    // steps at all means the root, and then path may be null.
    if (nbSteps > 0 && (!path || nbSteps >= _geometry.depthMajorant))
        return 0;
    const auto step = [&](std::size_t rank) { return Triple{path[3 * rank], path[3 * rank + 1], path[3 * rank + 2]}; };
    // All positions are checked before any voxel is added, so a bad path leaves the tree
    // unchanged.
    for (int rank = 0; rank < nbSteps; ++rank) {
        if (!_geometry.IsPosition(step(rank)))
            return 0;
    }

    int voxel = GetOrAddRoot();
    for (int rank = 0; rank < nbSteps; ++rank)
        voxel = FindOrAddChild(voxel, step(rank));
    AddElementId(voxel, id, idLength);
    return voxel;
}

int KEPPolyVoxelTreeImp::GetOwningVoxelNumber(const double* center, double halfSize, int** voxels, int* nbVoxels,
                                              int* capacity)
{
    return GetOwningVoxelNumber(CubeAround(center, halfSize <= 0 ? KEPEpsg : halfSize), voxels, nbVoxels, capacity);
}

int KEPPolyVoxelTreeImp::GetOwningVoxelNumber(const KEPMathBox& box, int** voxels, int* nbVoxels, int* capacity)
{
    if (_voxels.empty() || box.IsEmpty() || !_geometry.box.IsContaining(box, OwningTolerance))
        return 0;
    KEPPolyBoxOrTriangle element(box);
    // The tolerance lets through a box of which clipping may leave nothing; the root then owns it.
    if (!element.ClipTo(_geometry.box))
        return _root;
    if (!voxels || !nbVoxels)
        return Traversal(*this, element, Descent::eWhileEnclosed, Missing::eSkip, [](int, bool) {}).TraverseTree();

    int ownCapacity = 0;
    VoxelList list(*voxels, *nbVoxels, capacity ? *capacity : ownCapacity);
    int lastDeepest = 0;
    const auto collect = [&](int voxel, bool isDeepest) {
        if (isDeepest)
            list.Append(lastDeepest = voxel);
    };
    const int enclosing = Traversal(*this, element, Descent::eToEveryDeepest, Missing::eSkip, collect).TraverseTree();
    // The two are equal when one deepest voxel holds the whole element. Otherwise the answer is
    // the root, even if a smaller voxel encloses the element, unlike the call without a list.
    return enclosing == lastDeepest ? enclosing : _root;
}

int KEPPolyVoxelTreeImp::NextVoxelIntersectingBox(const KEPMathBox& box, void*& iterator, int, bool nonEmptyOnly)
{
    // The first call, with a null iterator, gathers all the voxels; later calls hand them out and
    // no longer look at box or nonEmptyOnly.
    if (!iterator) {
        KEPPolyBoxOrTriangle element(box);
        if (_voxels.empty() || !element.ClipTo(_geometry.box))
            return 0;
        std::vector<int> found;
        const auto collect = [&](int voxel, bool) {
            if (!nonEmptyOnly || !IsVoxelEmpty(voxel))
                found.push_back(voxel);
        };
        Traversal(*this, element, Descent::eToEveryDeepest, Missing::eSkip, collect).TraverseTree();
        iterator = new VoxelCollector{std::move(found)};
    }
    return HandOutNext(iterator);
}

int KEPPolyVoxelTreeImp::HandOutNext(void*& iterator)
{
    auto* collector = static_cast<VoxelCollector*>(iterator);
    if (collector->nbHandedOut < collector->voxels.size())
        return collector->voxels[collector->nbHandedOut++];
    // The collector is freed by the call that answers 0, so a caller has to go on until then. The
    // iterator is null afterwards, and using it again starts a new search.
    delete collector;
    iterator = nullptr;
    return 0;
}
