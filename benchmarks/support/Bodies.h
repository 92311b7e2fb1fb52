#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/geometry/curves/KEPPolyCompactSurfaceVertexLine.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"

#include "benchmarks/support/Budget.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

/// A compact line along each side of a small mesh, through the side's two corners (corner c is vertex c + 1).
template <std::size_t NbSides>
std::array<KEPRef<KEPIPolySurfaceVertexLine>, NbSides> CompactLinesAlong(KEPIPolyMesh& mesh,
                                                                         const int (&sides)[NbSides][2])
{
    std::array<KEPRef<KEPIPolySurfaceVertexLine>, NbSides> lines;
    for (std::size_t side = 0; side < NbSides; ++side) {
        lines[side] = KEPAdopt(KEPPolyCompactSurfaceVertexLine::New(mesh, 2));
        int id = 0;
        for (const int corner : sides[side])
            lines[side]->AppendSurfaceVertex(corner + 1, id);
    }
    return lines;
}

/// The grid of faces that budgets speak of: 200 x 200 unit squares, or a quarter of that, each on a compact mesh of two
/// triangles, with all their vertices and shared edges. Or, as CAD models often have it, all the squares on one
/// editable mesh, where each side of a square has a line of its own. The geometry is made beforehand, so that Build
/// costs the body's own calls and no more. It serves one body at a time.
class FaceGrid {
public:
    enum Meshes { eMeshForEachFace, eOneMesh };

    explicit FaceGrid(const benchmark::State& state) : FaceGrid(ScaledSide(state, 200)) {}
    explicit FaceGrid(int side, Meshes meshes = eMeshForEachFace) : _side(side)
    {
        if (meshes == eOneMesh)
            _sharedMesh = MakeSharedMesh(side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                _squares.push_back(_sharedMesh ? MakeSquareOn(*_sharedMesh, x, y) : MakeSquare(x, y));
        }
    }

    /// A native body, its faces row after row.
    KEPRef<KEPPolyBody> Build() const
    {
        const auto body = KEPAdopt(KEPPolyBody::NewNative());
        const int row = _side + 1;
        std::vector<KEPPolyVertex*> vertices(row * row);
        // Each edge is known by its start vertex and by whether it runs along x or y.
        std::vector<std::array<KEPPolyEdge*, 2>> edges(row * row);
        for (int index = 0; const Square& square : _squares) {
            const int low = index + index / _side;
            const std::array corners{low, low + 1, low + row, low + row + 1};
            KEPPolyFace& face = *body->MakeFace(*square.mesh);
            for (int corner = 0; corner < 4; ++corner) {
                if (KEPPolyVertex*& vertex = vertices[corners[corner]]; vertex)
                    body->FaceAddVertex(face, *vertex, *square.points[corner]);
                else
                    vertex = body->MakeFaceVertex(face, *square.points[corner]);
            }
            for (int side = 0; side < 4; ++side) {
                const int start = corners[Sides[side][0]], end = corners[Sides[side][1]];
                if (KEPPolyEdge*& edge = edges[start][side % 2]; edge)
                    body->FaceAddEdge(face, *edge, *square.lines[side]);
                else
                    edge = body->MakeFaceEdge(face, *vertices[start], *vertices[end], *square.lines[side]);
            }
            ++index;
        }
        return body;
    }

private:
    /// The corners that the bottom, right, top and left sides join.
    static constexpr int Sides[4][2] = {{0, 1}, {1, 3}, {2, 3}, {0, 2}};

    struct Square {
        KEPRef<KEPIPolyMesh> mesh;
        std::array<KEPRef<KEPIPolySurfaceVertex>, 4> points;
        std::array<KEPRef<KEPIPolySurfaceVertexLine>, 4> lines;
    };

    /// The vertex (x, y) of the shared mesh is 1 + x + y * (side + 1).
    static KEPRef<KEPIPolyMesh> MakeSharedMesh(int side)
    {
        const auto mesh = KEPAdopt<KEPIPolyMesh>(KEPPolyMeshImpl::New(false, false));
        int id = 0;
        for (int y = 0; y <= side; ++y) {
            for (int x = 0; x <= side; ++x)
                mesh->AddVertex(KEPMathPoint(x, y, 0), id);
        }
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int low = 1 + x + y * (side + 1), high = low + side + 1;
                for (const auto& triangle : {std::array{low, low + 1, high + 1}, std::array{low, high + 1, high}})
                    mesh->AddTriangle(triangle.data(), id);
            }
        }
        return mesh;
    }

    Square MakeSquareOn(KEPIPolyMesh& mesh, int x, int y) const
    {
        Square square;
        square.mesh = KEPShare(&mesh);
        const int low = 1 + x + y * (_side + 1), high = low + _side + 1;
        const std::array corners{low, low + 1, high, high + 1};
        for (int corner = 0; corner < 4; ++corner)
            square.points[corner] = KEPAdopt(KEPPolySurfaceVertex::New(mesh, corners[corner]));
        for (int side = 0; side < 4; ++side) {
            const auto line = KEPAdopt(KEPPolyMeshVertexLine::New(mesh));
            int id = 0;
            for (const int corner : Sides[side])
                line->AppendMeshVertex(corners[corner], id);
            square.lines[side] = line;
        }
        return square;
    }

    static Square MakeSquare(int x, int y)
    {
        Square square;
        square.mesh = KEPAdopt(KEPPolyCompactMesh::New(4, 2, false, false));
        int id = 0;
        for (int corner = 0; corner < 4; ++corner) {
            square.mesh->AddVertex(KEPMathPoint(x + corner % 2, y + corner / 2, 0), id);
            square.points[corner] = KEPAdopt(KEPPolySurfaceVertex::New(*square.mesh, id));
        }
        for (const auto& triangle : {std::array{1, 2, 4}, std::array{1, 4, 3}})
            square.mesh->AddTriangle(triangle.data(), id);
        square.lines = CompactLinesAlong(*square.mesh, Sides);
        return square;
    }

    int _side;
    KEPRef<KEPIPolyMesh> _sharedMesh;
    std::vector<Square> _squares;
};

