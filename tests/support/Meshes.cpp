/*
 * Builds the sample meshes of the tests and reads meshes back. Each shape computes its points and
 * its triangles as 1-based positions among them, then passes both to FillMesh, which alone adds to
 * the mesh. Grid and torus share the cell triangulation and differ in how they number the points.
 */
#include "tests/support/Meshes.h"

#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

/// Two triangles for each cell of a grid whose points are numbered by vertexAt(x, y).
template <class VertexAt>
std::vector<Corners> TriangulateCells(int columns, int rows, VertexAt vertexAt)
{
    // Both triangles share the diagonal from (x, y) to (x + 1, y + 1). In a grid of two columns
    // the cell at (0, 0) gives {1, 2, 5} and {1, 5, 4}.
    std::vector<Corners> triangles;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            triangles.push_back({vertexAt(x, y), vertexAt(x + 1, y), vertexAt(x + 1, y + 1)});
            triangles.push_back({vertexAt(x, y), vertexAt(x + 1, y + 1), vertexAt(x, y + 1)});
        }
    }
    return triangles;
}

} // namespace

KEPRef<KEPPolyMeshImpl> MakeMesh(KEPIPolyObject::PrecisionVertexPosition precision, bool withNormals, bool withUVs)
{
    return KEPAdopt(KEPPolyMeshImpl::New(precision, withNormals, withUVs));
}

void FillMesh(KEPIPolyMesh& mesh, const std::vector<KEPMathPoint>& points, const std::vector<Corners>& triangles)
{
    // Maps a 1-based position to the id the mesh gave, so shapes can be added to a mesh that is
    // not empty. Entry 0 only shifts the index.
    std::vector<int> ids(points.size() + 1);
    // A failed ASSERT leaves this function only: the rest of the shape is not added, but the
    // caller goes on.
    for (std::size_t index = 0; index < points.size(); ++index)
        ASSERT_EQ(mesh.AddVertex(points[index], ids[index + 1]), S_OK);
    for (const auto& [a, b, c] : triangles) {
        const Corners vertices = {ids.at(a), ids.at(b), ids.at(c)};
        int triangle = 0;
        ASSERT_EQ(mesh.AddTriangle(vertices.data(), triangle), S_OK);
    }
}

void FillGrid(KEPIPolyMesh& mesh, int columns, int rows)
{
    std::vector<KEPMathPoint> points;
    // One more point than cells each way: 2 columns and 1 row take 6 points and make 4 triangles.
    for (int y = 0; y <= rows; ++y) {
        for (int x = 0; x <= columns; ++x)
            points.emplace_back(x, y, 0);
    }
    FillMesh(mesh, points, TriangulateCells(columns, rows, [&](int x, int y) { return 1 + x + y * (columns + 1); }));
}

void FillFan(KEPIPolyMesh& mesh, int count)
{
    std::vector<KEPMathPoint> points = {{0, 0, 0}};
    std::vector<Corners> triangles;
    for (int rim = 0; rim <= count; ++rim) {
        // Dividing by count + 2 keeps the fan open: 4 triangles put rim points at 0, 60, 120, 180
        // and 240 degrees and leave the last 120 empty.
        const double angle = 2 * std::numbers::pi * rim / (count + 2);
        points.emplace_back(std::cos(angle), std::sin(angle), 0);
        // The first rim point has no earlier one to join. From the next on, rim = 1 gives {1, 2,
        // 3}.
        if (rim != 0)
            triangles.push_back({1, rim + 1, rim + 2});
    }
    FillMesh(mesh, points, triangles);
}

