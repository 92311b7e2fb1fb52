#pragma once

#include "gorvik/platform/io/KEPPolyDumpable.h"
#include "gorvik/platform/math/KEPMathBox.h"

// The default bodies ignore parameters whose names document the interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

/// An index of elements in nested voxels. The root voxel is the definition box, at depth 1; each voxel can be cut into
/// equal children, down to the depth majorant, and exists only where something was placed.
///
/// Voxels are numbered from 1 in creation order, 0 meaning none; a child's position (i, j, k) counts from 1 too.
/// Ids are byte strings that the tree copies; an id length of 0 stands for the tree's common length. An id that is
/// handed out stays valid until the tree changes. Out-parameters that are pointers may be null. A voxel list is an
/// array that starts null, that the tree grows with new[] and that the caller frees with delete[].
/// A tree serves one thread at a time.
class KEP_EXPORT KEPPolyVoxelTree : public KEPPolyDumpable {
public:
    /// Each answers the coordinates of the next element (3, 9 or 6), or null at the end. The cursor starts null.
    using PointSource = float* (*)(void* context, void*& cursor, char*& id, int* ignored, float*& extra);
    using TriangleSource = float* (*)(void* context, void*& cursor, char*& id, int& extra);
    using SegmentSource = float* (*)(void* context, void*& cursor, char*& id);
    /// Non-zero when the ids are equal.
    using IdComparer = int (*)(char* id1, int length1, char* id2, int length2, void* context);
    using IdDumper = void (*)(KEPZOLOutput& output, char* id, int idLength, int voxel, void* context);

    /// What CreateFrom attaches. A negative mode -n takes the first n bytes of the source's id.
    enum IdMode : int { eNoIds = 0, eRankIds = 1, eTextIds = 2 };
    enum ListMode : int { eListEveryDepth = 0, eListDeepest = 1 };
    enum GrowthMode : int { eGrowAsGridIfOneLevel = 0, eGrowUpward = 1 };
    enum ComparisonMode : int { eCompareStructure = 0, eCompareIdSets = 1, eCompareIdSequences = 2 };

    static char _Name[8];
    /// The id mode of the latest tree that CreateFrom made.
    static int _IdModeForDebug;

    /// A new, empty tree; null when a count is below 1. No counts make an octree; an id length of 0 allows any.
    /// When fitted, the counts are those of a grid over the box, whose cells become the leaves of an octree.
    static KEPPolyVoxelTree* CreatePolyVoxelTree(const KEPMathBox* box, int idLengthInBytes, const int* nsub,
                                                 int depthMajorant, bool fitOctreeOverGrid);
    /// Places the elements of the sources in the tree, or in a new one when it is null. No box means that of the
    /// elements. When exact, shapes are placed rather than their inflated boxes, and points go to the deepest voxels.
    static KEPPolyVoxelTree* CreateFrom(PointSource points, TriangleSource triangles, SegmentSource segments,
                                        void* context, bool exact, const int* nsub, int depthMajorant, double inflate,
                                        const KEPMathBox* box, int idMode, KEPPolyVoxelTree* tree, bool extendBox);
    /// A new tree from what WriteTreeToFile or Dump wrote, with each id as the text it was written as; null for a
    /// faulty text, a file of more than INT_MAX bytes (which is not loaded) and when memory runs out. Numbers can be
    /// kept only when every father comes before its children.
    static KEPPolyVoxelTree* ReadTreeFromFile(const char* path, bool keepNumbers, bool skipElements);
    /// The text stops at the end marker, if any, or after `length` characters (0: at its terminator).
    static KEPPolyVoxelTree* ReadTreeFromString(const char* text, bool keepNumbers, bool skipElements,
                                                const char* endMarker, int length);
    static void RemovePolyVoxelTree(KEPPolyVoxelTree* tree);

    /// The number of base-256 digits of a positive value, else 0.
    static int GetNbBytesToCode(int value);
    /// Writes value i in nbBytes[i] bytes, least significant first. The bytes of a negative value are skipped.
    static void Encode(int n, const int* nbBytes, const int* values, char* out);
    static void Decode(int n, const int* nbBytes, const char* in, int* out);

    /// Whether the first voxel is the second or one of its ancestors.
    bool IsASubVoxelOf(int ancestor, int voxel) const;
    int GetTreeCreationRankForDebug() const { return _creationRank; }

    const char* GetShortName() const override { return _Name; }
    int Dump(KEPZOLOutput& output) const override { return 0; }

