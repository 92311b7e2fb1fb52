/*
 * Applies random edits to an editable mesh and to a deliberately simple model, and compares the
 * two after each step. The model keeps positions and triangles in maps and searches them linearly,
 * so it has no adjacency that could go wrong in the same way as the mesh's. Step draws an edit;
 * the edit method predicts the status and new ids from the model, calls the mesh and then updates
 * the model; Check derives the adjacency afresh and compares the queries. Free ids are compared
 * exactly, so the model must free and reuse ids in the same order as the mesh.
 */
#include "tests/support/Meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>

namespace {

using Ids = std::vector<int>;

bool Holds(const Corners& corners, int vertex)
{
    return std::ranges::count(corners, vertex) != 0;
}

void Replace(Corners& corners, int vertex, int replacement)
{
    std::ranges::replace(corners, vertex, replacement);
}

Ids Sorted(const KEPRawCollint& list)
{
    Ids ids(list.begin(), list.end());
    std::ranges::sort(ids);
    return ids;
}

/// Values under ids, with a stack of the ids that were freed.
template <class Value>
struct Table {
    int Add(const Value& value)
    {
        const int id = freed.empty() ? ++maxId : freed.back();
        std::erase(freed, id);
        values[id] = value;
        return id;
    }
    void Remove(int id)
    {
        values.erase(id);
        freed.push_back(id);
    }
    bool Has(int id) const { return values.contains(id); }

    std::map<int, Value> values;
    Ids freed;
    int maxId = 0;
};

/// Edits a mesh and a plain list of triangles side by side. Few vertices make many non-manifold bars; a fan makes one
/// vertex that most edits reach.
class RandomEdits {
public:
    template <class Fill>
    RandomEdits(unsigned int seed, Fill fill) : _random(seed)
    {
        // The fill has to leave vertex and triangle ids running from 1 without gaps, since the
        // empty tables below number their entries that way.
        fill(*_mesh);
        for (int vertex = 1; vertex <= _mesh->GetNbVertices(); ++vertex)
            _vertices.Add(PositionOf(*_mesh, vertex));
        for (const Corners& corners : CornersOf(*_mesh))
            _triangles.Add({corners, 0});
    }

    /// How often each edit comes, in the order AddVertex, AddTriangle, RemoveVertex, RemoveTriangle, Update, Invert,
    /// Flip, Split, Merge, Compact.
    using Weights = std::array<double, 10>;
    // Weights are relative. These add up to 79, so a flip comes about 30 times in 79 steps.
    static constexpr Weights Mixed = {1, 24, 4, 4, 3, 3, 30, 5, 3, 2};

    void Step(const Weights& weights = Mixed)
    {
        using Edit = void (RandomEdits::*)();
        // The order has to match that of Weights, as the drawn index selects from this array.
        constexpr Edit Edits[] = {&RandomEdits::AddVertex,      &RandomEdits::AddTriangle, &RandomEdits::RemoveVertex,
                                  &RandomEdits::RemoveTriangle, &RandomEdits::Update,      &RandomEdits::Invert,
                                  &RandomEdits::Flip,           &RandomEdits::Split,       &RandomEdits::Merge,
                                  &RandomEdits::Compact};
        (this->*Edits[std::discrete_distribution(weights.begin(), weights.end())(_random)])();
    }

    int NbTriangles() const { return _mesh->GetNbTriangles(); }
    /// The most triangles that any vertex has.
    std::size_t LongestList() const
    {
        std::size_t longest = 0;
        // The loop binds to a member of the temporary, which keeps the whole Incidence alive until
        // the loop ends.
        for (const auto& [vertex, triangles] : Incidence(_triangles).ofVertex)
            longest = std::max(longest, triangles.size());
        return longest;
    }

    void Check() const
    {
        const Incidence incidence(_triangles);
        ASSERT_EQ(_mesh->GetNbVertices(), std::ssize(_vertices.values));
        ASSERT_EQ(_mesh->GetMaxVertexIndex(), _vertices.maxId);
        ASSERT_EQ(_mesh->GetNbTriangles(), std::ssize(_triangles.values));
        ASSERT_EQ(_mesh->GetMaxTriangleIndex(), _triangles.maxId);
        for (const auto& [id, triangle] : _triangles.values) {
            Triangle found;
            ASSERT_EQ(_mesh->GetTriangle(id, found.corners.data()), S_OK);
            _mesh->GetFaceFromTriangle(id, found.face);
            // Corners are compared in their stored order, so even a rotated triangle with the same
            // winding counts as a difference.
            ASSERT_EQ(found, triangle);
        }
        for (const auto& [vertex, position] : _vertices.values) {
            ASSERT_EQ(PositionOf(*_mesh, vertex), position);
            CheckAround(vertex, incidence);
        }
    }

private:
    struct Triangle {
        Corners corners{};
        int face = 0;
        bool operator==(const Triangle&) const = default;
    };

