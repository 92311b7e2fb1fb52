/*
 * Builds small native bodies for tests out of coordinates and lists of corners. Face builders
 * mostly fill a mesh, describe each face's border as loops of sides and hand both to an Assembler,
 * whose maps live for one body and join the faces that meet; the wire builders make vertices and
 * edges directly on free lines. Points and mesh vertices are numbered from 1 while the vectors
 * holding them count from 0, hence the shifts by one. A building step checked by an expectation
 * lets the builder go on after a failure, and the test fails.
 */
#include "tests/support/Bodies.h"

#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace {

/// The mesh vertices along one side of a face.
using Side = std::vector<int>;
using Loop = std::vector<Side>;

/// Builds a body face by face. Corners at one position are one vertex, and sides between the same two are one edge.
class Assembler {
public:
    // The vertices of a whole loop are made before its first edge, since each side needs the
    // vertex at both its ends. The sides must follow one another head to tail, the last ending
    // where the first begins.
    void AddFace(KEPIPolyMesh& mesh, const std::vector<Loop>& loops)
    {
        KEPPolyFace& face = *body->MakeFace(mesh);
        for (const Loop& loop : loops) {
            std::vector<KEPPolyVertex*> corners;
            // Only the front of a side is added, because its back is the front of the next: {1, 5,
            // 2}, {2, 6, 3}, {3, 4, 1} gives the corners 1, 2 and 3.
            for (const Side& side : loop)
                corners.push_back(AddCorner(face, side.front()));
            std::vector<KEPPolyEdge*> edges;
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const bool isLast = i + 1 == loop.size();
                // The neighbours are the edges of this loop already made at either end: the first
                // side has none, later ones have the edge before them at their start, and the last
                // one also meets the first edge at its end, which closes the loop.
                edges.push_back(AddSide(face, loop[i], {corners[i], i == 0 ? nullptr : edges.back()},
                                        {corners[isLast ? 0 : i + 1], isLast ? edges.front() : nullptr}));
            }
        }
    }

    KEPRef<KEPPolyBody> body = KEPAdopt(KEPPolyBody::NewNative());

private:
    struct End {
        KEPPolyVertex* vertex;
        KEPPolyEdge* neighbour;
    };

    KEPPolyVertex* AddCorner(KEPPolyFace& face, int meshVertex)
    {
        const KEPMathPoint position = PositionOf(MeshOf(face), meshVertex);
        // Positions are compared exactly, without a tolerance, so corners meant to be shared need
        // equal coordinates. The reference goes into the map, so assigning to it below also
        // records the new vertex.
        KEPPolyVertex*& vertex = _vertices[{position.x, position.y, position.z}];
        // A known vertex gets this face's mesh vertex as a further point. That also happens within
        // one face when its loops pass a position twice.
        if (vertex)
            EXPECT_EQ(Poly::CustomFaceAddVertex(*body, face, meshVertex, *vertex), S_OK);
        else
            vertex = Poly::MakeFaceVertex(*body, face, meshVertex);
        return vertex;
    }

    KEPPolyEdge* AddSide(KEPPolyFace& face, Side side, End start, End end)
    {
        // The key is the pair of vertices in address order, so 1 to 2 and 2 to 1 find the same
        // edge. Two different sides between the same two vertices would therefore count as one
        // edge.
        KEPPolyEdge*& edge = _edges[std::minmax(start.vertex, end.vertex, std::less())];
        // The edge keeps the direction of the face that made it. In the cube the bottom runs from
        // 2 to 1 and a side face from 1 to 2, so the latter has its ends swapped, neighbours
        // included, and its mesh vertices reversed to lie along the edge.
        if (edge && edge->GetStartVertex() != start.vertex) {
            std::swap(start, end);
            std::ranges::reverse(side);
        }
        const auto line = MakeLineOn(face.GetSurface(), side);
        if (!edge)
            return edge = body->MakeFaceEdge(face, *start.vertex, start.neighbour, *end.vertex, end.neighbour, *line);

        const KEPPolyDart& first = *edge->GetVeryFirstDart();
        // The second face on an edge finds the first dart free and is sewn to that dart's face.
        // Once the dart is taken, a further face gets no partner.
        KEPPolyFace* partner = first.IsFree2() ? first.GetFace() : nullptr;
        EXPECT_EQ(body->FaceAddEdge(face, start.neighbour, *edge, end.neighbour, *line, partner), S_OK);
        return edge;
    }

    std::map<std::array<double, 3>, KEPPolyVertex*> _vertices;
    std::map<std::pair<KEPPolyVertex*, KEPPolyVertex*>, KEPPolyEdge*> _edges;
};

