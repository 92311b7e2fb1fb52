/*
 * Edits triangles while keeping three things in agreement: the corners in each record, the
 * triangle list of each vertex, and the ring of links around each bar. Adding, removing and
 * updating go through Attach and Detach, which enter a triangle into the lists and rings or take
 * it out. Inverting and flipping rewrite the links in place, and compaction renumbers all three.
 */
#include "gorvik/geometry/meshes/records/KEPPolyTriangleTopology.h"

#include <algorithm>

bool KEPPolyTriangleTopology::CanMakeTriangle(const Corners& corners) const
{
    const auto [a, b, c] = corners;
    return a != b && b != c && c != a && AreVertices(a, b) && _vertices.IsDefined(c);
}

int KEPPolyTriangleTopology::AddTriangle(const Corners& corners, int face)
{
    const int triangle = _triangles.Add({.vertices = corners, .face = face});
    if (triangle != 0)
        Attach(triangle);
    return triangle;
}

void KEPPolyTriangleTopology::RemoveVertex(int vertex)
{
    // Each removal shortens this very list, so it is read afresh every time. The vertex goes last,
    // since freeing it gives up the list.
    while (!FacetsOf(vertex).empty())
        RemoveTriangle(FacetsOf(vertex).back());
    _vertices.Remove(vertex);
}

void KEPPolyTriangleTopology::RemoveTriangle(int triangle)
{
    // Detaching reads the corners, which freeing the record overwrites.
    Detach(triangle);
    _triangles.Remove(triangle);
}

// The id and face stay, but the triangle moves to the end of the list even at a corner it keeps.
void KEPPolyTriangleTopology::UpdateTriangle(int triangle, const Corners& corners)
{
    Detach(triangle);
    _triangles[triangle].vertices = corners;
    Attach(triangle);
}

void KEPPolyTriangleTopology::InvertTriangle(int triangle)
{
    Triangle& record = _triangles[triangle];
    // Corners 4, 5, 6 become 4, 6, 5, so bars 0 and 2 trade places and their links must follow.
    // Bar 1 only changes direction, which rings ignore.
    std::swap(record.vertices[1], record.vertices[2]);
    std::swap(record.links[0], record.links[2]);
}

bool KEPPolyTriangleTopology::FlipBar(int a, int b, int& newA, int& newB)
{
    const Entry entry = FindBar(a, b);
    if (!IsPair(entry, a, b))
        return false;
    const auto [firstId, secondId] = std::minmax(entry.facet, entry.next);
    Triangle& first = _triangles[firstId];
    Triangle& second = _triangles[secondId];
    const int firstBar = first.BarOf(a, b);
    const int secondBar = second.BarOf(a, b);
    newA = first.vertices[Triangle::Previous(firstBar)];
    newB = second.vertices[Triangle::Previous(secondBar)];
    // Equal apexes mean both triangles have the same three vertices. A bar already joining the
    // apexes would end up with more than two triangles.
    if (newA == newB || EnterRing(newA, newB).facet != 0)
        return false;

    // The first triangle gives up b and the second gives up a. Each takes over the outer bar that the other loses.
    int& firstOuter = first.links[first.BarOf(b, newA)];
    int& secondOuter = second.links[second.BarOf(a, newB)];
    // Runs before any corner or link changes, because the ring walk finds each bar through them.
    // Triangles 10, 20, 30 and 20, 10, 40 on bar 10-20 become 10, 40, 30 and 20, 30, 40.
    ReplaceInRing(firstId, firstOuter, b, newA, secondId);
    ReplaceInRing(secondId, secondOuter, a, newB, firstId);
    first.links[firstBar] = std::exchange(secondOuter, firstId);
    second.links[secondBar] = std::exchange(firstOuter, secondId);
    first.vertices[first.CornerOf(b)] = newB;
    second.vertices[second.CornerOf(a)] = newA;

    _vertices[b].Remove(firstId);
    _vertices[newB].Add(firstId);
    _vertices[a].Remove(secondId);
    _vertices[newA].Add(secondId);
    return true;
}

void KEPPolyTriangleTopology::Compact(std::vector<int>& vertexMap, std::vector<int>& triangleMap)
{
    const auto renumber = [](std::span<int> ids, const std::vector<int>& map) {
        // Entry 0 of a map is 0, so the link of a triangle alone on its bar stays 0.
        for (int& id : ids)
            id = map[id];
    };
    vertexMap = _vertices.Compact();
    triangleMap = _triangles.Compact();
    for (int triangle = _triangles.MaxId(); triangle > 0; --triangle) {
        renumber(_triangles[triangle].vertices, vertexMap);
        renumber(_triangles[triangle].links, triangleMap);
    }
    for (int vertex = _vertices.MaxId(); vertex > 0; --vertex)
        _vertices[vertex].Renumber(triangleMap);
}

void KEPPolyTriangleTopology::Attach(int triangle)
{
    Triangle& record = _triangles[triangle];
    // The rings are joined before the vertices list the triangle; otherwise the search for a
    // ring's entry could find the triangle itself.
    for (int bar = 0; bar < 3; ++bar)
        record.links[bar] = JoinRing(triangle, record.vertices[bar], record.vertices[Triangle::Next(bar)]);
    for (const int vertex : record.vertices)
        _vertices[vertex].Add(triangle);
}

void KEPPolyTriangleTopology::Detach(int triangle)
{
    const Triangle& record = _triangles[triangle];
    for (const int vertex : record.vertices)
        _vertices[vertex].Remove(triangle);
    // In ring 3, 8, 5, taking out 8 links 3 to 5. In a pair, the one left gets 0.
    for (int bar = 0; bar < 3; ++bar)
        LeaveRing(triangle, record.links[bar], record.vertices[bar], record.vertices[Triangle::Next(bar)]);
}