    /// The triangles of each vertex and of each bar, in ascending order, and the vertices that share a bar.
    struct Incidence {
        // Triangles come from a map in ascending id order, which is why the lists need no sorting.
        // A bar is filed under its smaller vertex first, so both directions reach one entry, and
        // neighbours are entered at both ends.
        explicit Incidence(const Table<Triangle>& triangles)
        {
            for (const auto& [id, triangle] : triangles.values) {
                for (int corner = 0; corner < 3; ++corner) {
                    const int vertex = triangle.corners[corner];
                    const int next = triangle.corners[(corner + 1) % 3];
                    ofVertex[vertex].push_back(id);
                    ofBar[std::minmax(vertex, next)].push_back(id);
                    neighbors[vertex].insert(next);
                    neighbors[next].insert(vertex);
                }
            }
        }

        const Ids& Of(int vertex) const { return Find(ofVertex, vertex); }
        const Ids& OnBar(int a, int b) const { return Find(ofBar, std::minmax(a, b)); }
        Ids NeighborsOf(int vertex) const
        {
            const auto found = neighbors.find(vertex);
            return found == neighbors.end() ? Ids() : Ids(found->second.begin(), found->second.end());
        }

        template <class Map>
        static const Ids& Find(const Map& map, const typename Map::key_type& key)
        {
            // Static, because the function returns a reference that has to stay valid after the
            // call.
            static const Ids none;
            const auto found = map.find(key);
            return found == map.end() ? none : found->second;
        }

        std::map<int, Ids> ofVertex;
        std::map<std::pair<int, int>, Ids> ofBar;
        std::map<int, std::set<int>> neighbors;
    };

    int Pick(int last) { return std::uniform_int_distribution(0, last)(_random); }
    // The range runs from 0 to one past the highest id and includes freed ones, so edits are
    // regularly tried on vertices that do not exist.
    int AnyVertex() { return Pick(_vertices.maxId + 1); }
    int AnyTriangle() { return Pick(_triangles.maxId + 1); }
    Corners& CornersAt(int triangle) { return _triangles.values.at(triangle).corners; }
    bool AreVertices(int a, int b) const { return _vertices.Has(a) && _vertices.Has(b); }

    /// Mostly a real bar.
    std::pair<int, int> AnyBar()
    {
        const int triangle = AnyTriangle();
        const int corner = Pick(2);
        if (!_triangles.Has(triangle))
            return {AnyVertex(), AnyVertex()};
        // The ends come in the direction of the triangle.
        return {CornersAt(triangle)[corner], CornersAt(triangle)[(corner + 1) % 3]};
    }

    bool IsTriangle(const Corners& corners) const
    {
        return std::ranges::all_of(
            corners, [&](int vertex) { return _vertices.Has(vertex) && std::ranges::count(corners, vertex) == 1; });
    }

    /// With one vertex twice, all its triangles.
    Ids Holding(int a, int b) const
    {
        Ids ids;
        for (const auto& [id, triangle] : _triangles.values) {
            if (Holds(triangle.corners, a) && Holds(triangle.corners, b))
                ids.push_back(id);
        }
        return ids;
    }

    // Equal ends must be caught here, since Holding would return all triangles of that vertex.
    Ids OnBar(int a, int b) const { return a == b ? Ids() : Holding(a, b); }

    /// The order in which a split or a merge takes the triangles of a bar.
    Ids BackwardRing(int a, int b) const
    {
        KEPRawCollint ring;
        _mesh->GetTriangleNeighborsOfBar(a, b, ring);
        return {std::reverse_iterator(ring.end()), std::reverse_iterator(ring.begin())};
    }

    void AddVertex()
    {
        // Whole numbers up to 99 are exact in float as well as double, so positions can be
        // compared with ==.
        const KEPMathPoint position(Pick(99), Pick(99), 1);
        int vertex = 0;
        _mesh->AddVertex(position, vertex);
        ASSERT_EQ(vertex, _vertices.Add(position));
    }

