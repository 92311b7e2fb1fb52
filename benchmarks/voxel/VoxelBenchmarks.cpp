/*
 * Times the building, writing, reading and filling of voxel trees, the placing of triangles in a
 * voxel partition, and ray queries on a hybrid tree. The torus inputs are computed before the
 * timed loops. For the plain voxel trees, points or triangles are flattened into one array of
 * floats, which the tree pulls through a callback that moves a cursor. Each benchmark ends by
 * giving the reporter a time budget, a bound on growth or a speed-up to reach.
 */
#include "gorvik/voxel/grid/KEPPolyVoxelPartitionIterators.h"
#include "gorvik/voxel/hybrid/KEPPolyVoxelHybridTree.h"

#include "benchmarks/support/Torus.h"

#include <random>

namespace {

constexpr int Depth = 6;
// The exact reach of the torus: 100 + 30 in x and y, and 30 in z. It has to follow the radii in
// Torus.
constexpr KEPMathBox TorusBox = {{-130, -130, -30}, {130, 130, 30}};

using Triangle = std::array<KEPMathPoint, 3>;

/// 200,000 triangles, or a quarter of that.
std::vector<Triangle> MakeTriangles(const benchmark::State& state)
{
    // 500 x 200 vertices with two triangles each make the 200,000.
    const Torus torus(ScaledSide(state, 500), ScaledSide(state, 200));
    std::vector<Triangle> triangles;
    // The ids of the torus start at 1, the array of points at 0.
    for (const auto& [a, b, c] : torus.triangles)
        triangles.push_back({torus.points[a - 1], torus.points[b - 1], torus.points[c - 1]});
    return triangles;
}

/// Coordinates as the sources of a voxel tree hand them out.
struct Coordinates {
    void Append(const KEPMathPoint& point)
    {
        const KEPMathPointf rounded(point);
        values.insert(values.end(), {rounded.x, rounded.y, rounded.z});
    }

    // A null cursor means the start; later calls step by the stride. Six values with a stride of 3
    // give offsets 0 and 3, then null at 6, and an empty array gives null at once. The end is
    // found by equality, so the number of values must be a multiple of the stride, and no call may
    // follow the null.
    static float* Next(void* context, void*& cursor, int stride)
    {
        std::vector<float>& all = static_cast<Coordinates*>(context)->values;
        float* next = cursor ? static_cast<float*>(cursor) + stride : all.data();
        cursor = next;
        return next == all.data() + all.size() ? nullptr : next;
    }

    // Passes this object as the context that Next casts back, so a source given here must go
    // through Coordinates. The caller gives one of the two sources and leaves the other null.
    KEPPolyVoxelTreePtr Index(KEPPolyVoxelTree::PointSource points, KEPPolyVoxelTree::TriangleSource triangles,
                              int depth)
    {
        return KEPPolyVoxelTreePtr(KEPPolyVoxelTree::CreateFrom(points, triangles, nullptr, this, true, nullptr, depth,
                                                                0, nullptr, KEPPolyVoxelTree::eRankIds, nullptr,
                                                                false));
    }

