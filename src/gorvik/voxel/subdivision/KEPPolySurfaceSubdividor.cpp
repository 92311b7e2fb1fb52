/*
 * Grows sub-meshes from seed triangles across shared bars, then strings the bars between different
 * partition values into split edges. A triangle finds its neighbor by looking up its own bar
 * reversed. Run must keep its order: growing needs the full bar map, and chains need the split
 * bars and piece numbers that growing leaves behind.
 */
#include "gorvik/voxel/subdivision/KEPPolySurfaceSubdividor.h"

#include "gorvik/platform/base/KEPEach.h"

#include <algorithm>

namespace {

using Bar = std::pair<int, int>;

Bar Reversed(const Bar& bar)
{
    return {bar.second, bar.first};
}

/// Strings split bars together. A chain runs on through each inner vertex that lies on exactly two of them.
class ChainFinder {
public:
    ChainFinder(std::span<const Bar> splitBars, const KEPMapOfIntIntToInt& meshBars)
    {
        for (const auto& [from, to] : splitBars) {
            _links[from].Add(to);
            _links[to].Add(from);
        }
        // Each triangle has one bar into and one out of each of its corners, so in a manifold mesh
        // a vertex with an unmatched bar coming in also has one going out. Testing bar.first alone
        // therefore finds them all.
        for (const auto& [bar, triangle] : meshBars) {
            if (Link* link = _links.Find(bar.first); link && !meshBars.Contains(Reversed(bar)))
                link->isOnBorder = true;
        }
    }

    /// The chain through a bar, in its direction; none when an earlier chain has taken the bar.
    std::vector<int> TakeChain(const Bar& bar)
    {
        if (_taken.Insert(bar) != S_OK)
            return {};
        std::vector<int> chain = {bar.first, bar.second};
        // Both ends grow by the same code: the second call extends the front of the reversed
        // chain. For bars (1,2), (2,3) and (1,3) the first call already gives 1, 2, 3, 1, and the
        // second stops at once.
        Continue(chain);
        std::ranges::reverse(chain);
        Continue(chain);
        std::ranges::reverse(chain);
        return chain;
    }

private:
    struct Link {
        // Past two bars the slots are overwritten but no longer followed, as LeadsOn then refuses
        // the vertex.
        void Add(int neighbor) { neighbors[nbBars++ % 2] = neighbor; }
        bool LeadsOn() const { return nbBars == 2 && !isOnBorder; }

        std::array<int, 2> neighbors = {};
        int nbBars = 0;
        bool isOnBorder = false;
    };

    void Continue(std::vector<int>& chain)
    {
        while (chain.back() != chain.front()) {
            const Link& link = _links[chain.back()];
            if (!link.LeadsOn())
                return;
            const int previous = chain[chain.size() - 2];
            const int next = link.neighbors[link.neighbors[0] == previous ? 1 : 0];
            _taken.Insert(std::minmax(chain.back(), next));
            chain.push_back(next);
        }
    }

    KEPHashMap<int, Link> _links;
    KEPHashSet<Bar> _taken;
};

} // namespace

KEPStatus KEPPolySurfaceSubdividor::Run(KEPPolyBody* body)
{
    Clean();
    KEP_TRY(ComputeBarsAndTrianglesData());
    SubdivideMesh();
    if (_isManifold && !_splitBars.empty())
        ComputeOutputSplitEdges();
    return body ? FillBody(*body) : S_OK;
}

void KEPPolySurfaceSubdividor::Clean()
{
    _triangles.RemoveAll();
    _triangleOfBar.RemoveAll();
    _splitBars.clear();
    _pieces.clear();
    _splitEdges.clear();
    _isManifold = true;
}

KEPStatus KEPPolySurfaceSubdividor::ComputeBarsAndTrianglesData()
{
    KEPRef<KEPIPolyMeshTriangleIterator> triangles;
    KEP_TRY(_mesh.GetTriangleIterator(triangles.Out()));
    _triangles.Reserve(_mesh.GetNbTriangles());
    _triangleOfBar.Reserve(3 * _mesh.GetNbTriangles());

    for (const int id : KEPEach(triangles)) {
        std::array<int, 3> corners{};
        KEP_TRY(_mesh.GetTriangle(id, corners.data()));
        const Triangle triangle = {corners, _definer.GetPartitionValue(id)};
        _triangles.Insert(id, triangle);
        for (const Bar& bar : triangle.GetBars()) {
            if (auto [holder, isNew] = _triangleOfBar.FindOrInsert(bar, id); !isNew) {
                // A second triangle on (1,2) turns its entry from, say, 5 into 0, and a third
                // leaves it at 0.
                holder = 0;
                _isManifold = false;
            }
        }
    }
    return S_OK;
}

void KEPPolySurfaceSubdividor::SubdivideMesh()
{
    for (const auto& [id, triangle] : _triangles) {
        if (triangle.piece < 0)
            GrowPiece(id);
    }
}

void KEPPolySurfaceSubdividor::GrowPiece(int seed)
{
    const int piece = GetNbSubMeshes();
    const int value = _triangles.Find(seed)->value;
    _triangles.Find(seed)->piece = piece;

    std::vector<int> members = {seed};
    for (std::size_t i = 0; i < members.size(); ++i) {
        for (const Bar& bar : _triangles.Find(members[i])->GetBars()) {
            const int id = _triangleOfBar.GetOr(Reversed(bar));
            // Growth does not cross a bar that lacks a single triangle on either side. In a
            // manifold mesh the near side has exactly one, which spares the second lookup.
            if (id == 0 || (!_isManifold && _triangleOfBar.GetOr(bar) == 0))
                continue;
            Triangle& neighbor = *_triangles.Find(id);
            if (neighbor.value != value) {
                // The triangle across meets the same bar reversed: of (4,9) and (9,4) only the
                // first is recorded. TakeChain relies on this order, as Continue marks bars by
                // std::minmax.
                if (bar.first < bar.second)
                    _splitBars.push_back(bar);
            } else if (neighbor.piece < 0) {
                neighbor.piece = piece;
                members.push_back(id);
            }
        }
    }

    KEPRef<KEPPolySubMesh> subMesh = KEPAdopt(KEPPolySubMesh::New(_mesh));
    subMesh->ReserveParentTriangles(static_cast<int>(members.size()));
    for (const int member : members)
        subMesh->AddParentTriangle(member);
    _pieces.push_back({std::move(subMesh), value});
}

void KEPPolySurfaceSubdividor::ComputeOutputSplitEdges()
{
    // One bar speaks for the whole chain: just two split bars meet at an inner vertex, so the
    // triangles on each side of them stay connected within one value, and hence in one piece.
    const auto pieceAlong = [&](const Bar& bar) { return _triangles.Find(_triangleOfBar.GetOr(bar))->piece; };
    ChainFinder chains(_splitBars, _triangleOfBar);
    for (const Bar& bar : _splitBars) {
        if (std::vector<int> chain = chains.TakeChain(bar); !chain.empty())
            _splitEdges.push_back({std::move(chain), pieceAlong(bar), pieceAlong(Reversed(bar))});
    }
}