void FillTorus(KEPIPolyMesh& mesh, int around, int across)
{
    constexpr double MajorRadius = 100;
    constexpr double MinorRadius = 30;
    std::vector<KEPMathPoint> points;
    for (int y = 0; y < across; ++y) {
        const double v = 2 * std::numbers::pi * y / across;
        const double radius = MajorRadius + MinorRadius * std::cos(v);
        for (int x = 0; x < around; ++x) {
            const double u = 2 * std::numbers::pi * x / around;
            points.emplace_back(radius * std::cos(u), radius * std::sin(u), MinorRadius * std::sin(v));
        }
    }
    // The remainders close both directions. With 4 around and 3 across, the last cell (3, 2) has
    // corners 12, 9, 1 and 4, back on the first row and column.
    FillMesh(mesh, points,
             TriangulateCells(around, across, [&](int x, int y) { return 1 + x % around + y % across * around; }));
}

void FillSphere(KEPIPolyMesh& mesh, int around, int rings)
{
    constexpr double Radius = 50;
    std::vector<KEPMathPoint> points = {{0, 0, -Radius}, {0, 0, Radius}};
    for (int ring = 1; ring <= rings; ++ring) {
        // Dividing by rings + 1 keeps the rings off the poles: 3 rings lie at 45, 90 and 135
        // degrees from the lower pole.
        const double v = std::numbers::pi * ring / (rings + 1);
        for (int x = 0; x < around; ++x) {
            const double u = 2 * std::numbers::pi * x / around;
            points.emplace_back(Radius * std::sin(v) * std::cos(u), Radius * std::sin(v) * std::sin(u),
                                -Radius * std::cos(v));
        }
    }
    // Rings count from 1 and start after the two poles. With 4 around, ring 1 is 3 to 6 and ring 2
    // is 7 to 10, and at(4, 1) wraps to 3.
    const auto at = [around](int x, int ring) { return 3 + x % around + (ring - 1) * around; };
    std::vector<Corners> triangles;
    for (int x = 0; x < around; ++x) {
        // The two caps run opposite ways round so that both face outwards. A single ring joins
        // both caps and skips the loop below.
        triangles.push_back({1, at(x + 1, 1), at(x, 1)});
        triangles.push_back({2, at(x, rings), at(x + 1, rings)});
        for (int ring = 1; ring < rings; ++ring) {
            triangles.push_back({at(x, ring), at(x + 1, ring), at(x + 1, ring + 1)});
            triangles.push_back({at(x, ring), at(x + 1, ring + 1), at(x, ring + 1)});
        }
    }
    FillMesh(mesh, points, triangles);
}

void FillHalfDisc(KEPIPolyMesh& mesh)
{
    // The inner rim is 2 to 6 and the outer rim 7 to 11, each from angle 0 to a half turn.
    std::vector<KEPMathPoint> points = {{0, 0, 0}};
    for (const double radius : {1.0, 2.0}) {
        for (int step = 0; step <= 4; ++step) {
            const double angle = std::numbers::pi * step / 4;
            points.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0);
        }
    }
    std::vector<Corners> triangles;
    for (int step = 0; step < 4; ++step)
        triangles.push_back({1, 2 + step, 3 + step});
    for (int step = 0; step < 4; ++step) {
        // Step 0 gives {2, 7, 8} and {2, 8, 3}: the quad between the rims, cut from its inner
        // start to its outer end.
        triangles.push_back({2 + step, 7 + step, 8 + step});
        triangles.push_back({2 + step, 8 + step, 3 + step});
    }
    FillMesh(mesh, points, triangles);
}

void FillTetrahedron(KEPIPolyMesh& mesh)
{
    // Neighbouring triangles run along their common edge in opposite directions, which keeps all
    // four facing outwards.
    FillMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 3, 2}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}});
}

std::vector<Corners> CornersOf(const KEPIPolyMesh& mesh)
{
    std::vector<Corners> triangles;
    for (const Corners corners : KEPEach(KEPPolyTriangleVerticesOf(mesh)))
        triangles.push_back(corners);
    return triangles;
}

KEPMathPoint PositionOf(const KEPIPolyMesh& mesh, int vertex)
{
    KEPMathPoint position;
    // EXPECT, since ASSERT cannot be used in a function that returns a value; after a failure the
    // test still goes on with the returned point.
    EXPECT_EQ(mesh.GetVertexPosition(vertex, position), S_OK) << "vertex " << vertex;
    return position;
}