// Needs at least one point, as the sum is divided by their number. The middle of two points comes
// out the same in either order, so faces that run a shared side in opposite directions get the
// same middle.
KEPMathPoint CentreOf(const std::vector<KEPMathPoint>& points)
{
    const double count = static_cast<double>(points.size());
    KEPMathPoint sum;
    for (const KEPMathPoint& point : points)
        sum = {sum.x + point.x, sum.y + point.y, sum.z + point.z};
    return {sum.x / count, sum.y / count, sum.z / count};
}

// Splits the polygon into 2n triangles round its centre. For a square, corner 1 gives the middle
// 5, the triangles {1, 5, 9} and {5, 2, 9}, and the side {1, 5, 2}; corner 4 wraps round to 1. The
// triangles name the centre before it exists, so it must be appended after the n middles to become
// 2n + 1.
void AddPolygon(Assembler& assembler, const std::vector<KEPMathPoint>& corners)
{
    const int n = static_cast<int>(corners.size());
    std::vector<KEPMathPoint> points = corners;
    std::vector<Corners> triangles;
    Loop loop;
    for (int corner = 1; corner <= n; ++corner) {
        const int next = corner % n + 1;
        points.push_back(CentreOf({corners[corner - 1], corners[next - 1]}));
        triangles.push_back({corner, n + corner, 2 * n + 1});
        triangles.push_back({n + corner, next, 2 * n + 1});
        loop.push_back({corner, n + corner, next});
    }
    points.push_back(CentreOf(corners));
    const auto mesh = MakeMesh();
    FillMesh(*mesh, points, triangles);
    assembler.AddFace(*mesh, {loop});
}

// Gives (n + 1) x (n + 1) points with x running fastest, so (x, y) has the number 1 + x + y * (n +
// 1).
std::vector<KEPMathPoint> GridPoints(int n)
{
    std::vector<KEPMathPoint> points;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x)
            points.emplace_back(x, y, 0);
    }
    return points;
}

std::vector<std::vector<int>> GridSquares(int n)
{
    std::vector<std::vector<int>> squares;
    for (int square = 0; square < n * n; ++square) {
        // A row has one point more than squares, so each finished row shifts the number by one
        // more. With n = 3, square 4 starts at 1 + 4 + 1 = 6 and has the corners 6, 7, 11 and 10.
        const int low = 1 + square + square / n;
        squares.push_back({low, low + 1, low + n + 2, low + n + 1});
    }
    return squares;
}

