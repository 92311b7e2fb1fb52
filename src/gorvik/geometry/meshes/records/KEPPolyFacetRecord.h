#pragma once

#include <array>

/// A facet of an editable mesh. Bar k joins corners k and k + 1, whose vertices are all different.
template <int Size>
struct KEPPolyFacetRecord {
    static constexpr int Absent = -1;

    static constexpr int Next(int corner) { return corner == Size - 1 ? 0 : corner + 1; }
    static constexpr int Previous(int corner) { return corner == 0 ? Size - 1 : corner - 1; }

    bool IsDefined() const { return vertices[1] != 0; }
    int NextFree() const { return vertices[0]; }
    void Free(int nextFree) { vertices = {nextFree}; }

    /// The facet must have the vertex.
    int CornerOf(int vertex) const
    {
        int corner = 0;
        while (corner < Size - 1 && vertices[corner] != vertex)
            ++corner;
        return corner;
    }

    /// The bar that joins the two vertices, in either direction. The facet must have it.
    int BarOf(int a, int b) const
    {
        const int corner = CornerOf(a);
        return vertices[Next(corner)] == b ? corner : Previous(corner);
    }

    // The same two for any vertices: Absent when the facet does not have them.

    int FindCorner(int vertex) const
    {
        const int corner = CornerOf(vertex);
        return vertices[corner] == vertex ? corner : Absent;
    }

    int FindBar(int a, int b) const
    {
        const int corner = CornerOf(a);
        if (vertices[corner] != a)
            return Absent;
        if (vertices[Next(corner)] == b)
            return corner;
        return vertices[Previous(corner)] == b ? Previous(corner) : Absent;
    }

    /// The link of the bar that joins the two vertices; null when the facet has no such bar.
    const int* FindLink(int a, int b) const
    {
        const int bar = FindBar(a, b);
        return bar == Absent ? nullptr : &links[bar];
    }

    std::array<int, Size> vertices{};
    std::array<int, Size> links{}; ///< For each bar, the next facet of its ring; 0 when this one is alone there.
    int face = 0;
};
