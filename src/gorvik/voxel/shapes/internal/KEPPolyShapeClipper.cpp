#include "gorvik/voxel/shapes/internal/KEPPolyShapeClipper.h"

#include <algorithm>
#include <cmath>

namespace {

/// What the cuts of a shape and the limits of a voxel may lose to rounding, relative to the coordinates.
constexpr double RelativeSlack = 32 * std::numeric_limits<double>::epsilon();

// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): only the first `size` corners are ever read.
struct Polygon {
    /// Four cuts of a triangle, each adding half as many corners again should rounding spoil its convexity.
    static constexpr int Capacity = 13;

    /// Keeps the side of the plane on which sign * (coordinate - limit) is not negative.
    void Cut(int axis, double limit, double sign)
    {
        Polygon kept;
        for (int from = size - 1, to = 0; to < size; from = to++) {
            const double fromHeight = sign * (corners[from][axis] - limit);
            const double toHeight = sign * (corners[to][axis] - limit);
            if ((fromHeight < 0) != (toHeight < 0)) {
                const double share = fromHeight / (fromHeight - toHeight);
                auto& crossing = kept.corners[kept.size++];
                for (int i = 0; i < 3; ++i)
                    crossing[i] = corners[from][i] + share * (corners[to][i] - corners[from][i]);
            }
            if (toHeight >= 0)
                kept.corners[kept.size++] = corners[to];
        }
        size = kept.size;
        std::copy_n(kept.corners.begin(), size, corners.begin());
    }

    std::array<std::array<double, 3>, Capacity> corners;
    int size = 0;
};

} // namespace

KEPPolyShapeClipper::KEPPolyShapeClipper(std::span<const KEPMathPoint> corners)
{
    for (const KEPMathPoint& corner : corners) {
        if (std::isnan(corner.x) || std::isnan(corner.y) || std::isnan(corner.z)) {
            _box.SetEmpty();
            _nbCorners = 0;
            return;
        }
        auto& kept = _corners[_nbCorners++];
        for (int axis = 0; axis < 3; ++axis) {
            kept[axis] = std::clamp(corner[axis], -KEPMathInfinite, KEPMathInfinite);
            _slack[axis] = std::max(_slack[axis], KEPEpsg + RelativeSlack * std::abs(kept[axis]));
        }
        _box.AddInside(corner);
    }
}

std::optional<KEPPolyShapeClipper::Interval> KEPPolyShapeClipper::GetReach(int axis, const KEPMathPoint& low,
                                                                           const KEPMathPoint& high) const
{
    const auto slackAlong = [&](int along) {
        return _slack[along] + RelativeSlack * std::max(std::abs(low[along]), std::abs(high[along]));
    };

    Polygon part;
    part.size = _nbCorners;
    std::ranges::copy(_corners, part.corners.begin());
    for (const int across : {(axis + 1) % 3, (axis + 2) % 3}) {
        if (_box.GetLow()[across] < low[across])
            part.Cut(across, low[across] - slackAlong(across), 1);
        if (_box.GetHigh()[across] > high[across])
            part.Cut(across, high[across] + slackAlong(across), -1);
    }

    Interval reach = {KEPdoubleMax, -KEPdoubleMax};
    const double slack = slackAlong(axis);
    for (int i = 0; i < part.size; ++i) {
        reach.low = std::min(reach.low, part.corners[i][axis] - slack);
        reach.high = std::max(reach.high, part.corners[i][axis] + slack);
    }
    if (reach.high < low[axis] || reach.low > high[axis])
        return std::nullopt;
    return reach;
}
