/*
 * Runs the border loop extractor on small meshes and compares the loops it walks with expected
 * ones. One test writes the loops as text for hand-made cases; the other removes random triangles
 * from a grid and compares the walked bars with those the mesh itself reports as border. In both,
 * Run has to succeed before a loop iterator is made.
 */
#include "gorvik/geometry/tools/borders/KEPPolySurfaceBorderLoopsExtractor.h"
#include "gorvik/platform/base/KEPEach.h"

#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

#include <random>
#include <set>

namespace {

using Extractor = KEPPolySurfaceBorderLoopsExtractor;

/// Each loop as its vertices, marked "*" when on another loop too and "+" when repeated; or "failed".
std::string Describe(const std::vector<Corners>& triangles)
{
    const auto mesh = MakeMesh();
    // The nine points coincide, so only the connectivity can influence the result.
    FillMesh(*mesh, std::vector<KEPMathPoint>(9), triangles);
    Extractor extractor(*mesh);
    if (extractor.Run() != S_OK)
        return "failed";
    std::string text;
    for (Extractor::LoopIterator loop(extractor); !loop.End(); ++loop) {
        for (Extractor::LoopVertexIterator vertex(loop); !vertex.End(); ++vertex)
            text.append(std::to_string(*vertex))
                .append(vertex.IsVtxConnectedToAnotherLoop() ? "*" : "")
                .append(vertex.IsVtxManifoldInLoop() ? "" : "+");
        text += loop.IsLoopManifold() ? ";" : "!";
    }
    return text;
}

TEST(BorderLoops, GoRoundEachFanAndNeedAnOrientedManifold)
{
    // In the fourth case a strip of triangles comes back to vertex 1, so one loop passes it twice:
    // 1, 2, 4, 6, 1, 5, 3. The last two cases fail because bar 1-2 runs the same way in two
    // triangles, or belongs to three.
    const std::pair<std::vector<Corners>, const char*> cases[] = {
        {{{1, 3, 2}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}}, ""},
        {{{1, 2, 3}, {1, 2, 3}}, "123;"},
        {{{1, 2, 3}, {1, 4, 5}}, "1*23;1*45;"},
        {{{1, 2, 3}, {3, 2, 4}, {3, 4, 5}, {5, 4, 6}, {5, 6, 1}}, "1+2461+53!"},
        {{}, "failed"},
        {{{1, 2, 3}, {1, 2, 4}}, "failed"},
        {{{1, 2, 3}, {2, 1, 4}, {2, 1, 5}}, "failed"},
    };
    for (const auto& [triangles, expected] : cases)
        EXPECT_EQ(Describe(triangles), expected);
}

TEST(BorderLoops, UseEachDirectedBorderBarOnce)
{
    std::mt19937 random(1);
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 8, 8);
    for (int round = 0; round < 60; ++round) {
        // The fixed seed repeats the same removals in each run. At most 60 of 128 triangles go, so
        // the mesh never becomes empty, which would make Run fail.
        mesh->RemoveTriangle(static_cast<int>(1 + random() % 128), false);
        // Multisets keep repeats, so a bar walked twice would show.
        std::multiset<std::pair<int, int>> expected, walked;
        for (const auto& [a, b, c] : CornersOf(*mesh)) {
            for (const auto& bar : {std::pair(a, b), {b, c}, {c, a}}) {
                if (mesh->IsHoleBar(bar.first, bar.second))
                    expected.insert(bar);
            }
        }

        Extractor extractor(*mesh);
        ASSERT_EQ(extractor.Run(), S_OK);
        for (Extractor::LoopIterator loop(extractor); !loop.End(); ++loop) {
            std::vector<int> vertices;
            for (const int vertex : KEPEach(Extractor::LoopVertexIterator(loop)))
                vertices.push_back(vertex);
            // The modulo adds the bar from the last vertex back to the first.
            for (std::size_t index = 0; index < vertices.size(); ++index)
                walked.emplace(vertices[index], vertices[(index + 1) % vertices.size()]);
        }
        ASSERT_EQ(walked, expected);
    }
}

} // namespace
