#include "gorvik/geometry/tools/borders/KEPPolySurfaceBorderLoopsExtractor.h"

#include "gorvik/geometry/containers/internal/KEPPolyIdTable.h"
#include "gorvik/platform/base/KEPEach.h"

#include <algorithm>
#include <limits>

namespace {

/// From its tail to its head.
using Bar = std::pair<int, int>;

/// Calls visit(tail, head, opposite) for each bar of each triangle, up to the first failure.
template <class Visit>
KEPStatus ForEachBar(KEPIPolyMeshTriangleVertexIterator& triangles, Visit visit)
{
    for (triangles.Begin(); !triangles.End(); ++triangles) {
        int corners[3];
        KEP_TRY(triangles.Get(corners));
        for (int bar = 0; bar < 3; ++bar) {
            if (corners[bar] != corners[(bar + 1) % 3])
                KEP_TRY(visit(corners[bar], corners[(bar + 1) % 3], corners[(bar + 2) % 3]));
        }
    }
    return S_OK;
}

/// The border bars of a set of triangles, and which follows which.
class Border {
public:
    KEPStatus Build(KEPIPolyMeshTriangleVertexIterator& triangles)
    {
        KEP_TRY(FindBars(triangles));
        for (const Bar& bar : _bars) {
            if (auto [head, isNew] = _headOf.FindOrInsert(bar.first, bar.second); !isNew) {
                head = Several;
                _isPinched = true;
            }
        }
        return _isPinched ? FindFans(triangles) : S_OK;
    }

    const KEPHashSet<Bar>& Bars() const { return _bars; }

    /// A bar with the head 0 when the border does not go on.
    Bar After(const Bar& bar) const
    {
        const auto [tail, vertex] = bar;
        int head = _headOf.GetOr(vertex);
        if (head != Several)
            return {vertex, head};
        head = tail;
        for (int turns = _turnAround.Size(); turns > 0 && head != 0; --turns) {
            head = _turnAround.GetOr({vertex, head});
            if (_bars.Contains({vertex, head}))
                return {vertex, head};
        }
        return {vertex, 0};
    }

private:
    static constexpr int Several = 0;

    struct BarUse {
        int tail;
        int opposite;
        bool isInterior;
    };

    KEPStatus FindBars(KEPIPolyMeshTriangleVertexIterator& triangles)
    {
        // Sized ahead, since growing tables of this size costs more than counting: most bars are in two triangles.
        int nbTriangles = 0;
        for (triangles.Begin(); !triangles.End(); ++triangles)
            ++nbTriangles;
        KEPHashMap<Bar, BarUse> uses(nbTriangles + nbTriangles / 2 + 1);
        KEP_TRY(ForEachBar(triangles, [&](int tail, int head, int opposite) {
            auto [use, isNew] = uses.FindOrInsert(std::minmax(tail, head), {tail, opposite, false});
            // A triangle that is listed again changes nothing.
            if (use.isInterior || (use.tail == tail && use.opposite != opposite))
                return E_FAIL;
            use.isInterior = use.tail != tail;
            return S_OK;
        }));
        const int nbBorderBars =
            static_cast<int>(std::ranges::count_if(uses, [](const auto& entry) { return !entry.value.isInterior; }));
        _bars.Reserve(nbBorderBars);
        _headOf.Reserve(nbBorderBars);
        for (const auto& [ends, use] : uses) {
            if (!use.isInterior)
                _bars.Insert({use.tail, use.tail == ends.first ? ends.second : ends.first});
        }
        return S_OK;
    }

    KEPStatus FindFans(KEPIPolyMeshTriangleVertexIterator& triangles)
    {
        return ForEachBar(triangles, [&](int tail, int head, int opposite) {
            if (const int* next = _headOf.Find(head); next && *next == Several)
                _turnAround.Insert({head, tail}, opposite);
            return S_OK;
        });
    }

    KEPHashSet<Bar> _bars;
    KEPMapOfIntToInt _headOf;
    /// For a vertex with several border bars and the corner before it in a triangle, the corner after it.
    KEPMapOfIntIntToInt _turnAround;
    bool _isPinched = false;
};

} // namespace

bool KEPPolySurfaceBorderLoopsExtractor::LoopIterator::IsLoopManifold() const
{
    return End() || std::ranges::none_of((*_loops)[_position], &Visit::isRepeated);
}

KEPStatus KEPPolySurfaceBorderLoopsExtractor::Run()
{
    _loops.clear();
    KEPRef<KEPIPolyMeshTriangleVertexIterator> triangles = _triangles;
    if (!triangles) {
        if (const KEPStatus status = _mesh->GetTriangleIterator(triangles.Out()); !triangles)
            return status;
    }
    triangles->Begin();
    if (triangles->End())
        return E_FAIL;

    Border border;
    KEP_TRY(border.Build(*triangles));
    KEPHashSet<Bar> walked(border.Bars().Size());
    for (const Bar& first : border.Bars()) {
        Loop loop;
        Bar bar = first;
        for (; bar.second != 0 && walked.Insert(bar) == S_OK; bar = border.After(bar))
            loop.push_back({.vertex = bar.first});
        if (bar != first)
            return E_FAIL;
        if (!loop.empty())
            _loops.push_back(std::move(loop));
    }
    MarkPinches();
    return S_OK;
}

void KEPPolySurfaceBorderLoopsExtractor::MarkPinches()
{
    std::size_t nbVisits = 0;
    for (const Loop& loop : _loops)
        nbVisits += loop.size();
    const auto countVisits = [](KEPPolyIdTable& visits, const Loop& loop) {
        for (const Visit& visit : loop)
            visits.Set(visit.vertex, visits.GetOr(visit.vertex) + 1);
    };
    const int nbIds = static_cast<int>(std::min<std::size_t>(nbVisits, std::numeric_limits<int>::max() / 2));
    KEPPolyIdTable allVisits(nbIds);
    for (const Loop& loop : _loops)
        countVisits(allVisits, loop);
    // Counted again for each loop, in a table that is then emptied by setting its counts back to 0.
    KEPPolyIdTable ownVisits(nbIds);
    for (Loop& loop : _loops) {
        countVisits(ownVisits, loop);
        for (Visit& visit : loop) {
            const int own = ownVisits.GetOr(visit.vertex);
            visit.isRepeated = own > 1;
            visit.isOnAnotherLoop = allVisits.GetOr(visit.vertex) > own;
        }
        for (const Visit& visit : loop)
            ownVisits.Set(visit.vertex, 0);
    }
}
