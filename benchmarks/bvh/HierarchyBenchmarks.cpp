/*
 * Times the bounding volume trees of bodies: making them, expanding their nodes, and streaming
 * them out and back in. TreeOf gives the tree of one body, and the benchmarks differ in what they
 * do with it and in whether the body is one large torus face or a grid of many faces. Expansion is
 * measured apart from creation, and the streaming benchmarks expand the tree before their loop so
 * that its cost stays out. The expansion benchmark also compares one thread with four on separate
 * trees.
 */
#include "gorvik/bvh/sets/KEPPolyBodyBVHTreeSet.h"
#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeNewStreamer.h"

#include "benchmarks/support/Bodies.h"
#include "benchmarks/support/Torus.h"

#include <thread>

namespace {

using TreeBuilder = KEPPolyBodyBVHTreeBuilder;

KEPRef<KEPPolyBody> MakeBodyOnTorus(const benchmark::State& state)
{
    const Torus torus(state);
    const auto mesh =
        KEPAdopt(KEPPolyCompactMesh::New(std::ssize(torus.points), std::ssize(torus.triangles), false, false));
    torus.Fill(*mesh);
    auto body = KEPAdopt(KEPPolyBody::NewNative());
    body->MakeFace(*mesh);
    return body;
}

KEPRef<KEPBVHTree> TreeOf(KEPPolyBody& body)
{
    // The set is local, so the tree is shared out of it before the set goes away at the end of the
    // function.
    KEPPolyBodyBVHTreeSet set;
    set.AddPolyBody(1, &body, nullptr, TreeBuilder::eAllEntities);
    return KEPShare(KEPBVHTreeSet::GetTree(set.GetNode(1)));
}

/// The seconds that the threads take to expand the subtrees two levels below the root, each taking the next one left.
double ExpandSubtrees(const KEPBVHTree& tree, int nbThreads)
{
    // The work is split at the grandchildren of the root: a root with 2 children of 2 children
    // each gives 4 subtrees. The list is complete before the first thread starts, and the threads
    // only read it.
    std::vector<KEPBVHNodeConst*> subtrees;
    for (const KEPBVHNodeConst* child : tree.GetRoot()->GetChildren())
        std::ranges::copy(child->GetChildren(), std::back_inserter(subtrees));
    // Each next++ is atomic, so no two threads get the same subtree. A thread stops when its
    // number is past the end: with 4 subtrees and 2 threads, next finishes at 6.
    std::atomic<std::size_t> next = 0;
    return SecondsOf([&] {
        // The vector is local to the timed lambda, and its destruction joins the threads, so the
        // time covers starting them and waiting for the slowest.
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < nbThreads; ++thread) {
            threads.emplace_back([&] {
                for (std::size_t subtree = next++; subtree < subtrees.size(); subtree = next++)
                    subtrees[subtree]->ForceExpand();
            });
        }
    });
}

void HierarchyAddTorus(benchmark::State& state)
{
    const auto body = MakeBodyOnTorus(state);
    for (auto _ : state)
        TreeOf(*body);
    SetBudget(state, 0.6);
}
GORVIK_BENCHMARK(HierarchyAddTorus);

void HierarchyExpandTorus(benchmark::State& state)
{
    const auto body = MakeBodyOnTorus(state);
    const auto tree = TreeOf(*body);
    for (auto _ : state)
        tree->GetRoot()->ForceExpand();
    SetBudget(state, 8);
    // Each measurement gets a tree of its own, since a tree that is already expanded would leave
    // the second one nothing to do. The ratio is the time of one thread over that of four, so 4
    // would be perfect sharing and 2.5 is the least wanted.
    ReportAtLeast(state, "speed-up on four threads",
                  ExpandSubtrees(*TreeOf(*body), 1) / ExpandSubtrees(*TreeOf(*body), 4), 2.5);
}
GORVIK_BENCHMARK(HierarchyExpandTorus);

void HierarchyAddGrid(benchmark::State& state)
{
    const auto body = MakeGridBody(state);
    for (auto _ : state)
        TreeOf(*body);
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(HierarchyAddGrid);

void StreamBothWays(benchmark::State& state, KEPPolyBody& body)
{
    const auto tree = TreeOf(body);
    tree->GetRoot()->ForceExpand();
    for (auto _ : state) {
        KEPMathStream output;
        KEPPolyBodyBVHTreeNewStreamer(output, KEPPolyBVHStreamFormat::eExpandAll).Stream(*tree);
        // Reads back the bytes just written, so each pass times both directions. The test asks for
        // a tree, not for one equal to the original.
        KEPMathStream input(output.GetBytes());
        if (!KEPAdopt(KEPPolyBodyBVHTreeNewUnstreamer(input).UnStream()))
            state.SkipWithError("the tree was not read back");
    }
}

void HierarchyStreamTorus(benchmark::State& state)
{
    StreamBothWays(state, *MakeBodyOnTorus(state));
}
GORVIK_BENCHMARK(HierarchyStreamTorus);

void HierarchyStreamGrid(benchmark::State& state)
{
    StreamBothWays(state, *MakeGridBody(state));
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(HierarchyStreamGrid);

} // namespace
