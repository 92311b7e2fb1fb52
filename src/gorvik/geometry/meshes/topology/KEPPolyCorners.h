#pragma once

#include <array>

/// The three vertices of a triangle, in their order.
struct KEPPolyCorners : std::array<int, 3> {
    constexpr bool Holds(int vertex) const
    {
        return (*this)[0] == vertex || (*this)[1] == vertex || (*this)[2] == vertex;
    }
    /// 0, 1 or 2; also 2 for a vertex that is no corner.
    constexpr int PlaceOf(int vertex) const { return (*this)[0] == vertex ? 0 : ((*this)[1] == vertex ? 1 : 2); }
    constexpr int After(int vertex) const { return (*this)[(PlaceOf(vertex) + 1) % 3]; }
    constexpr int Before(int vertex) const { return (*this)[(PlaceOf(vertex) + 2) % 3]; }
    constexpr bool RepeatsAVertex() const
    {
        return (*this)[0] == (*this)[1] || (*this)[1] == (*this)[2] || (*this)[2] == (*this)[0];
    }
};