    std::vector<float> values;
};

// One point is three floats; the other outputs are left as the caller set them.
float* NextPoint(void* context, void*& cursor, char*&, int*, float*&)
{
    return Coordinates::Next(context, cursor, 3);
}

// One triangle is nine floats, its three corners in a row, as VoxelTreeFromTriangles appends them.
float* NextTriangle(void* context, void*& cursor, char*&, int&)
{
    return Coordinates::Next(context, cursor, 9);
}

Coordinates PointsOf(const Torus& torus)
{
    Coordinates coordinates;
    for (const KEPMathPoint& point : torus.points)
        coordinates.Append(point);
    return coordinates;
}

void VoxelTreeFromPoints(benchmark::State& state)
{
    Coordinates coordinates = PointsOf(Torus(state));
    // The result is a temporary that dies within the iteration, so its destruction is timed as
    // well.
    for (auto _ : state)
        benchmark::DoNotOptimize(coordinates.Index(NextPoint, nullptr, Depth));
    SetBudget(state, 3);
}
GORVIK_BENCHMARK(VoxelTreeFromPoints);

void VoxelTreeFromTriangles(benchmark::State& state)
{
    Coordinates coordinates;
    for (const Triangle& triangle : MakeTriangles(state)) {
        for (const KEPMathPoint& corner : triangle)
            coordinates.Append(corner);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(coordinates.Index(nullptr, NextTriangle, Depth));
    SetBudget(state, 10);
}
GORVIK_BENCHMARK(VoxelTreeFromTriangles);

void VoxelTreeWriteAndRead(benchmark::State& state)
{
    // One level more holds four times the voxels of a surface.
    const bool isWhole = ScaledSide(state, 2) == 2;
    // The whole size gets depth 8 and the quarter size depth 7, so that voxels grow about fourfold
    // together with the points and the growth can be judged as linear.
    const auto tree = PointsOf(Torus(state)).Index(NextPoint, nullptr, Depth + (isWhole ? 2 : 1));
    for (auto _ : state) {
        // A new string each time keeps the text of one iteration out of the next.
        std::string text;
        KEPZOLOutput output = KEPZOLOutput::ToString(text);
        tree->Dump(output);
        if (!KEPPolyVoxelTreePtr(KEPPolyVoxelTree::ReadTreeFromString(text.c_str(), false, false, nullptr, 0)))
            state.SkipWithError("the text was refused");
    }
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(VoxelTreeWriteAndRead);

void VoxelTreeIdsOneByOne(benchmark::State& state)
{
    // Records grow and move all the time, so that the areas fill with the blocks that they leave behind.
    constexpr int NbVoxels = 20'000;
    const int nbIds = ScaledCount(state, 2'000'000);
    const KEPMathBox box = {{0, 0, 0}, {1, 1, 1}};
    for (auto _ : state) {
        const KEPPolyVoxelTreePtr tree(
            KEPPolyVoxelTree::CreatePolyVoxelTree(&box, sizeof(int), std::array{30, 30, 30}.data(), 2, false));
        tree->AddElement(nullptr, box, 0, true);
        // Seeded inside the loop, so that every iteration replays the same sequence of voxels on a
        // new tree.
        std::mt19937 random(3);
        for (int id = 0; id < nbIds; ++id) {
            // The remainder runs from 0 to 19,999, and the voxels asked for from 1 to 20,000. Two
            // million ids leave about 100 in each.
            const int voxel = 1 + static_cast<int>(random() % NbVoxels);
            tree->AddElementId(voxel, reinterpret_cast<const char*>(&id), sizeof id);
        }
        benchmark::DoNotOptimize(tree->GetSizeInMemory(nullptr));
    }
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(VoxelTreeIdsOneByOne);

void VoxelPartitionOfTriangles(benchmark::State& state)
{
    const std::vector<Triangle> triangles = MakeTriangles(state);
    // The size given here goes from about 1.02 to 2.03 at the quarter size, as the sides of the
    // triangles double too. A triangle thus keeps its size relative to the voxels, and only the
    // number of triangles grows.
    const KEPPolyVoxelPartition partition(TorusBox, 260.0 / ScaledSide(state, 256));
    for (auto _ : state) {
        // Each iterator is built and asked for its first voxel but never advanced, so the walk
        // through further voxels is not measured.
        for (const Triangle& triangle : triangles)
            benchmark::DoNotOptimize(KEPPolyVoxelPartitionIteratorTriangle(partition, triangle.data()).GetVoxel());
    }
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(VoxelPartitionOfTriangles);

class TriangleTree final : public KEPPolyVoxelHybridTree {
public:
    explicit TriangleTree(const std::vector<Triangle>& triangles, double modelSize = 0)
        : KEPPolyVoxelHybridTree(*CreateBlankVoxelTree(static_cast<int>(triangles.size()), TorusBox, modelSize),
                                 TorusBox.GetSize().Norm()),
          _triangles(triangles)
    {
        // Elements are added from the body because the base is complete by then and _triangles is
        // bound: a virtual call to GetElementBox reaches the override below. An element's id is
        // its index in the vector.
        for (int element = 0; element < std::ssize(triangles); ++element)
            AddElement(element);
        ClassifyVoxelStradlers();
    }

    // Only adds the corners to the box, without resetting it first, so whatever the caller's box
    // already held remains part of the answer.
    KEPStatus GetElementBox(int element, KEPMathBox& box) const override
    {
        for (const KEPMathPoint& corner : _triangles[element])
            box.AddInside(corner);
        return S_OK;
    }

private:
    // Not a copy: the vector must outlive the tree and keep its order, since elements are indices
    // into it.
    const std::vector<Triangle>& _triangles;
};

void VoxelHybridTreeRays(benchmark::State& state)
{
    constexpr double Tolerance = 1e-6;
    const std::vector<Triangle> triangles = MakeTriangles(state);
    const TriangleTree tree(triangles);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> coordinate(-200, 200);
    std::vector<KEPPolyVoxelHybridTree::Ray> rays;
    while (rays.size() < 200) {
        const KEPMathPoint origin = {coordinate(random), coordinate(random), coordinate(random)};
        // Origin plus direction is the first corner of a random triangle, so each ray is aimed at
        // the surface rather than left to miss it.
        rays.emplace_back(origin, triangles[random() % triangles.size()][0] - origin);
    }
    // The scan and the tree share this exact test, so their counts can differ only by the
    // triangles they try.
    const auto hits = [](const auto& ray, const Triangle& corners) {
        KEPPolyRayTriangleIntersector::Result result;
        unsigned char atOrigin = 0;
        return ray.IsIntersectingWithTriangle(corners[0], corners[1], corners[2], Tolerance, result, atOrigin);
    };

    int nbScanned = 0;
    // The reference is taken once, outside the timed loop: 200 rays against 200,000 triangles are
    // 40 million tests at full size.
    const double scanSeconds = SecondsOf([&] {
        for (const auto& ray : rays) {
            for (const Triangle& triangle : triangles)
                nbScanned += hits(ray, triangle);
        }
    });
    for (auto _ : state) {
        int nbFound = 0;
        const double seconds = SecondsOf([&] {
            for (const auto& ray : rays) {
                // The iterator only narrows the candidates, and the exact test still decides.
                // Making the iterator is part of the measured time.
                const std::unique_ptr<TriangleTree::FilteredIterator> near(
                    tree.GetSegmentFilteredIterator(ray, Tolerance));
                for (near->Begin(); !near->End(); near->Next())
                    nbFound += hits(ray, triangles[near->GetElement()]);
            }
        });
        // Totals are compared, so the tree must offer each triangle that is hit exactly once per
        // ray: one left out or offered twice changes the sum.
        if (nbFound != nbScanned)
            state.SkipWithError("the tree and the scan disagree");
        // A ratio of two times from the same run: a scan of 2 s against 0.05 s gives 40, above the
        // 20 asked for.
        ReportAtLeast(state, "speed-up on a scan", scanSeconds / seconds, 20);
    }
}
GORVIK_BENCHMARK(VoxelHybridTreeRays);

} // namespace
