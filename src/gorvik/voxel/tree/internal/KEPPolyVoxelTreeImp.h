#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/voxel/records/internal/KEPPolyRecordManager.h"
#include "gorvik/voxel/shapes/internal/KEPPolyBoxOrTriangle.h"
#include "gorvik/voxel/tree/KEPPolyVoxelTree.h"
#include "gorvik/voxel/tree/internal/KEPPolyVoxelGeometry.h"

/// Writes an out-parameter that the caller may have left null.
template <class T>
void AssignIfAsked(T* out, std::type_identity_t<T> value)
{
    if (out)
        *out = value;
}

/// The same for an array of one value an axis.
template <class T, class Triple>
void AssignAxesIfAsked(T* out, const Triple& values)
{
    for (int axis = 0; out && axis < 3; ++axis)
        out[axis] = values[axis];
}

/// The one implementation of the voxel tree: a flat array of voxels linked to their first child and next sibling.
class KEPPolyVoxelTreeImp final : public KEPPolyVoxelTree {
public:
    /// The texts behind the ids of a tree read from text. Such an id is the offset of its text, then a zero int.
    struct IdRef {
        static constexpr int IdLength = 8;

        std::string texts;            ///< Each with its terminator.
        std::vector<int> fileNumbers; ///< By voxel index, the number that the voxel had in the text.
        int lastVoxelHandled = 0;
    };

    /// Where NextElementId stands, between two calls.
    struct IdIteration {
        enum Phase { eAncestors, eItself, eDescendants };

        int reference = 0;
        Phase phase = eItself;
        int current = 0; ///< 0 once the iteration has ended.
        int offset = 0;  ///< Of the next id in the record of the current voxel.
    };

    static std::unique_ptr<KEPPolyVoxelTreeImp> Make(const KEPMathBox* box, int idLength, const int* nsub,
                                                     int depthMajorant, bool fitOctreeOverGrid);
    KEPPolyVoxelTreeImp(const KEPPolyVoxelTreeImp&) = delete;
    KEPPolyVoxelTreeImp& operator=(const KEPPolyVoxelTreeImp&) = delete;
    ~KEPPolyVoxelTreeImp() override = default;

    /// The root, made when the tree is empty.
    int GetOrAddRoot();
    /// Makes the tree dump its ids as offsets into texts, and answers those.
    IdRef& UseTextIds();
    /// Makes the tree dump its ids as CreateFrom made them.
    void UseIdMode(int idMode);
    /// For an operation of the tree's own that lists ids, and then leaves the caller's iteration as it found it.
    IdIteration GetIdIteration() const { return _idIteration; }
    void SetIdIteration(const IdIteration& iteration) { _idIteration = iteration; }

