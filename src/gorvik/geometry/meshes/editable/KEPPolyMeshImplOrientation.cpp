#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

#include <algorithm>

namespace {

/// Finds, component by component, the triangles that must be inverted for all to agree.
class OrientationWalk {
public:
    OrientationWalk(const KEPPolyTriangleTopology& topology, bool followMajority)
        : _triangles(topology.Triangles()),
          _sides(static_cast<std::size_t>(_triangles.MaxId()) + 1),
          _followMajority(followMajority)
    {}

    /// False when the seed's component cannot be oriented. A seed that is free or already reached is skipped.
    bool Orient(int seed)
    {
        if (!_triangles.IsDefined(seed) || _sides[seed] != eUnvisited)
            return true;
        if (!LabelComponent(seed))
            return false;
        const auto against =
            std::ranges::count_if(_component, [&](int triangle) { return _sides[triangle] == eAgainstSeed; });
        const Side wrong = _followMajority && 2 * against > std::ssize(_component) ? eLikeSeed : eAgainstSeed;
        std::ranges::copy_if(_component, std::back_inserter(_toInvert),
                             [&](int triangle) { return _sides[triangle] == wrong; });
        return true;
    }

    const std::vector<int>& TrianglesToInvert() const { return _toInvert; }

private:
    using Triangle = KEPPolyTriangleTopology::Triangle;
    enum Side : signed char { eAgainstSeed = -1, eUnvisited = 0, eLikeSeed = 1 };

    bool LabelComponent(int seed)
    {
        _sides[seed] = eLikeSeed;
        _component.assign(1, seed);
        // NOLINTNEXTLINE(modernize-loop-convert): the component is also the queue of the walk, and grows during it.
        for (std::size_t done = 0; done < _component.size(); ++done) {
            for (int bar = 0; bar < 3; ++bar) {
                if (!LabelNeighbor(_component[done], bar))
                    return false;
            }
        }
        return true;
    }

    /// False when the neighbour already has the other label.
    bool LabelNeighbor(int triangle, int bar)
    {
        const Triangle& record = _triangles[triangle];
        const int neighbor = record.links[bar];
        if (neighbor == 0)
            return true;
        // Triangles that agree run along their common bar in opposite directions.
        const Triangle& other = _triangles[neighbor];
        const bool agrees = other.vertices[Triangle::Previous(other.CornerOf(record.vertices[bar]))] ==
                            record.vertices[Triangle::Next(bar)];
        const Side side = agrees ? _sides[triangle] : static_cast<Side>(-_sides[triangle]);
        if (_sides[neighbor] == eUnvisited) {
            _sides[neighbor] = side;
            _component.push_back(neighbor);
        }
        return _sides[neighbor] == side;
    }

    const KEPPolyRecordTable<Triangle>& _triangles;
    std::vector<Side> _sides;
    std::vector<int> _component;
    std::vector<int> _toInvert;
    bool _followMajority;
};

} // namespace

KEPStatus KEPPolyMeshImpl::PropagateOrientation(int start, Orientation mode, bool invert)
{
    if (mode < eUnknownOrientation || mode > eMajorityOrientation || (start != 0 && !IsTriangleDefined(start)))
        return E_FAIL;
    if (GetMaxTriangleIndex() == 0)
        return S_OK;
    if (mode == eUnknownOrientation)
        return E_FAIL;

    OrientationWalk walk(_topology, mode == eMajorityOrientation);
    const int lastSeed = start != 0 ? start : GetMaxTriangleIndex();
    for (int seed = start; seed <= lastSeed; ++seed) {
        if (!walk.Orient(seed))
            return E_FAIL;
    }
    if (invert) {
        for (const int triangle : walk.TrianglesToInvert())
            _topology.InvertTriangle(triangle);
    }
    return S_OK;
}

KEPStatus KEPPolyMeshImplPropagateOrientation(KEPIPolyMesh* mesh, int start, KEPIPolyMesh::Orientation mode,
                                              unsigned char invert)
{
    return mesh ? mesh->PropagateOrientation(start, mode, invert != 0) : E_FAIL;
}