/// A closed fan of triangle faces round one centre, as at the apex of a cone: 40,000 faces, or a quarter of that, each
/// on a compact mesh of its one triangle, sharing the spokes with their neighbours. The geometry is made beforehand.
class FaceFan {
public:
    explicit FaceFan(const benchmark::State& state) : FaceFan(ScaledCount(state, 40000)) {}
    explicit FaceFan(int nbFaces)
    {
        for (int index = 0; index < nbFaces; ++index)
            _triangles.push_back(MakeTriangle(index, nbFaces));
    }

    /// A native body, its faces in turn round the centre.
    KEPRef<KEPPolyBody> Build() const
    {
        const auto body = KEPAdopt(KEPPolyBody::NewNative());
        const int nbFaces = static_cast<int>(_triangles.size());
        KEPPolyVertex* centre = nullptr;
        std::vector<KEPPolyVertex*> rim(nbFaces);
        std::vector<KEPPolyEdge*> spokes(nbFaces);
        for (int index = 0; index < nbFaces; ++index) {
            const Triangle& triangle = _triangles[index];
            KEPPolyFace& face = *body->MakeFace(*triangle.mesh);
            const int next = (index + 1) % nbFaces;
            for (int corner = 0; corner < 3; ++corner) {
                KEPPolyVertex*& vertex = corner == 0 ? centre : rim[corner == 1 ? index : next];
                if (vertex)
                    body->FaceAddVertex(face, *vertex, *triangle.points[corner]);
                else
                    vertex = body->MakeFaceVertex(face, *triangle.points[corner]);
            }
            // The spokes, from the centre out, and the rim between them.
            for (const int spoke : {index, next}) {
                KEPIPolySurfaceVertexLine& line = *triangle.lines[spoke == index ? 0 : 2];
                if (KEPPolyEdge*& edge = spokes[spoke]; edge)
                    body->FaceAddEdge(face, *edge, line);
                else
                    edge = body->MakeFaceEdge(face, *centre, *rim[spoke], line);
                if (spoke == index)
                    body->MakeFaceEdge(face, *rim[index], *rim[next], *triangle.lines[1]);
            }
        }
        return body;
    }

private:
    /// The corners that the first spoke, the rim and the second spoke join: the centre is corner 0.
    static constexpr int Sides[3][2] = {{0, 1}, {1, 2}, {0, 2}};

    struct Triangle {
        KEPRef<KEPIPolyMesh> mesh;
        std::array<KEPRef<KEPIPolySurfaceVertex>, 3> points;
        std::array<KEPRef<KEPIPolySurfaceVertexLine>, 3> lines;
    };

    static Triangle MakeTriangle(int index, int nbFaces)
    {
        const auto rimPoint = [&](int at) {
            const double angle = 2 * 3.14159265358979 * at / nbFaces;
            return KEPMathPoint(std::cos(angle), std::sin(angle), 0);
        };
        Triangle triangle;
        triangle.mesh = KEPAdopt(KEPPolyCompactMesh::New(3, 1, false, false));
        int id = 0;
        for (const KEPMathPoint& position : {KEPMathPoint(0, 0, 1), rimPoint(index), rimPoint(index + 1)}) {
            triangle.mesh->AddVertex(position, id);
            triangle.points[id - 1] = KEPAdopt(KEPPolySurfaceVertex::New(*triangle.mesh, id));
        }
        const std::array corners{1, 2, 3};
        triangle.mesh->AddTriangle(corners.data(), id);
        triangle.lines = CompactLinesAlong(*triangle.mesh, Sides);
        return triangle;
    }

    std::vector<Triangle> _triangles;
};

/// The grid's body, which alone holds its geometry.
inline KEPRef<KEPPolyBody> MakeGridBody(const benchmark::State& state)
{
    return FaceGrid(state).Build();
}
