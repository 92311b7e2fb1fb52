#pragma once

#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"

#include "tests/support/Bodies.h"

#include <array>
#include <random>

/// Adds a triangle that may repeat a vertex, which a compact mesh accepts as an update only.
inline void AddAnyTriangle(KEPPolyCompactMesh& mesh, const Corners& corners)
{
    int triangle = 0;
    EXPECT_EQ(mesh.AddTriangle(Corners{1, 2, 3}.data(), triangle), S_OK);
    EXPECT_EQ(mesh.UpdateTriangle(triangle, corners.data()), S_OK);
}

/// A mesh of any triangles over at least three points.
inline KEPRef<KEPPolyCompactMesh> MakeSoup(const std::vector<KEPMathPoint>& points,
                                           const std::vector<Corners>& triangles)
{
    const auto mesh = KEPAdopt(KEPPolyCompactMesh::New(4, 4, false, false));
    FillMesh(*mesh, points, {});
    for (const Corners& corners : triangles)
        AddAnyTriangle(*mesh, corners);
    return mesh;
}

/// Eight triangles over six vertices on a small lattice, so that every kind of defect is frequent. Vertices far apart
/// are three at each end of a hundred ids, the others left unused, so that sorts by id put several in one bucket.
inline KEPRef<KEPPolyCompactMesh> MakeRandomSoup(std::mt19937& random, bool farApart = false)
{
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    std::vector<KEPMathPoint> points(farApart ? 102 : 6);
    for (KEPMathPoint& point : points)
        point = {1.0 * below(3), 1.0 * below(3), 0};
    const auto vertex = [&] { return farApart ? std::array{1, 2, 3, 100, 101, 102}[below(6)] : 1 + below(6); };
    std::vector<Corners> triangles(8);
    for (Corners& corners : triangles)
        corners = {vertex(), vertex(), vertex()};
    return MakeSoup(points, triangles);
}

inline KEPRef<KEPPolyBody> MakeBodyOn(std::initializer_list<KEPRef<KEPIPolySurface>> surfaces)
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    for (const auto& surface : surfaces)
        body->MakeFace(*surface);
    return body;
}
