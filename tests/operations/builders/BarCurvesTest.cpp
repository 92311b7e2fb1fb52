/*
 * Checks the way from bars to curves and back. SupportedBars holds the input, and ChainsOf walks
 * it with the factory and turns each curve into a list of vertex numbers that can be compared with
 * a literal. A curve numbers its own vertices, so IdPositions puts vertex n at x = n and the
 * number is read back from the position. The last two tests use the builders that work on a mesh.
 */
#include "gorvik/geometry/bars/KEPPolyBars.h"
#include "gorvik/geometry/bars/KEPPolySupportLayers.h"
#include "gorvik/operations/builders/KEPPolyBarsCurvesBuilders.h"
#include "gorvik/operations/builders/KEPPolyBarsToPolyCurveFactory.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/Bodies.h"

#include <random>
#include <set>

namespace {

using Chains = std::vector<std::vector<int>>;

/// Bars given as first vertex, second vertex and support.
struct SupportedBars {
    explicit SupportedBars(const std::vector<Corners>& list = {})
    {
        // AddBar writes the number of the new bar into bar, and the support is stored under that
        // number.
        for (int bar = 0; const auto& [first, second, support] : list) {
            bars->AddBar(first, second, bar);
            supports->Set(bar, support);
        }
    }

    KEPRef<KEPPolyBars> bars = KEPMake<KEPPolyBars>();
    // Declared after bars, since members are initialised in order and the layer is built on *bars.
    KEPRef<KEPPolyBarsBarSupportLayer> supports = KEPMake<KEPPolyBarsBarSupportLayer>(*bars);
};

/// Puts each vertex at its own id along x.
struct IdPositions final : KEPIPolyCurveVertexPositionConstLayer {
    using KEPIPolyCurveVertexPositionConstLayer::Get;
    KEPStatus Get(int vertex, KEPMathPoint& position) const override
    {
        position = KEPMathPoint(vertex, 0, 0);
        return S_OK;
    }
};

/// A closed chain ends with its first vertex again.
Chains ChainsOf(const std::vector<Corners>& list, bool unoriented)
{
    const SupportedBars input(list);
    const auto positions = KEPMake<IdPositions>();
    Chains chains;
    for (KEPPolyBarsToPolyCurveFactory walk(*input.bars, positions.Get(), input.supports.Get(), unoriented);
         !walk.End(); ++walk) {
        const auto curve = KEPAdopt(walk.GetCurve());
        std::vector<int>& chain = chains.emplace_back();
        for (KEPMathPoint position; const int vertex : KEPEach(KEPPolyVerticesOf(*curve))) {
            curve->GetVertexPosition(vertex, position);
            chain.push_back(static_cast<int>(position.x));
        }
        if (curve->IsClosed())
            chain.push_back(chain.front());
    }
    return chains;
}

TEST(BarsToCurves, ChainsStopAtBranchesSupportsAndOpposedBars)
{
    // Though 2-3 is given first, the chain reaches back to 1 as well as on to 4.
    EXPECT_EQ(ChainsOf({{2, 3, 1}, {1, 2, 1}, {3, 4, 1}}, false), (Chains{{1, 2, 3, 4}}));
    EXPECT_EQ(ChainsOf({{1, 2, 1}, {2, 3, 1}, {3, 1, 1}}, false), (Chains{{1, 2, 3, 1}}));
    // Three bars meet at 2, so each chain stops there.
    EXPECT_EQ(ChainsOf({{1, 2, 1}, {2, 3, 1}, {2, 4, 1}}, true), (Chains{{1, 2}, {2, 3}, {2, 4}}));
    // Both bars end at 2, so no chain can pass it in the direction of its bars; when unoriented,
    // the second bar is taken backwards.
    EXPECT_EQ(ChainsOf({{1, 2, 1}, {3, 2, 1}}, false), (Chains{{1, 2}, {3, 2}}));
    EXPECT_EQ(ChainsOf({{1, 2, 1}, {3, 2, 1}}, true), (Chains{{1, 2, 3}}));
    // Vertex 1 has just two bars, but their supports are 1 and 2, which ends the chain there.
    EXPECT_EQ(ChainsOf({{2, 3, 1}, {2, 1, 1}, {1, 9, 2}}, true), (Chains{{1, 2, 3}, {1, 9}}));
}

TEST(BarsToCurves, EachRandomBarLandsInExactlyOneCurve)
{
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        std::vector<Corners> list;
        // The same bar may be drawn more than once and each copy must come back, hence multisets;
        // minmax makes the direction of a bar irrelevant.
        std::multiset<std::pair<int, int>> given, found;
        while (list.size() < 8) {
            const int first = 1 + random() % 9, second = 1 + random() % 9;
            if (first != second) {
                list.push_back({first, second, random() % 5 == 0});
                given.insert(std::minmax(first, second));
            }
        }
        for (const auto& chain : ChainsOf(list, round % 2)) {
            for (std::size_t i = 1; i < chain.size(); ++i)
                found.insert(std::minmax(chain[i - 1], chain[i]));
        }
        ASSERT_EQ(found, given);
    }
}