    virtual void GetDefinitionBox(KEPMathBox& box) const {}
    virtual int GetDepthMajorant() const { return 0; }
    virtual int GetSizeInMemory(int* lostSpace) const { return 0; }
    virtual int GetCommonIdSizeInBytes() const { return 0; }
    virtual int GetNSub(int axis) const { return 0; }
    virtual void GetVoxelSizeForDepth(int depth, double size[3]) {}
    virtual double GetVoxelDiagonalSizeForDepth(int depth) { return 0; }
    /// Makes the definition box cover the box too, keeping every voxel and id. An axis that cannot be cut may leave
    /// the tree as it was: ask GetDefinitionBox.
    virtual void IncreaseDefinitionBoxWith(const KEPMathBox& box, int mode) {}

    // Placements answer the smallest voxel that encloses the element, 0 when it lies outside the definition box.

    /// Attaches the id to that voxel or, when deepest, to every voxel of the greatest depth that the box touches.
    virtual int AddElement(const char* id, const double* center, double halfSize, int idLength, bool deepest)
    {
        return 0;
    }
    virtual int AddElement(const char* id, const KEPMathBox& box, int idLength, bool deepest) { return 0; }
    virtual int AddTriangleToDeepestVoxels(const char* id, const double* triangle, int idLength) { return 1; }
    virtual int AddSegmentToDeepestVoxels(const char* id, const double* segment, int idLength) { return 1; }
    virtual void AddElementId(int voxel, const char* id, int idLength) {}
    /// Attaches the id to the voxel that pathLength / 3 positions lead to from the root; 0 for an impossible path.
    virtual int AddElementToVoxel(const char* id, const int* path, int pathLength, int idLength) { return 0; }
    /// With a list, also makes every voxel that the element touches and lists them by the ListMode.
    virtual int GetOrAddVoxel(const double* center, double halfSize, int** voxels, int* nbVoxels, int mode)
    {
        return 0;
    }
    virtual int GetOrAddVoxel(const KEPMathBox& box, int** voxels, int* nbVoxels, int mode) { return 0; }
    virtual int GetOrAddVoxelForSegment(const double* segment, int** voxels, int* nbVoxels, int mode) { return 0; }
    virtual int GetOrAddVoxelForTriangle(const double* triangle, int** voxels, int* nbVoxels, int mode) { return 0; }
    virtual int GetOrAddChildVoxelToFather(int father, const int* position) { return 0; }

    /// The smallest existing voxel that contains the box; 0 when the box sticks out of the tree. With a list: lists the
    /// voxels of the greatest depth that the box touches, and answers the one that contains it, or else the root.
    virtual int GetOwningVoxelNumber(const double* center, double halfSize, int** voxels, int* nbVoxels, int* capacity);
    virtual int GetOwningVoxelNumber(const KEPMathBox& box, int** voxels, int* nbVoxels, int* capacity);
    /// Describes a voxel (0: the root) and its children. Answers 0, or 2 when there is no such voxel.
    virtual int GiveChildren(int voxel, int* children, double* origin, double* size, int* father, int* position,
                             int* nonEmpty, int* nbChildren, int* nbNonEmptyChildren)
    {
        return 0;
    }
    /// The child after the previous one (0: the first), the latest made first.
    virtual int NextChildNumber(int father, int previous, int* position, double* origin, double* size, int* isEmpty)
    {
        return 0;
    }
    virtual int GetVTreeSize() const { return 0; }
    virtual int GetSubTreeSize(int voxel) const { return 0; }
    /// The voxel that lies delta voxel sizes away, or a larger one in its place.
    virtual int GetNeighborVoxel(int voxel, const int* delta, bool sameDepthOnly) { return 0; }

    // These iterations start with a null iterator, and free it when they answer 0: run them to their end.

    /// The voxels with ids that overlap those within iDelta voxels of the centre.
    virtual int NextNeighbor(int center, const int* iDelta, void*& iterator, bool excludeCenter) { return 0; }
    virtual int NextNeighbor(int center, int iDelta, void*& iterator, bool excludeCenter) { return 0; }
    /// The voxels of every depth that the box touches, children before their father.
    virtual int NextVoxelIntersectingBox(const KEPMathBox& box, void*& iterator, int ignored, bool nonEmptyOnly)
    {
        return 0;
    }