/// The loops of the border of a set of triangles, as sides of one bar each: from each bar of the border the next one
/// turns round its end through the triangles that hold it, so a corner where the triangles only touch is passed once
/// for each of them.
std::vector<Loop> BorderLoops(const std::vector<Corners>& triangles)
{
    using Bar = std::pair<int, int>;
    // Maps each directed bar of a triangle to the corner opposite: {1, 2, 3} gives 1-2 to 3, 2-3
    // to 1 and 3-1 to 2. The triangles must be wound alike, so that neighbours run their common
    // bar in opposite directions; one held twice in the same direction would overwrite its entry.
    std::map<Bar, int> nextAfter;
    for (const Corners& corners : triangles) {
        for (int i = 0; i < 3; ++i)
            nextAfter[{corners[i], corners[(i + 1) % 3]}] = corners[(i + 2) % 3];
    }
    const auto isOnBorder = [&](const Bar& bar) { return !nextAfter.contains({bar.second, bar.first}); };
    std::map<Bar, bool> isWalked;
    std::vector<Loop> loops;
    for (const auto& [start, apex] : nextAfter) {
        if (!isOnBorder(start) || isWalked[start])
            continue;
        Loop& loop = loops.emplace_back();
        for (Bar bar = start; !isWalked[bar];) {
            isWalked[bar] = true;
            loop.push_back({bar.first, bar.second});
            Bar next{bar.second, nextAfter[bar]};
            // While the bar is inside, crosses to the triangle on its other side and takes the bar
            // by which that one leaves the same vertex. With {1, 2, 3} and {1, 3, 4}, after 2-3
            // comes 3-1, which the second triangle holds as 1-3, so the walk goes on with 3-4.
            while (!isOnBorder(next))
                next = {next.first, nextAfter[{next.second, next.first}]};
            bar = next;
        }
    }
    return loops;
}

} // namespace

KEPRef<KEPPolyBody> MakeTriangleFacesBody(const std::vector<KEPMathPoint>& points,
                                          const std::vector<std::vector<Corners>>& faces)
{
    Assembler assembler;
    for (const std::vector<Corners>& triangles : faces) {
        std::map<int, int> meshVertexOf;
        std::vector<KEPMathPoint> positions;
        std::vector<Corners> onMesh;
        for (const Corners& corners : triangles) {
            Corners& mapped = onMesh.emplace_back();
            for (int i = 0; i < 3; ++i) {
                // Numbers the points of this face's own mesh from 1 in order of first use: the
                // triangle {1, 3, 4} alone becomes {1, 2, 3}. The size is read before the position
                // is pushed, which keeps number and place in step.
                const auto [entry, isNew] = meshVertexOf.try_emplace(corners[i], positions.size() + 1);
                if (isNew)
                    positions.push_back(points[corners[i] - 1]);
                mapped[i] = entry->second;
            }
        }
        const auto mesh = MakeMesh();
        FillMesh(*mesh, positions, onMesh);
        assembler.AddFace(*mesh, BorderLoops(onMesh));
    }
    return assembler.body;
}

KEPRef<KEPPolyBody> MakePolygonBody(const std::vector<KEPMathPoint>& points,
                                    const std::vector<std::vector<int>>& polygons)
{
    Assembler assembler;
    for (const std::vector<int>& polygon : polygons) {
        std::vector<KEPMathPoint> corners;
        for (const int point : polygon)
            corners.push_back(points[point - 1]);
        AddPolygon(assembler, corners);
    }
    return assembler.body;
}

KEPRef<KEPPolyBody> MakeCubeBody()
{
    // The bottom is listed as 1, 4, 3, 2 to be counter-clockwise from below, its outside. Each
    // edge is thus run once in either direction by its two faces.
    return MakePolygonBody({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                           {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}});
}

KEPRef<KEPPolyBody> MakeGridBody(int n)
{
    return MakePolygonBody(GridPoints(n), GridSquares(n));
}

KEPRef<KEPPolyBody> MakeFanBody(int nbFaces)
{
    std::vector<KEPMathPoint> points{{0, 0, 1}};
    std::vector<std::vector<int>> triangles;
    for (int index = 0; index < nbFaces; ++index) {
        const double angle = 2 * std::numbers::pi * index / nbFaces;
        points.push_back({std::cos(angle), std::sin(angle), 0});
        // The modulo brings the last triangle back to point 2: three faces give {1, 2, 3}, {1, 3,
        // 4} and {1, 4, 2}. Computing that point again at the full angle could differ by rounding
        // and make a separate vertex.
        triangles.push_back({1, index + 2, (index + 1) % nbFaces + 2});
    }
    return MakePolygonBody(points, triangles);
}

KEPRef<KEPPolyBody> MakeThreeFacesOnOneEdgeBody()
{
    // The order of the faces matters: the second finds the first one's side free and is sewn to
    // it, which leaves none for the third.
    return MakePolygonBody({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 1}, {0, 0, 1}},
                           {{1, 2, 3, 4}, {2, 1, 5, 6}, {1, 2, 7, 8}});
}

