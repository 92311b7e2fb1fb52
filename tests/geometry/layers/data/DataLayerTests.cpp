/*
 * Reads and writes the layers that keep data for vertices, bars and surfaces, mostly at the edges
 * of their range: before the first write, just past the last vertex, and at sizes that cannot be
 * allocated. Two tests go further into reuse: the bar index layer is compared with a map through
 * random edits, and the point pool must hand back a deleted record. The flag layer test follows a
 * count shared by all such layers, so it measures differences.
 */
#include "gorvik/geometry/layers/data/KEPPolyCellPointPool.h"
#include "gorvik/geometry/layers/data/KEPPolyCurveVertexWLayer.h"
#include "gorvik/geometry/layers/data/KEPPolyOriginLabel.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceBarIndexLayer.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceDataTextureCoordLayer.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"
#include "gorvik/geometry/layers/data/KEPPolyVertexPreAllocatedLayers.h"
#include "gorvik/platform/base/KEPEach.h"

#include <gmock/gmock.h>

#include <climits>
#include <map>
#include <random>

namespace {

TEST(PreAllocatedLayer, KnowsTheVerticesUpToTheHighestSet)
{
    KEPPolyVertexNormalPreAllocatedLayer normals(10);
    KEPMathVector normal(7, 7, 7);
    // Room for 10 vertices does not make them known; nothing has been set yet.
    EXPECT_EQ(normals.Get(1, normal), E_FAIL);
    // Setting vertex 3 makes 1 and 2 known too, with a zero normal, while 4 stays unknown.
    ASSERT_EQ(normals.Set(3, {0.1, 2, 3}), S_OK);
    EXPECT_EQ(normals.Get(2, normal), S_OK);
    EXPECT_EQ(normal, KEPMathVector());
    EXPECT_EQ(normals.Get(4, normal), E_FAIL);

    // Past the 10 allocated at the start, so the layer has to grow and still keep vertex 3.
    EXPECT_EQ(normals.Set(12, {1, 0, 0}), S_OK);
    EXPECT_EQ(normals.Set(0, {}), E_FAIL);
    EXPECT_EQ(normals.Set(INT_MAX, {}), E_OUTOFMEMORY);
    EXPECT_EQ(normals.Get(3, normal), S_OK);
    // The normals are stored as floats, so the 0.1 that went in comes back as 0.1F.
    EXPECT_EQ(normal, KEPMathVector(0.1F, 2, 3));
    for (const int outside : {INT_MIN, 0, 13})
        EXPECT_EQ(normals.Get(outside, normal), E_FAIL);
}

TEST(FloatTexCoordLayer, GrowsOnWriteAndRefusesReadsOutside)
{
    KEPPolySurfaceVertexTexCoordFloat2DLayer layer(0, "set");
    double u = 9;
    double v = 9;
    // The status is taken first, so that u and v are read after Get has written them. They keep
    // their values between calls, which shows that a failed read sets them to 0.
    const auto read = [&](int vertex) {
        const KEPStatus status = layer.Get(vertex, u, v);
        return std::tuple(status, u, v);
    };
    // While nothing is stored, a read of vertex 5 succeeds with zeros. Once vertex 4 is set, the
    // same read fails.
    EXPECT_EQ(read(5), std::tuple(S_OK, 0, 0));
    EXPECT_EQ(layer.Set(0, 1.0, 2.0), E_FAIL);
    ASSERT_EQ(layer.Set(2, 1.0, 2.0), S_OK);
    ASSERT_EQ(layer.Set(4, 3.0, 4.0), S_OK);
    EXPECT_EQ(read(4), std::tuple(S_OK, 3, 4));
    EXPECT_EQ(read(5), std::tuple(E_FAIL, 0, 0));

    // The failed resize must leave the layer usable. Cutting it to 3 then keeps vertex 2, shows
    // the unset vertex 3 as zeros and drops vertex 4.
    EXPECT_EQ(layer.Resize(UINT_MAX), E_OUTOFMEMORY);
    ASSERT_EQ(layer.Resize(3), S_OK);
    EXPECT_EQ(read(2), std::tuple(S_OK, 1, 2));
    EXPECT_EQ(read(3), std::tuple(S_OK, 0, 0));
    EXPECT_EQ(read(4), std::tuple(E_FAIL, 0, 0));
}

TEST(DataTextureCoordLayer, HoldsFloatDataAndKeepsOnlyItsDimensions)
{
    // The source layer is a temporary whose reference ends with this statement, so the view has to
    // keep the data alive by itself.
    const auto view = KEPAdopt(
        KEPPolySurfaceDataTextureCoordLayer::New(*KEPMake<KEPPolySurfaceVertexTexCoordFloat1DLayer>(2, "heat")));
    EXPECT_EQ(view->GetDimension(), 1U);
    EXPECT_EQ(view->GetIdentifier(), "heat");
    // With one dimension, 2 and 3 are dropped. The read must also write the unused coordinates, or
    // the nines would remain.
    ASSERT_EQ(view->SetCoords(2, 1, 2, 3), S_OK);
    KEPMathVector coords(9, 9, 9);
    EXPECT_EQ(view->GetCoords(2, coords.x, coords.y, coords.z), S_OK);
    EXPECT_EQ(coords, KEPMathVector(1, 0, 0));

    KEPPolyVertexNormalPreAllocatedLayer otherData(1);
    EXPECT_EQ(KEPPolySurfaceDataTextureCoordLayer::New(otherData), nullptr);
}

TEST(OriginLabel, ReplacesTheVerdictOrTheWholeWord)
{
    for (const auto& [label, expected] :
         {std::pair(1, 0x301), {0x25, 0x325}, {239, 0x3EF}, {240, 240}, {0, 0}, {-16, -16}}) {
        // Labels 1 to 239 here replace the low byte and keep the rest: 0x306 with 0x25 becomes
        // 0x325. With 240, 0 or -16 the label becomes the whole word.
        int word = 0x306;
        KEPPolySetOriginLabel(word, Poly::OriginLabel(label));
        EXPECT_EQ(word, expected) << label;
    }
}

TEST(SurfaceFlagLayer, CountsTheLayersThatHoldALabelWhileTheyHoldIt)
{
    // The count is shared by the whole process, so layers alive elsewhere must be subtracted.
    const std::uint64_t before = KEPPolySurfaceFlagLayer::GetNbLabelledLayers();
    const auto count = [&] { return KEPPolySurfaceFlagLayer::GetNbLabelledLayers() - before; };
    auto blank = KEPMake<KEPPolySurfaceFlagLayer>(4, 0);
    EXPECT_EQ(count(), 0u);
    auto labelled = KEPMake<KEPPolySurfaceFlagLayer>(3, 17);
    EXPECT_EQ(count(), 1u);
    blank->CopyCertificate(*labelled);
    EXPECT_EQ(count(), 2u);
    blank->CopyCertificate(*labelled); // still the one layer
    EXPECT_EQ(count(), 2u);
    // Copying from a layer without a label takes the label away, and the count goes from 2 to 1.
    // The one left is blank, which gives it up when it is destroyed.
    labelled->CopyCertificate(*KEPMake<KEPPolySurfaceFlagLayer>());
    EXPECT_EQ(std::pair(labelled->GetOriginLabel(), count()), std::pair(0, std::uint64_t{1}));
    blank.Reset();
    EXPECT_EQ(count(), 0u);
}

TEST(BarIndexLayer, FollowsAModelThroughRandomEdits)
{
    KEPPolySurfaceBarIndexLayer layer(0);
    // With no room at the start and an increment of 0, additions must still find space.
    layer.SetIncrement(0);
    std::map<std::pair<int, int>, unsigned int> model;
    std::vector<unsigned int> freed;
    std::mt19937 random(5);
    for (int step = 0; step < 2000; ++step) {
        // Ends run from -2 to 5, so negative numbers and bars with two equal ends occur as well.
        const int a = static_cast<int>(random() % 8) - 2;
        const int b = static_cast<int>(random() % 8) - 2;
        // The ends are sorted so that both directions of a bar share one key. Naming the pair type
        // copies the values out of the references that std::minmax returns.
        const std::pair<int, int> bar = std::minmax(a, b);
        const unsigned int known = model.contains(bar) ? model[bar] : 0;
        unsigned int index = 99;
        if (random() % 2 == 0) {
            ASSERT_EQ(layer.Remove(a, b), known ? S_OK : S_FALSE);
            // Either the bar has just gone or known is 0, which stands for no bar, so there is
            // nothing left to remove.
            ASSERT_EQ(layer.Remove(known), S_FALSE);
            if (model.erase(bar))
                freed.push_back(known);
        } else if (known) {
            // Adding a known bar is refused and sets the index to 0, while FindOrAddBar finds it
            // from its reversed ends.
            ASSERT_EQ(layer.Add(a, b, index), S_FALSE);
            ASSERT_EQ(index, 0U);
            ASSERT_EQ(layer.FindOrAddBar(b, a, index), S_OK);
            ASSERT_EQ(index, known);
        } else {
            ASSERT_EQ(layer.FindOrAddBar(a, b, index), S_OK);
            // The index freed last is used first: after 1 and then 3 are freed, the next bar gets
            // 3. With none free, the indices 1 to the size are taken and the next one follows.
            ASSERT_EQ(index, freed.empty() ? model.size() + 1 : freed.back());
            std::erase(freed, index);
            model[bar] = index;
            std::pair<int, int> stored;
            layer.GetBar(index, stored.first, stored.second);
            ASSERT_EQ(stored, bar);
        }
    }
    int untouched = 42;
    // An index past the allocated ones leaves the outputs as they were.
    layer.GetBar(layer.AllocatedSize() + 1, untouched, untouched);
    EXPECT_EQ(untouched, 42);
    EXPECT_EQ(layer.Remove(UINT_MAX), S_FALSE);
}

TEST(CellPointPool, RecyclesRecordsAndWalksTheDefinedOnes)
{
    KEPPolyCellPointPool pool;
    std::vector<KEPPolyCellPoint*> points(40);
    std::ranges::generate(points, [&] { return pool.New(); });
    // Set sorts the vertices and moves each weight with its vertex: 7 with 0.25 and 3 with 0.75
    // become 3, 7 and 0.75, 0.25. The 37 points that are never set do not appear in the walk.
    for (const int defined : {1, 20, 39})
        points[defined]->Set(7, 3, 0.25, 0.75);
    EXPECT_THAT(points[1]->vertices, testing::ElementsAre(3, 7, 0));
    EXPECT_THAT(points[1]->weights, testing::ElementsAre(0.75, 0.25, 0));
    pool.Delete(points[20]);

    std::vector<KEPPolyCellPoint*> walked;
    for (KEPPolyCellPoint* point : KEPEach(KEPPolyCellPointPool::Iterator(pool)))
        walked.push_back(point);
    EXPECT_THAT(walked, testing::ElementsAre(points[1], points[39]));
    // The deleted record comes back at the same address, and must have been cleared of its old
    // vertices and weights.
    EXPECT_EQ(pool.New(), points[20]);
    EXPECT_EQ(*points[20], KEPPolyCellPoint());
}

TEST(CurveVertexWLayer, KeepsTheLastValueOfEachVertex)
{
    const auto layer = KEPAdopt(KEPPolyCurveVertexWLayer::New(0));
    // A negative vertex is a key like another, kept apart from 3, and the second value replaces
    // the first.
    layer->Set(-3, 0.5);
    layer->Set(-3, 0.1);
    double w = 0;
    EXPECT_EQ(layer->Get(3, w), S_FALSE);
    EXPECT_EQ(layer->Get(-3, w), S_OK);
    EXPECT_EQ(w, 0.1);
}

} // namespace
