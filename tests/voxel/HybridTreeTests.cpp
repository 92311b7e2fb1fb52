/*
 * Checks a voxel tree that lists the elements a segment or ray may meet, from the size of a blank
 * tree to the order and grouping of its results. BoxTree files its boxes by number, answers the
 * tree's questions through GetElementBox, and Along runs one whole search into a list. A search
 * gives candidates rather than exact hits, and the tests allow for that. The last test needs no
 * tree and sets segments against one triangle.
 */
#include "gorvik/voxel/hybrid/KEPPolyVoxelHybridTree.h"

#include "tests/voxel/Voxels.h"

using testing::ElementsAre;

namespace {

using Segment = KEPPolyVoxelHybridTree::Segment;
using Iterator = std::unique_ptr<KEPPolyVoxelHybridTree::FilteredIterator>;

class BoxTree final : public KEPPolyVoxelHybridTree {
public:
    using KEPPolyVoxelHybridTree::AddElement;
    using KEPPolyVoxelHybridTree::CreateBlankVoxelTree;

    // Elements are added in the body because the base is built before boxes is filled and before
    // the override can be reached. The list must not be empty: a blank tree for zero elements is
    // null.
    BoxTree(const KEPMathBox& box, const std::vector<KEPMathBox>& elements, double modelSize = 0)
        : KEPPolyVoxelHybridTree(*CreateBlankVoxelTree(std::ssize(elements), box, modelSize), box.GetSize().Norm()),
          boxes(elements)
    {
        for (int element = 0; element < std::ssize(boxes); ++element)
            EXPECT_EQ(AddElement(element), S_OK);
        ClassifyVoxelStradlers();
    }

    KEPStatus GetElementBox(int element, KEPMathBox& box) const override
    {
        if (element >= std::ssize(boxes))
            return E_INVALIDARG;
        box = boxes[element];
        return S_OK;
    }

    std::vector<int> Along(const Segment& segment) const
    {
        std::vector<int> elements;
        const Iterator iterator(GetSegmentFilteredIterator(segment, 0));
        for (iterator->Begin(); !iterator->End(); iterator->Next())
            elements.push_back(iterator->GetElement());
        return elements;
    }