KEPRef<KEPPolyBody> MakeFaceWithHoleBody()
{
    std::vector<std::vector<int>> squares = GridSquares(3);
    // Index 4 is the middle square, 6, 7, 11, 10. Its corners stay in use by the squares around
    // it.
    squares.erase(squares.begin() + 4);
    std::vector<Corners> triangles;
    for (const std::vector<int>& square : squares) {
        triangles.push_back({square[0], square[1], square[2]});
        triangles.push_back({square[0], square[2], square[3]});
    }
    const auto mesh = MakeMesh();
    FillMesh(*mesh, GridPoints(3), triangles);

    Assembler assembler;
    // The outer loop runs counter-clockwise and the one round the hole clockwise, so the face lies
    // to the left of both.
    assembler.AddFace(
        *mesh, {{{1, 2, 3, 4}, {4, 8, 12, 16}, {16, 15, 14, 13}, {13, 9, 5, 1}}, {{6, 10}, {10, 11}, {11, 7}, {7, 6}}});
    return assembler.body;
}

KEPRef<KEPPolyBody> MakeTwoFacesOnOneMeshBody()
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2, 2);
    Assembler assembler;
    assembler.AddFace(*mesh, {{{1, 2}, {2, 5, 8}, {8, 7}, {7, 4, 1}}});
    // The last side runs 8, 5, 2, the shared column backwards, so the assembler finds the first
    // half's edge and sews the two there.
    assembler.AddFace(*mesh, {{{2, 3}, {3, 6, 9}, {9, 8}, {8, 5, 2}}});
    return assembler.body;
}

KEPRef<KEPPolyBody> MakeGridOnOneMeshBody(int n)
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2 * n, 2 * n);
    // The number of a grid vertex in rows of 2n + 1: with n = 2, (2, 1) is 1 + 2 + 5 = 8. Steps of
    // two below leave a middle vertex on each side of a face.
    const auto at = [n](int x, int y) { return 1 + x + y * (2 * n + 1); };
    Assembler assembler;
    for (int y = 0; y < 2 * n; y += 2) {
        for (int x = 0; x < 2 * n; x += 2) {
            assembler.AddFace(*mesh, {{{at(x, y), at(x + 1, y), at(x + 2, y)},
                                       {at(x + 2, y), at(x + 2, y + 1), at(x + 2, y + 2)},
                                       {at(x + 2, y + 2), at(x + 1, y + 2), at(x, y + 2)},
                                       {at(x, y + 2), at(x, y + 1), at(x, y)}}});
        }
    }
    return assembler.body;
}

KEPRef<KEPPolyBody> MakeWireBody(int nbEdges, bool closed)
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto positionOf = [](int vertex) { return KEPMathPoint(vertex, vertex * vertex, 0); };
    for (int edge = 0; edge < nbEdges; ++edge) {
        const int next = closed ? (edge + 1) % nbEdges : edge + 1;
        KEPMathPoint middle = CentreOf({positionOf(edge), positionOf(next)});
        // Only the closing edge comes back to 0. Lifting its middle keeps it off the others: in a
        // closed wire of two edges both middles would otherwise be (0.5, 0.5, 0).
        middle.z = next == 0 ? 1 : 0;
        const auto line = MakeFreeLine({positionOf(edge), middle, positionOf(next)});
        // The first edge makes both its vertices, later ones only their end, and the closing one
        // none, so position i belongs to vertex i + 1. A closed wire of three edges ends with an
        // edge from vertex 3 to vertex 1.
        if (edge == 0)
            Poly::MakeVertex(*body, *line, line->GetStartVertex());
        if (next != 0)
            Poly::MakeVertex(*body, *line, line->GetEndVertex());
        EXPECT_TRUE(body->MakeEdge(*body->GetVertex(edge + 1), *body->GetVertex(next + 1), *line));
    }
    return body;
}