    int Dump(KEPZOLOutput& output) const override;
    void GetDefinitionBox(KEPMathBox& box) const override { box = _geometry.box; }
    int GetDepthMajorant() const override { return _geometry.depthMajorant; }
    int GetSizeInMemory(int* lostSpace) const override;
    int GetCommonIdSizeInBytes() const override { return _records.GetCommonIdLength(); }
    int GetNSub(int axis) const override { return axis >= 0 && axis < 3 ? _geometry.counts[axis] : 0; }
    void GetVoxelSizeForDepth(int depth, double size[3]) override;
    double GetVoxelDiagonalSizeForDepth(int depth) override;
    void IncreaseDefinitionBoxWith(const KEPMathBox& box, int mode) override;
    int AddElement(const char* id, const double* center, double halfSize, int idLength, bool deepest) override;
    int AddElement(const char* id, const KEPMathBox& box, int idLength, bool deepest) override;
    int AddTriangleToDeepestVoxels(const char* id, const double* triangle, int idLength) override;
    int AddSegmentToDeepestVoxels(const char* id, const double* segment, int idLength) override;
    void AddElementId(int voxel, const char* id, int idLength) override;
    int AddElementToVoxel(const char* id, const int* path, int pathLength, int idLength) override;
    int GetOrAddVoxel(const double* center, double halfSize, int** voxels, int* nbVoxels, int mode) override;
    int GetOrAddVoxel(const KEPMathBox& box, int** voxels, int* nbVoxels, int mode) override;
    int GetOrAddVoxelForSegment(const double* segment, int** voxels, int* nbVoxels, int mode) override;
    int GetOrAddVoxelForTriangle(const double* triangle, int** voxels, int* nbVoxels, int mode) override;
    int GetOrAddChildVoxelToFather(int father, const int* position) override;
    int GetOwningVoxelNumber(const double* center, double halfSize, int** voxels, int* nbVoxels,
                             int* capacity) override;
    int GetOwningVoxelNumber(const KEPMathBox& box, int** voxels, int* nbVoxels, int* capacity) override;
    int GiveChildren(int voxel, int* children, double* origin, double* size, int* father, int* position, int* nonEmpty,
                     int* nbChildren, int* nbNonEmptyChildren) override;
    int NextChildNumber(int father, int previous, int* position, double* origin, double* size, int* isEmpty) override;
    int GetVTreeSize() const override { return static_cast<int>(_voxels.size()); }
    int GetSubTreeSize(int voxel) const override;
    int GetNeighborVoxel(int voxel, const int* delta, bool sameDepthOnly) override;
    int NextNeighbor(int center, const int* iDelta, void*& iterator, bool excludeCenter) override;
    int NextNeighbor(int center, int iDelta, void*& iterator, bool excludeCenter) override;
    int NextVoxelIntersectingBox(const KEPMathBox& box, void*& iterator, int ignored, bool nonEmptyOnly) override;
    int GetRootVoxelNumber() const override { return _root; }
    int GetFatherVoxelNumber(int voxel) const override { return IsVoxel(voxel) ? At(voxel).father : 0; }
    int GetDownwardDepth(int* nbNonEmptyVoxels, int voxelIndex) override;
    void GiveStatistics(int* nbVoxels, int* nbNonEmpty, int* nbIds, int* minNbIds, int* maxNbIds, int voxel,
                        int* maxDepth, int* totalNbIds, int level) override;
    int GetDepth(int voxelIndex) const override;
    bool IsVoxelEmpty(int voxel) override { return RecordOf(voxel).area == 0; }
    char* NextElementId(int voxel, int& cursor, int* idLength, bool skipAncestors, bool skipDescendants,
                        int* idVoxel) override;
    char* GetId(int voxel, int rank, int* idLength) override;
    void ReplaceId(int voxel, const char* id, int rank) override;
    int GetNbIds(int voxel) override;
    void SetWorkArea(int voxel, const unsigned char* workArea) override;
    void GetWorkArea(int voxel, unsigned char* workArea) override;
    void ResetWorkAreas(const unsigned char* workArea) override;
    void LockWorkArea() override { _workAreaIsLocked = true; }
    void UnlockWorkArea() override { _workAreaIsLocked = false; }
    bool IsWorkAreaLocked() const override { return _workAreaIsLocked; }
    void GetVoxelCenterAndSize(int voxel, double* size, double* center, int* depth) const override;
    void SetInitialBox(const KEPMathBox& box) override;
    void SetInitialBox(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax) override;
    void SetCommonIdLengthInBytes(int length) override { _records.SetCommonIdLength(length); }
    void SetDepthFromVoxelSize(double size, int* depth) override;
    void SetDepthFromVoxelSize(double sizeX, double sizeY, double sizeZ, int* depth) override;
    void SetDepthMajorant(int depth) override;
    void SetInitialNbIdsPerVoxel(int count) override { _records.SetInitialNbIds(count); }
    void SetMaxAreaSize(int size) override { _records.SetMaxAreaSize(size); }
    int WriteTreeToFile(const char* path) override;
    void DumpVTreeStatistics(KEPZOLOutput& output) override;
    int* GetLastIVNumHandledInIdRef() override { return _idRef ? &_idRef->lastVoxelHandled : nullptr; }
    int AppendStringAndGiveOffsetInIdRef(const char* text, int length) override;
    void SetDumpElementMethod(IdDumper dump, void* context) override;
    bool HasDumpElementMethod() const override { return _dumpId != nullptr; }
    int Check(bool checkRecords) override;
    void DumpIdInString(char* id, int idLength, int voxel, char*& text) override;

private:
    using Triple = KEPPolyVoxelTriple;