    /// Voxel 1, until the tree grows upward.
    virtual int GetRootVoxelNumber() const { return 1; }
    virtual int GetFatherVoxelNumber(int voxel) const { return 0; }
    /// The height of a subtree, given by the index (number - 1) of its top voxel, or -1 for the root.
    virtual int GetDownwardDepth(int* nbNonEmptyVoxels, int voxelIndex) { return 0; }
    /// Fills one entry for each level of the subtree of the voxel (0: the root), at most the depth majorant of them.
    virtual void GiveStatistics(int* nbVoxels, int* nbNonEmpty, int* nbIds, int* minNbIds, int* maxNbIds, int voxel,
                                int* maxDepth, int* totalNbIds, int level)
    {}
    /// Takes an index (number - 1).
    virtual int GetDepth(int voxelIndex) const { return 0; }
    virtual bool IsVoxelEmpty(int voxel) { return true; }

    /// The ids of the ancestors, then of the voxel, then of its descendants. A cursor of 0 starts the tree's one
    /// iteration anew.
    virtual char* NextElementId(int voxel, int& cursor, int* idLength, bool skipAncestors, bool skipDescendants,
                                int* idVoxel)
    {
        return nullptr;
    }
    /// Ranks count from 0.
    virtual char* GetId(int voxel, int rank, int* idLength) { return nullptr; }
    virtual void ReplaceId(int voxel, const char* id, int rank) {}
    /// Voxel 0 counts the ids of the whole tree.
    virtual int GetNbIds(int voxel) { return 0; }

    // Each voxel has three bytes for the caller's marks. Null writes zeros. Locking only makes dumps show them.

    virtual void SetWorkArea(int voxel, const unsigned char* workArea) {}
    virtual void GetWorkArea(int voxel, unsigned char* workArea) {}
    virtual void ResetWorkAreas(const unsigned char* workArea) {}
    virtual void LockWorkArea() {}
    virtual void UnlockWorkArea() {}
    virtual bool IsWorkAreaLocked() const { return false; }

    virtual void GetVoxelCenterAndSize(int voxel, double* size, double* center, int* depth) const {}
    virtual void GetVoxelBox(int voxel, KEPMathBox& box) const;

    virtual void SetInitialBox(const KEPMathBox& box) {}
    virtual void SetInitialBox(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax) {}
    /// Ignored once ids are stored.
    virtual void SetCommonIdLengthInBytes(int length) {}
    /// Sets the depth majorant at which voxels are no larger than the size.
    virtual void SetDepthFromVoxelSize(double size, int* depth) {}
    virtual void SetDepthFromVoxelSize(double sizeX, double sizeY, double sizeZ, int* depth) {}
    virtual void SetDepthMajorant(int depth) {}
    virtual void SetInitialNbIdsPerVoxel(int count) {}
    /// In 32-bit words.
    virtual void SetMaxAreaSize(int size) {}

    /// 0, or 1 when the file could not be written whole, when the file that was at the path stays as it was.
    virtual int WriteTreeToFile(const char* path) { return 1; }
    /// The number of voxels in which the trees differ, by the ComparisonMode. Without a comparer, ids are compared by
    /// their dumps when both trees can dump them, else by their bytes.
    virtual int CompareWithTree(KEPPolyVoxelTree* other, int mode, IdComparer compare, void* context);
    virtual void DumpVTreeStatistics(KEPZOLOutput& output) {}

    /// For a tree read from text: storing -1 there stops dumps from telling the number each voxel had in the text.
    virtual int* GetLastIVNumHandledInIdRef() { return nullptr; }
    /// For a tree read from text: stores a text and answers the offset by which an id refers to it.
    virtual int AppendStringAndGiveOffsetInIdRef(const char* text, int length) { return 0; }
    virtual void SetDumpElementMethod(IdDumper dump, void* context) {}
    virtual bool HasDumpElementMethod() const { return false; }
    /// 0 for a sound tree, else the code of its first fault, which is reported on the shared output.
    virtual int Check(bool checkRecords) { return 0; }
    /// The dump of an id, to be freed with delete[]; null when there is none.
    virtual void DumpIdInString(char* id, int idLength, int voxel, char*& text) { text = nullptr; }

protected:
    KEPPolyVoxelTree();
    KEPPolyVoxelTree(const KEPPolyVoxelTree&) = default;
    KEPPolyVoxelTree& operator=(const KEPPolyVoxelTree&) = default;
    ~KEPPolyVoxelTree() override = default;

private:
    int _creationRank;
};

#pragma GCC diagnostic pop

/// Lets a std::unique_ptr own a tree.
struct KEPPolyVoxelTreeRemover {
    void operator()(KEPPolyVoxelTree* tree) const { KEPPolyVoxelTree::RemovePolyVoxelTree(tree); }
};
using KEPPolyVoxelTreePtr = std::unique_ptr<KEPPolyVoxelTree, KEPPolyVoxelTreeRemover>;