    std::vector<KEPMathBox> boxes;
};

TEST(HybridTree, FindsEveryBoxOnASegmentOnce)
{
    std::mt19937 random(6);
    for (const KEPMathBox& box : {Cube(0, 8), KEPMathBox({0, 0, 2}, {8, 8, 2})}) {
        std::vector<KEPMathBox> boxes;
        while (boxes.size() < 500) {
            KEPMathBox element = BoxAround(RandomShape(random, 1, box));
            // Grows the point by a fiftieth of the box, 0.16 a side in the cube and no height in
            // the flat box. Those that stick out are drawn again.
            element.AddInside(element.GetLow() + box.GetSize() / 50);
            if (box.IsContaining(element))
                boxes.push_back(element);
        }
        const BoxTree tree(box, boxes);
        EXPECT_FALSE(tree.GetMapOfVoxelToStradlersSet()->IsEmpty());
        for (const auto& [voxel, set] : *tree.GetMapOfVoxelToStradlersSet())
            EXPECT_EQ(set.voxel, voxel);
        std::size_t nbFound = 0;
        for (int round = 0; round < 40; ++round) {
            const Shape ends = RandomShape(random, 2, box);
            const std::vector<int> found = tree.Along({ends[0], ends[1] - ends[0], ends[0].DistanceTo(ends[1]) + 1e-9});
            nbFound += found.size();
            EXPECT_EQ(std::set(found.begin(), found.end()).size(), found.size());
            // A touched box must be listed exactly once, while extra boxes are accepted here. The
            // bound after the loop limits them: 40 searches over 500 boxes must list fewer than
            // 10000.
            for (int element = 0; element < std::ssize(boxes); ++element)
                ASSERT_TRUE(!Touches(ends, boxes[element], 0) || std::ranges::count(found, element) == 1);
        }
        EXPECT_LT(nbFound, 40 * boxes.size() / 2);
    }
}

TEST(HybridTree, ListsNearestFirstAndAllowsNestedSearches)
{
    BoxTree tree(Cube(0, 8), {Cube(6.1, 6.2), Cube(0.1, 0.2), Cube(0.3, 0.4), Cube(2.1, 2.2)});
    const KEPPolyVoxelHybridTree::Ray ray({-1, -1, -1}, {1, 1, 1});
    std::vector<int> outer;
    const Iterator iterator(tree.GetSegmentFilteredIterator(ray, 0.001));
    for (iterator->Begin(); !iterator->End(); iterator->Next()) {
        outer.push_back(iterator->GetElement());
        // A second search inside the first must not disturb it. The length is a distance, so 7
        // along the diagonal is about 4.04 on each axis and ends near 2.96: box 3, at 2.1 to 2.2,
        // is listed without being reached.
        EXPECT_THAT(tree.Along({{7, 7, 7}, {-1, -1, -1}, 7}), ElementsAre(0, 3));
    }
    EXPECT_THAT(outer, ElementsAre(1, 2, 3, 0));
    EXPECT_EQ(iterator->GetNbCallsToFilter(), 5U);
    EXPECT_THAT(tree.Along({{-1, 0, 0}, {-1, 0, 0}, 9}), ElementsAre());
    EXPECT_EQ(tree.GetFilteredIterator(nullptr, false), nullptr);

    // Element 4 has no box yet, so the status of GetElementBox comes back. Once it has one, that
    // box lies outside the tree's 0 to 8.
    EXPECT_EQ(tree.AddElement(4), E_INVALIDARG);
    tree.boxes.push_back(Cube(20, 21));
    EXPECT_EQ(tree.AddElement(4), E_FAIL);
}

TEST(HybridTree, GroupsTheElementsOfCrowdedVoxels)
{
    std::vector<KEPMathBox> boxes = {Cube(0.1, 0.2), {{3, 7, 7}, {5, 8, 8}}, {{3, 7, 7}, {5, 8, 8}}};
    boxes.insert(boxes.end(), 3, {{3, 0, 0}, {5, 1, 1}});
    boxes.insert(boxes.end(), 14, Cube(3, 5));
    // Nineteen of these twenty boxes cross x = 4, the middle of the cube, and get no set. The box
    // added next makes them twenty, and voxel 1 is grouped.
    EXPECT_TRUE(BoxTree(Cube(0, 8), boxes).GetMapOfVoxelToStradlersSet()->IsEmpty());

    boxes.push_back(Cube(3, 5));
    const BoxTree tree(Cube(0, 8), boxes);
    const KEPPolyVoxelStradlersSet& set = *tree.GetMapOfVoxelToStradlersSet()->Find(1);
    EXPECT_EQ(set.voxel, 1);
    ASSERT_EQ(set.groups.size(), 3U);
    EXPECT_THAT(set.groups[0].elements, ElementsAre(1, 2));
    EXPECT_THAT(set.groups[1].elements, ElementsAre(3, 4, 5));
    EXPECT_EQ(set.groups[2].box, Cube(3, 5));
    // Goes down at y = 0.5, through the second group alone. The other groups of voxel 1 start at y
    // = 3 or higher, and none of their elements may appear.
    EXPECT_THAT(tree.Along({{4, 0.5, 9}, {0, 0, -1}, 9}), ElementsAre(3, 4, 5));
}

TEST(HybridTree, SizesItsBlankTree)
{
    double modelSize = 0;
    EXPECT_EQ(BoxTree::CreateBlankVoxelTree(0, Cube(0, 1), modelSize), nullptr);
    // The depth grows when the count passes a power of two: 1024 is 2 to the 10th and gives 11,
    // 1025 gives 12. A flat box gets a height of 1 but is not divided along it.
    for (const auto& [count, depth] : {std::pair{1, 2}, {1000, 11}, {1024, 11}, {1025, 12}}) {
        const KEPPolyVoxelTreePtr tree(BoxTree::CreateBlankVoxelTree(count, {{0, 0, 0}, {4, 4, 0}}, modelSize));
        EXPECT_EQ(tree->GetDepthMajorant(), depth);
        EXPECT_EQ(tree->GetNSub(2), 1);
        EXPECT_EQ(BoxOf(*tree, 0), KEPMathBox({0, 0, 0}, {4, 4, 1}));
    }
}

// Over (1, 2) the weights of the second and third corners are 1/4 and 2/4, which are u and v.
// Within the plane the hit is where the segment enters: from x = 6 at y = 1 it crosses the side x
// + y = 4 at x = 3, so at distance 3.
TEST(HybridSegment, MeetsTrianglesAcrossAndWithinTheirPlane)
{
    const struct {
        Segment segment;
        std::optional<KEPPolyRayTriangleIntersector::Result> hit;
    } cases[] = {{{{1, 2, 3}, {0, 0, -1}, 5}, {{3, 0.25, 0.5}}},
                 {{{1, 2, -1e-4}, {0, 0, -1}, 5}, {{-1e-4, 0.25, 0.5}}},
                 {{{1, 2, 3}, {0, 0, -1}, 2}, {}},
                 {{{1, 2, 3}, {0, 0, 1}, 5}, {}},
                 {{{3, 3, 3}, {0, 0, -1}, 5}, {}},
                 {{{6, 1, 0}, {-1, 0, 0}, 9}, {{3, 0.75, 0.25}}},
                 {{{6, 1, 1}, {-1, 0, 0}, 9}, {}},
                 {{{6, 1, 0}, {-1, 0, 0}, 2}, {}}};
    for (const auto& [segment, hit] : cases) {
        KEPPolyRayTriangleIntersector::Result result;
        // Starts as neither 0 nor 1, so a hit that leaves it unset fails below. The start 1e-4
        // beyond the plane is within the tolerance and gives a negative distance.
        unsigned char atOrigin = 2;
        ASSERT_EQ(segment.IsIntersectingWithTriangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, 1e-3, result, atOrigin),
                  hit.has_value());
        if (!hit)
            continue;
        EXPECT_NEAR(result.distance, hit->distance, 1e-12);
        EXPECT_NEAR(result.u, hit->u, 1e-12);
        EXPECT_NEAR(result.v, hit->v, 1e-12);
        EXPECT_EQ(atOrigin, hit->distance < 0);
    }
}

} // namespace
