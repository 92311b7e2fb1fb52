/*
 * Builds a body face over a mesh and borders it with edges, one for each run of mesh vertices,
 * kept in the order of the runs.
 */
#pragma once

#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"

#include <gtest/gtest.h>

#include <map>

/// A face on a mesh, with an edge along each given run of mesh vertices. The lines have zero tangents.
struct BorderedFace {
    BorderedFace(KEPIPolyMesh& mesh, const std::vector<std::vector<int>>& runs)
    {
        EXPECT_EQ(builder.MakeFace(mesh, face), S_OK);
        std::map<int, KEPPolyVertex*> vertices;
        for (const std::vector<int>& run : runs) {
            const auto line = KEPAdopt(KEPPolyMeshVertexLine::New(mesh, false, true));
            for (int added = 0; const int vertex : run)
                line->AppendMeshVertex(vertex, added);
            for (const int end : {run.front(), run.back()}) {
                // Runs that meet share a face vertex: after {1, 3}, the run {3, 5, 6} finds vertex
                // 3 in the map and creates one for 6 alone.
                if (!vertices[end])
                    builder.MakeFaceVertex(*face, mesh, end, vertices[end]);
            }
            EXPECT_EQ(
                builder.MakeFaceEdge(*face, *vertices[run.front()], *vertices[run.back()], *line, edges.emplace_back()),
                S_OK);
        }
    }

    KEPPolyBodyBuilder builder;
    KEPPolyFace* face = nullptr;
    std::vector<KEPPolyEdge*> edges;
};