    void AddTriangle()
    {
        const auto [a, b] = AnyBar();
        // Starting from a real bar makes the new triangle hang on existing ones, often as a third
        // or fourth on the same bar.
        const Triangle triangle = {{a, b, AnyVertex()}, Pick(5)};
        int id = 0;
        _mesh->AddTriangle(triangle.corners.data(), id, triangle.face);
        // A refused triangle gives id 0 and must not use up an id, so the model adds it only when
        // it is valid.
        ASSERT_EQ(id, IsTriangle(triangle.corners) ? _triangles.Add(triangle) : 0);
    }

    /// Its triangles go first, one by one, since the model does not know the order in which the mesh would free them.
    void RemoveVertex()
    {
        const int vertex = AnyVertex();
        const Ids triangles = Holding(vertex, vertex);
        for (const int triangle : triangles) {
            // The last triangle is left for the mesh's RemoveVertex to free. With triangles 3, 5
            // and 9, the first two are removed here and 9 goes with the vertex, so both sides free
            // 3, 5, 9 in that order.
            if (triangle != triangles.back())
                _mesh->RemoveTriangle(triangle, false);
            _triangles.Remove(triangle);
        }
        ASSERT_EQ(_mesh->RemoveVertex(vertex), _vertices.Has(vertex) ? S_OK : E_FAIL);
        if (_vertices.Has(vertex))
            _vertices.Remove(vertex);
    }

    void RemoveTriangle()
    {
        const int triangle = AnyTriangle();
        ASSERT_EQ(_mesh->RemoveTriangle(triangle, true), _triangles.Has(triangle) ? S_OK : E_FAIL);
        if (!_triangles.Has(triangle))
            return;
        // A copy, because removing the triangle destroys the entry that CornersAt refers to.
        const Corners corners = CornersAt(triangle);
        _triangles.Remove(triangle);
        // Vertices left without triangles go too, in corner order; that order fixes which id is
        // reused first.
        for (const int vertex : corners) {
            if (Holding(vertex, vertex).empty())
                _vertices.Remove(vertex);
        }
    }

    void Update()
    {
        const int triangle = AnyTriangle();
        const Corners corners = {AnyVertex(), AnyVertex(), AnyVertex()};
        const bool isValid = _triangles.Has(triangle) && IsTriangle(corners);
        ASSERT_EQ(_mesh->UpdateTriangle(triangle, corners.data()), isValid ? S_OK : E_FAIL);
        // Id and face stay as they were; the corners alone change.
        if (isValid)
            CornersAt(triangle) = corners;
    }

    void Invert()
    {
        const int triangle = AnyTriangle();
        ASSERT_EQ(_mesh->InvertTriangle(triangle), _triangles.Has(triangle) ? S_OK : E_FAIL);
        // The first corner stays in place and the other two swap. An equivalent rotation would not
        // pass Check.
        if (_triangles.Has(triangle))
            std::swap(CornersAt(triangle)[1], CornersAt(triangle)[2]);
    }

    void Flip()
    {
        const auto [a, b] = AnyBar();
        Ids apexes;
        const Ids pair = OnBar(a, b);
        // The corner off the bar is the sum of all three minus both ends: for (4, 7, 9) on the bar
        // 7-9, 20 - 7 - 9 = 4.
        for (const int triangle : pair)
            apexes.push_back(CornersAt(triangle)[0] + CornersAt(triangle)[1] + CornersAt(triangle)[2] - a - b);
        // A flip needs exactly two triangles and no triangle that already joins the apexes. Two
        // triangles with the same apex are ruled out as well, since Holding then finds both. The
        // size test comes first because apexes may hold fewer than two entries.
        const bool isValid = pair.size() == 2 && Holding(apexes[0], apexes[1]).empty();
        ASSERT_EQ(_mesh->FlipBar(a, b), isValid ? S_OK : S_FALSE);
        if (isValid) {
            // With (a, b, c) and (b, a, d) the results are (a, d, c) and (b, c, d). The first
            // triangle keeps a and the second keeps b, so swapping the arguments gives different
            // triangles under the two ids.
            Replace(CornersAt(pair[0]), b, apexes[1]);
            Replace(CornersAt(pair[1]), a, apexes[0]);
        }
    }