KEPRef<KEPPolyBody> MakeTwoWiresEndToEnd(bool apart)
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto first = MakeFreeLine({{0, 0, 0}, {1, 0, 0}});
    const auto second = MakeFreeLine({{1, 0, 0}, {2, 0, 0}});
    KEPPolyVertex* start = Poly::MakeVertex(*body, *first, first->GetStartVertex());
    KEPPolyVertex* middle = Poly::MakeVertex(*body, *first, first->GetEndVertex());
    // The middle vertex is made on the first line. Without `apart`, nothing here gives it a point
    // on the second line before MakeEdge is called for that line.
    if (apart) {
        const auto secondStart = KEPAdopt(KEPPolyCurveVertex::New(*second, second->GetStartVertex()));
        EXPECT_EQ(body->VertexAddPoint(*middle, *secondStart), S_OK);
    }
    KEPPolyVertex* end = Poly::MakeVertex(*body, *second, second->GetEndVertex());
    EXPECT_TRUE(body->MakeEdge(*start, *middle, *first));
    EXPECT_TRUE(body->MakeEdge(*middle, *end, *second));
    return body;
}

KEPRef<KEPPolyBody> MakePinchedFaceBody()
{
    const KEPMathPoint apex(0, 0, 1), a(1, 0, 0), b(0, 1, 0), c(-1, 0, 0), d(0, -1, 0);
    // The triangles of the first face share no bar, so its border is two loops of three edges,
    // each through the apex.
    return MakeTriangleFacesBody({apex, a, b, c, d}, {{{1, 2, 3}, {1, 4, 5}}, {{1, 3, 4}}, {{1, 5, 2}}});
}

KEPRef<KEPPolyBody> MakeFacesOnlyBody(int nbFaces)
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    // The counter is also the height, and whole steps keep it exact. The faces bypass the
    // assembler, so they get no vertices or edges.
    for (double z = 0; z < nbFaces; ++z) {
        const auto mesh = MakeMesh();
        FillMesh(*mesh, {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}}, {{1, 2, 3}, {1, 3, 4}});
        body->MakeFace(*mesh);
    }
    return body;
}

KEPRef<KEPPolyBody> MakeFaceAddedOntoAWire()
{
    auto body = MakeFacesOnlyBody(1);
    KEPPolyFace& face = *body->GetFace(1);
    KEPPolyVertex* start = Poly::MakeFaceVertex(*body, face, 1);
    KEPPolyVertex* end = Poly::MakeFaceVertex(*body, face, 2);
    KEPPolyEdge* edge = body->MakeEdge(*start, *end, *MakeFreeLine({{0, 0, 0}, {1, 0, 0}}));
    EXPECT_TRUE(edge);
    // The expectation above does not leave the function, so a null edge must be kept from the
    // dereference.
    if (edge) {
        EXPECT_EQ(body->FaceAddEdge(face, *edge, *MakeLineOn(face.GetSurface(), {1, 2})), S_OK);
    }
    return body;
}

KEPRef<KEPPolySurfaceVertexLine> MakeLineOn(KEPIPolySurface& surface, const std::vector<int>& surfaceVertices)
{
    const auto line = KEPAdopt(KEPPolySurfaceVertexLine::New(surface));
    for (int vertex = 0; const int surfaceVertex : surfaceVertices)
        EXPECT_EQ(line->AppendSurfaceVertex(surfaceVertex, vertex), S_OK);
    return line;
}

// The positions are appended in order, so the first and last become the ends from which the wire
// builders make their vertices.
KEPRef<KEPPolyLine> MakeFreeLine(const std::vector<KEPMathPoint>& positions)
{
    const auto line = KEPAdopt(KEPPolyLine::New());
    for (int vertex = 0; const KEPMathPoint& position : positions)
        EXPECT_EQ(line->AppendVertex(position, vertex), S_OK);
    return line;
}

KEPIPolyMesh& MeshOf(KEPPolyFace& face)
{
    return *face.GetSurface().CastToTriMesh();
}