    struct Voxel {
        int firstChild = 0;
        int nextSibling = 0;
        int father = 0;
        int block = 0;
        int positionSlot = 0;   ///< 0 for the root.
        unsigned char area = 0; ///< With the block, the record of the voxel's ids; 0 when it has none.
        std::array<unsigned char, 3> workArea = {};
    };

    /// The voxels that a query found, behind the caller's untyped iterator until all are handed out.
    struct VoxelCollector {
        std::vector<int> voxels;
        std::size_t nbHandedOut = 0;
    };

    struct LevelStatistics;
    class NeighborIterator;
    template <class Visit>
    class Traversal;

    KEPPolyVoxelTreeImp(int idLength, const Triple& counts, int depthMajorant, bool fitOctreeOverGrid);

    bool IsVoxel(int voxel) const { return voxel >= 1 && voxel <= GetVTreeSize(); }
    Voxel& At(int voxel) { return _voxels[voxel - 1]; }
    const Voxel& At(int voxel) const { return _voxels[voxel - 1]; }
    /// Not for the root.
    Triple PositionOf(int voxel) const { return _positions.Get(At(voxel).positionSlot); }
    KEPPolyVoxelRegion RegionOf(int voxel) const;
    KEPPolyRecordManager::Record RecordOf(int voxel) const;

    /// Calls visit(voxel, level) for a subtree, each voxel before its children; the top is at level 0.
    template <class Visit>
    void ForEachInSubtree(int top, Visit visit) const
    {
        for (int voxel = IsVoxel(top) ? top : 0, level = 0; voxel != 0;) {
            visit(voxel, level);
            if (At(voxel).firstChild != 0) {
                voxel = At(voxel).firstChild;
                ++level;
                continue;
            }
            for (; voxel != top && At(voxel).nextSibling == 0; --level)
                voxel = At(voxel).father;
            voxel = voxel == top ? 0 : At(voxel).nextSibling;
        }
    }

    int AddVoxels(int count);
    void Adopt(int father, int child, const Triple& position);
    int FindChild(int father, const Triple& position) const;
    int FindOrAddChild(int father, const Triple& position);
    bool HasChildIndex() const;
    /// Takes new counts, and gives each voxel but the root the position that the function makes of its present one.
    void Reposition(const Triple& counts, const std::function<Triple(Triple position, int depth)>& move);
    void ComputeDisabledCuts();

    int Place(KEPPolyBoxOrTriangle element, const char* id, int idLength, bool deepest);
    int PlaceAndList(KEPPolyBoxOrTriangle element, int** voxels, int* nbVoxels, int mode);
    static int HandOutNext(void*& iterator);

    void GrowAsGrid(const KEPMathBox& wanted);
    void GrowUpward(const KEPMathBox& wanted);

    void FollowMovedRecords(int area, std::span<const MemoryArea::Move> moves);
    void MoveToNextVoxel(IdIteration& iteration, bool skipDescendants) const;

    std::vector<LevelStatistics> GatherStatistics(int top);
    int FindFault(bool checkRecords) const;

    void Write(KEPZOLOutput& output, bool withWorkAreas) const;
    void WriteHeader(KEPZOLOutput& output) const;
    void WriteVoxel(KEPZOLOutput& output, int voxel, bool withWorkArea) const;
    void WriteIds(KEPZOLOutput& output, int voxel) const;

    KEPPolyVoxelGeometry _geometry;
    Triple _disabledCut = {};
    bool _fitOctreeOverGrid;
    Triple _originalGridSize;
    KEPMathBox _originalBox = {{}, {}};

    std::vector<Voxel> _voxels;
    int _capacity = 0;
    int _root = 1;
    KEPPolyVoxelPositions _positions;
    /// (father, position) to child, kept only when sibling lists can be long.
    KEPHashMap<std::pair<int, Triple>, int> _childIndex;
    bool _workAreaIsLocked = false;

    /// Mutable because a dump hands its ids to the dump method, which takes them writable.
    mutable KEPPolyRecordManager _records;
    IdIteration _idIteration;
    std::optional<IdRef> _idRef;
    int _idMode = eNoIds;
    IdDumper _dumpId = nullptr;
    void* _dumpContext = nullptr;
};