    void Split()
    {
        const auto [a, b] = AnyBar();
        const Ids ring = BackwardRing(a, b);
        int middle = 0;
        ASSERT_EQ(_mesh->SplitBar(a, b, middle), !AreVertices(a, b) ? E_FAIL : (ring.empty() ? S_FALSE : S_OK));
        // The new vertex is expected at the default point, not halfway along the bar, and no id is
        // used when there is nothing to split.
        ASSERT_EQ(middle, ring.empty() ? 0 : _vertices.Add({}));
        for (const int triangle : ring) {
            // The old triangle keeps a and its face, while the half at b gets a new id and face 0.
            // Splitting 1-2 of (1, 2, 3) at 9 leaves (1, 9, 3) and adds (9, 2, 3).
            Corners half = CornersAt(triangle);
            Replace(half, a, middle);
            Replace(CornersAt(triangle), b, middle);
            _triangles.Add({half, 0});
        }
    }

    void Merge()
    {
        // Half of the merges try arbitrary ids, which may be far apart, equal or not in use.
        const auto [kept, removed] = Pick(1) ? AnyBar() : std::pair{AnyVertex(), AnyVertex()};
        const Ids ring = BackwardRing(kept, removed);
        ASSERT_EQ(_mesh->MergeVertices(kept, removed), AreVertices(kept, removed) ? S_OK : E_FAIL);
        if (!AreVertices(kept, removed))
            return;
        // Triangles holding both vertices must go first; otherwise the replacement below would
        // leave them with one vertex twice. The removed vertex loses its triangles but stays in
        // the mesh as an unused vertex.
        for (const int triangle : ring)
            _triangles.Remove(triangle);
        for (auto& [id, triangle] : _triangles.values)
            Replace(triangle.corners, removed, kept);
    }

    void Compact()
    {
        KEPMapOfIntToInt vertexMap, triangleMap;
        _mesh->Compact(vertexMap, triangleMap);
        // Emptying the table first also clears its free ids, so entries are numbered anew in
        // ascending order: 2, 5, 6 become 1, 2, 3.
        for (const auto& [id, position] : std::exchange(_vertices, {}).values)
            ASSERT_EQ(vertexMap.GetOr(id), _vertices.Add(position));
        for (auto [id, triangle] : std::exchange(_triangles, {}).values) {
            // The mesh's own map may be used here, as the loop above has just checked it against
            // the model.
            for (int& vertex : triangle.corners)
                vertex = vertexMap.GetOr(vertex);
            ASSERT_EQ(triangleMap.GetOr(id), _triangles.Add(triangle));
        }
    }

    /// Every bar of the vertex is checked, and so are pairs that are no bar: all of them while the mesh is small, a
    /// few beside the vertex's own id once it is large.
    void CheckAround(int vertex, const Incidence& incidence) const
    {
        KEPRawCollint list;
        _mesh->GetTriangleNeighborsOfVertex(vertex, list);
        // Not sorted before the comparison: the mesh has to list a vertex's triangles in ascending
        // order.
        ASSERT_EQ(Ids(list.begin(), list.end()), incidence.Of(vertex));
        ASSERT_EQ(_mesh->IsVertexReferenced(vertex), !list.IsEmpty());

        const Ids neighbors = incidence.NeighborsOf(vertex);
        bool isOnHole = false;
        for (const int other : neighbors) {
            const Ids& triangles = incidence.OnBar(vertex, other);
            CheckBar(vertex, other, triangles);
            isOnHole |= triangles.size() == 1;
        }
        // Sweeping all pairs grows with the square of the vertex count; for a fan of 3000 it would
        // be about nine million pairs a step.
        constexpr int MaxSwept = 64;
        const Ids beside = {0, vertex - 1, vertex, vertex + 1, _vertices.maxId + 1};
        const auto checkNoBar = [&](int other) {
            // The binary search relies on neighbors being ascending, which holds because it was
            // copied from a set.
            if (!std::ranges::binary_search(neighbors, other))
                CheckBar(vertex, other, {});
        };
        if (_vertices.maxId <= MaxSwept) {
            for (int other = 0; other <= _vertices.maxId + 1; ++other)
                checkNoBar(other);
        } else {
            std::ranges::for_each(beside, checkNoBar);
        }
        _mesh->GetVertexNeighborsOfVertex(vertex, list);
        ASSERT_EQ(Sorted(list), neighbors);
        ASSERT_EQ(_mesh->IsHoleVertex(vertex), isOnHole);
    }

