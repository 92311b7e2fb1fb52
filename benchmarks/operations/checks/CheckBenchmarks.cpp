/*
 * Times the checks of a body: the full check, the two tests of closedness and the search for
 * border bars without an edge. Each benchmark also demands the right verdict, so a check that
 * became fast by missing something is reported as an error. The torus is closed and has to pass
 * with S_OK, while the grid and the fan are open and have to get S_FALSE from the closedness
 * tests. The torus checks have budgets, and the others are held to linear growth.
 */
#include "gorvik/operations/checks/KEPPolyBodyBoundingEdgesChecker.h"
#include "gorvik/operations/checks/KEPPolyBodyChecker.h"
#include "gorvik/operations/checks/KEPPolyBodyClosedness.h"

#include "benchmarks/support/Bodies.h"
#include "benchmarks/support/Torus.h"

namespace {

KEPRef<KEPPolyBody> MakeOneFaceBody(KEPIPolyMesh& mesh)
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    body->MakeFace(mesh);
    return body;
}

// Runs one check on a body whose single face is a closed torus. The check is a callable that takes
// the body and returns a status; anything but S_OK, S_FALSE included, counts as a refusal.
template <class Check>
void TimeOnTorus(benchmark::State& state, double budget, Check check)
{
    const Torus torus(state);
    const auto mesh = KEPAdopt(KEPPolyCompactMesh::New(static_cast<int>(torus.points.size()),
                                                       static_cast<int>(torus.triangles.size()), false, false));
    torus.Fill(*mesh);
    const auto body = MakeOneFaceBody(*mesh);
    for (auto _ : state) {
        if (check(*body) != S_OK)
            state.SkipWithError("the torus is refused");
    }
    SetBudget(state, budget);
}

void TimeEveryCheck(benchmark::State& state, const KEPPolyBody& body)
{
    for (auto _ : state) {
        int count = 0;
        // S_FALSE is a success code that means no, so the answers are compared with it exactly; a
        // test for mere success could not tell an open body from a closed one. The first wrong
        // answer also skips the checks after it.
        if (KEPPolyBodyChecker().FullCheck(body) != S_OK ||
            KEPPolyBodyIsClosed().IsBodyClosed(body, &count) != S_FALSE ||
            KEPPolyBodyIsGeometricallyClosed().IsBodyClosed(body, &count) != S_FALSE)
            state.SkipWithError("not a valid open body");
    }
}

void CheckTorusFully(benchmark::State& state)
{
    TimeOnTorus(state, 5, [](const KEPPolyBody& body) { return KEPPolyBodyChecker().FullCheck(body); });
}
GORVIK_BENCHMARK(CheckTorusFully);

void CheckTorusClosed(benchmark::State& state)
{
    TimeOnTorus(state, 1, [](const KEPPolyBody& body) { return KEPPolyBodyIsClosed().IsBodyClosed(body); });
}
GORVIK_BENCHMARK(CheckTorusClosed);

void CheckTorusGeometricallyClosed(benchmark::State& state)
{
    TimeOnTorus(state, 2.5,
                [](const KEPPolyBody& body) { return KEPPolyBodyIsGeometricallyClosed().IsBodyClosed(body); });
}
GORVIK_BENCHMARK(CheckTorusGeometricallyClosed);

void CheckGridOfFaces(benchmark::State& state)
{
    TimeEveryCheck(state, *MakeGridBody(state));
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(CheckGridOfFaces);

/// 160 x 160 squares on one editable mesh, as CAD bodies often have hundreds of faces on one surface.
void CheckGridOfFacesOnOneMesh(benchmark::State& state)
{
    const auto body = FaceGrid(ScaledSide(state, 160), FaceGrid::eOneMesh).Build();
    for (auto _ : state) {
        if (KEPPolyBodyChecker().FullCheck(*body) != S_OK)
            state.SkipWithError("the grid is refused");
    }
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(CheckGridOfFacesOnOneMesh);

/// An open fan of triangles round vertex 1.
KEPRef<KEPPolyBody> MakeFanBody(int nbTriangles)
{
    // A fan of n triangles that does not close needs its centre and n + 1 rim vertices, hence n +
    // 2. The compact mesh is told both sizes when it is made.
    const auto mesh = KEPAdopt(KEPPolyCompactMesh::New(nbTriangles + 2, nbTriangles, false, false));
    int id = 0;
    // The comparison serves as the y coordinate: vertex 0 lies at (0, 0) and the others at (1, 1),
    // (2, 1), (3, 1) and so on, in a row above it.
    for (int vertex = 0; vertex < nbTriangles + 2; ++vertex)
        mesh->AddVertex(KEPMathPoint(vertex, vertex > 0, 0), id);
    // There is no modulo here, so the fan stays open: 3 triangles have the corners 1 2 3, 1 3 4
    // and 1 4 5, and the last rim + 1 is the last vertex, 5.
    for (int rim = 2; rim < nbTriangles + 2; ++rim)
        mesh->AddTriangle(std::array{1, rim, rim + 1}.data(), id);
    return MakeOneFaceBody(*mesh);
}

void CheckFan(benchmark::State& state)
{
    TimeEveryCheck(state, *MakeFanBody(ScaledCount(state, 50000)));
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(CheckFan);

void CheckFanBoundingEdges(benchmark::State& state)
{
    // Counts the reports of the checker and answers S_OK to each.
    struct Counter final : KEPPolyBodyBoundingEdgesCheckerObserver {
        KEPStatus ReactToFreeBarWithoutEdge(const KEPPolyFace&, int, int) override
        {
            ++nbBars;
            return S_OK;
        }
        int nbBars = 0;
    };
    const int nbTriangles = ScaledCount(state, 200000);
    const auto body = MakeFanBody(nbTriangles);
    for (auto _ : state) {
        // A new counter for each pass, since the total is compared with the bars of a single
        // check.
        Counter counter;
        // The body was made from a face alone, so its border bars have no edges and S_FALSE is the
        // right answer. Each triangle has one bar on the rim, and the first and last add one side
        // each: 3 triangles give 3 + 2 = 5.
        if (KEPPolyBodyBoundingEdgesChecker::Check(*body, &counter) != S_FALSE || counter.nbBars != nbTriangles + 2)
            state.SkipWithError("not every border bar was found");
    }
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(CheckFanBoundingEdges);

} // namespace
