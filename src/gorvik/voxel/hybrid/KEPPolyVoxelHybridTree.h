#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/spatial/KEPPolyRayIntersectors.h"
#include "gorvik/voxel/tree/KEPPolyVoxelTree.h"

#include <optional>

/// Elements of one voxel that lie alike about its centre planes, with the box around them.
struct KEPPolyVoxelStradlersGroup {
    std::vector<int> elements;
    KEPMathBox box;
};

/// The groups into which the elements of a crowded voxel are sorted, and that voxel.
struct KEPPolyVoxelStradlersSet {
    int voxel = 0;
    std::vector<KEPPolyVoxelStradlersGroup> groups;
};
using KEPPolyMapVoxelToStradlersSet = KEPHashMap<int, KEPPolyVoxelStradlersSet>;

/// Keeps each numbered element in the smallest voxel that holds its box, and finds those that a filter cares about,
/// nearest voxel first. A derived class gives the boxes: it makes a blank tree, adds the elements and classifies them.
class KEP_EXPORT KEPPolyVoxelHybridTree {
public:
    /// Any other mode leaves crowded voxels as they are.
    enum Mode : unsigned short { eGroupStradlers = 1, eSingleVoxel = 3 };
    static unsigned short __Mode;

    struct KEP_EXPORT Segment {
        Segment() = default;
        Segment(const KEPMathPoint& start, const KEPMathDirection& towards, double extent)
            : origin(start), direction(towards), length(extent)
        {}

        /// Whether the two cross at a single point, and how far along each. Parallel segments never do.
        bool IsIntersectingWithAnotherSegment(const Segment& other, double tolerance, double& onThis,
                                              double& onOther) const;
        /// A segment that runs in the triangle's plane meets it at the first side it crosses.
        bool IsIntersectingWithTriangle(const KEPMathPoint& p1, const KEPMathPoint& p2, const KEPMathPoint& p3,
                                        double tolerance, KEPPolyRayTriangleIntersector::Result& result,
                                        unsigned char& atOrigin) const;

        KEPMathPoint origin;
        KEPMathDirection direction;
        double length = 0;
    };

    struct Ray : Segment {
        Ray(const KEPMathPoint& start, const KEPMathDirection& towards) : Segment(start, towards, KEPMathInfinite) {}
    };

    /// Tells the boxes that a search must enter, and how far each is.
    class KEP_EXPORT VoxelFilter {
    public:
        virtual bool Test(const KEPMathBox& box, double& distance) = 0;
        virtual ~VoxelFilter() = default;

        bool IsVoxelOfInterest(const KEPMathBox& box, double& distance)
        {
            ++ForDebug__NbCallsToFilter;
            return Test(box, distance);
        }

        unsigned ForDebug__NbCallsToFilter = 0;
    };

    /// Lists the elements of the voxels and groups that a filter accepts. Several may run on one tree at a time.
    class KEP_EXPORT FilteredIterator {
    public:
        virtual ~FilteredIterator() = default;

        virtual void Begin() = 0;
        virtual bool End() const = 0;
        virtual int GetElement() const = 0;
        virtual void Next() = 0;
        virtual unsigned GetNbCallsToFilter() const = 0;
    };

    virtual ~KEPPolyVoxelHybridTree();
    virtual KEPStatus GetElementBox(int element, KEPMathBox& box) const = 0;

    /// A new iterator, not yet begun, which the caller deletes; null without a filter.
    FilteredIterator* GetFilteredIterator(VoxelFilter* filter, bool ownsFilter) const;
    /// The same, for the elements that may lie within the tolerance of the segment.
    FilteredIterator* GetSegmentFilteredIterator(const Segment& segment, double tolerance) const;

    /// Both append to the list.
    void GetChildVoxels(int voxel, KEPRawCollint& list) const;
    void GetElementsInVoxel(int voxel, KEPRawCollint& list) const;

    int GetNbChildrenVoxels(int voxel) const;
    int GetRootVoxelNumber() const { return _tree->GetRootVoxelNumber(); }
    void GetVoxelBox(int voxel, KEPMathBox& box) const { _tree->GetVoxelBox(voxel, box); }
    bool IsVoxelEmpty(int voxel) const { return _tree->IsVoxelEmpty(voxel); }

    double GetModelSize() const { return _modelSize; }
    KEPPolyVoxelTree& GetVoxelTree() const { return *_tree; }
    /// Null until the elements are classified.
    const KEPPolyMapVoxelToStradlersSet* GetMapOfVoxelToStradlersSet() const { return _sets ? &*_sets : nullptr; }

protected:
    /// Takes over the tree.
    KEPPolyVoxelHybridTree(KEPPolyVoxelTree& tree, double modelSize);

    /// A new tree that suits that many elements in the box; null for none.
    static KEPPolyVoxelTree* CreateBlankVoxelTree(int nbElements, const KEPMathBox& box, double& modelSize);

    /// The status of GetElementBox, or E_FAIL when the box lies outside the tree.
    KEPStatus AddElement(int element);
    /// Sorts the elements of each crowded voxel into groups. To be called once, after the last element was added.
    void ClassifyVoxelStradlers();

private:
    KEPPolyVoxelStradlersSet GroupElements(int voxel, const KEPRawCollint& elements) const;

    KEPPolyVoxelTreePtr _tree;
    std::optional<KEPPolyMapVoxelToStradlersSet> _sets;
    double _modelSize;
};