    void CheckBar(int a, int b, const Ids& triangles) const
    {
        const std::size_t count = triangles.size();
        ASSERT_EQ(_mesh->IsBarValid(a, b), count > 0);
        ASSERT_EQ(_mesh->IsHoleBar(a, b), count == 1);
        ASSERT_EQ(_mesh->IsBarManifold(a, b), count == 1 || count == 2);

        Ids two(2);
        Ids expected = count > 2 ? Ids{-1, -1} : triangles;
        // Missing triangles are zeros at the front: no triangle gives 0, 0 and a single triangle 8
        // gives 0, 8. More than two give -1, -1.
        expected.insert(expected.begin(), 2 - expected.size(), 0);
        ASSERT_EQ(_mesh->GetTriangleNeighborsOfBar(a, b, two[0], two[1]), count == 1 || count == 2 ? S_OK : E_FAIL);
        ASSERT_EQ(two, expected);

        KEPRawCollint ring;
        // Vertex a is known to exist here, so the status depends on b alone. Two vertices without
        // a common bar give S_OK and an empty ring.
        ASSERT_EQ(_mesh->GetTriangleNeighborsOfBar(a, b, ring), _vertices.Has(b) ? S_OK : E_FAIL);
        ASSERT_EQ(Sorted(ring), triangles);
        for (int position = 1; position <= ring.Size(); ++position) {
            int bar = 0;
            int across[3];
            ASSERT_EQ(_mesh->GetBarIndex(ring[position], a, b, bar), S_OK);
            _mesh->GetTriangleNeighborsOfTriangle(ring[position], across);
            // Stepping across the bar leads to the next triangle of the ring and from the last
            // back to the first: with three triangles, position 1 leads to 2, 2 to 3 and 3 to 1. A
            // lone triangle has 0 across, not itself.
            ASSERT_EQ(across[bar], count == 1 ? 0 : ring[position % ring.Size() + 1]);
        }
    }

    std::mt19937 _random;
    KEPRef<KEPPolyMeshImpl> _mesh = MakeMesh();
    Table<KEPMathPoint> _vertices;
    Table<Triangle> _triangles;
};

template <class Fill>
void EditAtRandom(unsigned int seeds, int steps, Fill fill)
{
    for (unsigned int seed = 1; seed <= seeds; ++seed) {
        RandomEdits edits(seed, fill);
        for (int step = 0; step < steps; ++step) {
            edits.Step();
            edits.Check();
            // An ASSERT inside Step or Check leaves just the function it stands in, so the loop
            // has to look for failures itself. Seed and step are enough to find the run again.
            ASSERT_FALSE(testing::Test::HasFailure()) << "seed " << seed << ", step " << step;
        }
    }
}

TEST(MeshImplRandom, AgreesWithAPlainListOfTriangles)
{
    EditAtRandom(20, 150, [](KEPIPolyMesh& mesh) { FillGrid(mesh, 2, 2); });
}

TEST(MeshImplRandom, AgreesWithAPlainListOfTrianglesRoundAFan)
{
    EditAtRandom(2, 40, [](KEPIPolyMesh& mesh) { FillFan(mesh, 3000); });
}

TEST(MeshImplRandom, AgreesWithAPlainListOfTrianglesAsTheListsOfAFewVerticesSwellAndEmpty)
{
    // Vertices crowded with triangles, and then nearly bare, so that their lists keep and let go the places of their
    // triangles again and again, with compactions on the way.
    constexpr RandomEdits::Weights Swelling = {2, 30, 0, 2, 3, 1, 3, 0, 1, 1};
    // Neither set removes or splits at random vertices, so a crowded vertex is not wiped out in a
    // single RemoveVertex.
    constexpr RandomEdits::Weights Emptying = {2, 2, 0, 30, 3, 1, 3, 0, 1, 3};
    for (unsigned int seed = 1; seed <= 2; ++seed) {
        RandomEdits edits(seed, [](KEPIPolyMesh& mesh) { FillFan(mesh, 36); });
        bool isSwelling = false;
        int turns = 0;
        for (int step = 0; step < 1'000; ++step) {
            const std::size_t longest = edits.LongestList();
            // The two limits lie well apart: growth goes on until a list exceeds 36 triangles, and
            // shrinking until the longest is below 8. The fan starts with the shrinking phase.
            if (isSwelling ? longest > 36 : longest < 8) {
                isSwelling = !isSwelling;
                ++turns;
            }
            edits.Step(isSwelling ? Swelling : Emptying);
            edits.Check();
            ASSERT_FALSE(testing::Test::HasFailure()) << "seed " << seed << ", step " << step;
        }
        // Guards against a run that never reaches the limits and so would not test what it is
        // meant to.
        EXPECT_GE(turns, 4) << "seed " << seed;
    }
}

} // namespace
