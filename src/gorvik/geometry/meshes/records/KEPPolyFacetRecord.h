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

    int CornerOf(int vertex) const
    {
        for (int corner = 0; corner < Size; ++corner) {
            if (vertices[corner] == vertex)
                return corner;
        }
        return Absent;
    }

    /// The bar that joins the two vertices, in either direction.
    int BarOf(int a, int b) const
    {
        const int corner = CornerOf(a);
        if (corner == Absent)
            return Absent;
        if (vertices[Next(corner)] == b)
            return corner;
        return vertices[Previous(corner)] == b ? Previous(corner) : Absent;
    }

    /// The link of the bar that joins the two vertices; null when the facet has no such bar.
    const int* FindLink(int a, int b) const
    {
        const int bar = BarOf(a, b);
        return bar == Absent ? nullptr : &links[bar];
    }

    std::array<int, Size> vertices{};
    std::array<int, Size> links{}; ///< For each bar, the next facet of its ring; 0 when this one is alone there.
    int face = 0;
};