TEST(CurvesFromBars, CutsLoopsAndBreaksAtFacetSupports)
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2, 1);
    const auto facets = KEPMake<KEPPolySurfaceFacetSupportLayer>(*mesh);
    const int support = -2000000000;
    const SupportedBars loop(
        {{1, 2, support}, {2, 3, support}, {3, 6, support}, {6, 5, support}, {5, 4, support}, {4, 1, support}});
    const auto build = [&](int closedMode) {
        KEPListPtrKEPIPolyCurve curves;
        KEPMapOfPtrToInt supports;
        EXPECT_EQ(KEPPolyCurvesFromBarsBuilder::Build(*mesh, *facets, *loop.bars, *loop.supports, curves, supports,
                                                      closedMode),
                  S_OK);
        Chains chains;
        for (KEPIPolyCurve* curve : curves) {
            const auto line = KEPAdopt(curve->CastToSurfaceVertexLine());
            EXPECT_EQ(supports.GetOr(curve), support);
            chains.emplace_back();
            for (const int vertex : KEPEach(KEPPolyVerticesOf(*line)))
                chains.back().push_back(line->GetSurfaceVertex(vertex));
        }
        return chains;
    };
    // The loop of six bars is cut in two: mode 0 makes halves of three bars, and mode 1 splits off
    // the single bar from 4 to 1.
    EXPECT_EQ(build(0), (Chains{{1, 2, 3, 6}, {6, 5, 4, 1}}));
    EXPECT_EQ(build(1), (Chains{{1, 2, 3, 6, 5, 4}, {4, 1}}));
    // With facets 3 and 4 on another support, the cuts move to 2 and 5, where the support of the
    // facets changes.
    facets->Set(3, 8);
    facets->Set(4, 8);
    EXPECT_EQ(build(0), (Chains{{5, 4, 1, 2}, {2, 3, 6, 5}}));
}

TEST(BarsFromCurves, AddsFreeVerticesSkipsRefusedBarsAndStopsAtAForeignLine)
{
    const auto mesh = MakeMesh(), other = MakeMesh();
    FillTetrahedron(*mesh);
    FillTetrahedron(*other);
    const auto loop = MakeFreeLine({{5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
    loop->Close();
    const auto stuttering = MakeLineOn(*mesh, {1, 1, 2}), foreign = MakeLineOn(*other, {1, 2});
    KEPMapOfPtrToInt supports;
    supports.Insert(loop.Get(), 7);

    const SupportedBars output;
    EXPECT_EQ(KEPPolyBarsFromCurvesBuilder::Build({loop.Get(), stuttering.Get(), foreign.Get(), loop.Get()}, supports,
                                                  *mesh, *output.bars, output.supports.Get()),
              E_FAIL);
    // The tetrahedron has 4 vertices and the loop adds 3, numbered 5 to 7. The build ends at the
    // foreign line, so the second mention of loop adds nothing.
    EXPECT_EQ(mesh->GetNbVertices(), 7);
    // Three bars come from the closed loop and one from {1, 1, 2}, where 1-1 is refused.
    EXPECT_EQ(output.bars->GetNbBars(), 4);
    int support = 0;
    output.supports->Get(output.bars->FindBar(7, 5), support);
    EXPECT_EQ(support, 7);
}

} // namespace
