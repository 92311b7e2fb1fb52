#pragma once

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

#include <benchmark/benchmark.h>

/// Adds an open fan of that many triangles round a new vertex, with every vertex at the origin. In an empty mesh the
/// centre is vertex 1 and triangle t is {1, t + 1, t + 2}.
inline void FillFan(KEPIPolyMesh& mesh, int nbTriangles)
{
    int corners[3];
    mesh.AddVertex(corners[0]);
    mesh.AddVertex(corners[2]);
    for (int added = 0; added < nbTriangles; ++added) {
        corners[1] = corners[2];
        mesh.AddVertex(corners[2]);
        int triangle = 0;
        mesh.AddTriangle(corners, triangle);
    }
}

/// Times the removal of the first triangles of a mesh in the order of their ids, as many as asked: on a fan, the
/// reverse of the order that gives them back cheaply.
template <class Mesh>
void TimeRemovalInIdOrder(benchmark::State& state, Mesh& mesh, int nbTriangles)
{
    for (auto _ : state) {
        for (int triangle = 1; triangle <= nbTriangles; ++triangle) {
            if (mesh.RemoveTriangle(triangle, false) != S_OK)
                return state.SkipWithError("a removal was refused");
        }
    }
}
