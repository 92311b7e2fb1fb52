/*
 * Looks for defects in a triangle mesh in two stages, a walk over the vertices and then a pass
 * over the triangles, and skips a stage when none of its checks is on. The triangle pass copies
 * the corners of all triangles first, classifies bars and groups duplicates on that copy, and then
 * visits the triangles in walk order to record findings and tell the observers. The stages share
 * the checker's switches, findings and observers. A failure ends the run and leaves what was found
 * up to then.
 */
#include "gorvik/operations/checks/KEPPolyMeshChecker.h"

#include "gorvik/geometry/tools/internal/KEPPolyBarTable.h"
#include "gorvik/operations/checks/KEPPolySurfaceVertexPositionConstGridded.h"
#include "gorvik/operations/checks/internal/KEPPolyCheckTools.h"

namespace {

using Triangles = std::vector<KEPPolyTriangleCorners>;
using Observer = KEPPolyMeshCheckerObserver;

enum class Side : unsigned char { eOrdinary, eHole, eNonManifold };

/// Marks the first side that lies on each hole bar and on each non-manifold bar.
std::vector<Side> ClassifySides(const Triangles& triangles)
{
    // Sides are numbered 3 * position + bar, which CheckBars() relies on: bar 1 of the triangle at
    // position 4 is side 13.
    std::vector<Side> sides(3 * triangles.size(), Side::eOrdinary);
    KEPPolyForEachBar(triangles, [&](std::span<const KEPPolyBarUse> uses) {
        // Marking one side per bar makes it a single finding: a bar of three triangles is added
        // and announced once, not three times.
        if (const int nbTriangles = KEPPolyCountTrianglesOf(uses); nbTriangles != 2)
            sides[uses[0].side] = nbTriangles == 1 ? Side::eHole : Side::eNonManifold;
    });
    return sides;
}

struct SortedTriangle {
    int low, middle, high;
    /// Sixteen bytes in all: the sides of the triangles are counted in 32 bits already.
    unsigned int position;

    // Compares the fields in the order of their declaration. The position must stay last, so that
    // triangles with the same vertices sort next to each other, in walk order.
    auto operator<=>(const SortedTriangle&) const = default;
};

/// For each triangle that shares its vertices with others, the positions of them all.
KEPHashMap<std::size_t, std::shared_ptr<std::vector<std::size_t>>> FindDuplicates(const Triangles& triangles)
{
    const auto sorted = KEPPolySortByLowVertex<SortedTriangle>([&](auto emit) {
        for (unsigned int position = 0; const auto& [a, b, c] : triangles) {
            // Clamping c between the other two gives the middle vertex: for 7, 2, 5 it is clamp(5,
            // 2, 7) = 5, and for 2, 5, 9 it is clamp(9, 2, 5) = 5. Triangles thus match whatever
            // their winding or first corner.
            const int middle = std::clamp(c, std::min(a, b), std::max(a, b));
            emit(SortedTriangle{std::min({a, b, c}), middle, std::max({a, b, c}), position++});
        }
    });
    const auto sameVertices = [](const SortedTriangle& a, const SortedTriangle& b) {
        return a.low == b.low && a.middle == b.middle && a.high == b.high;
    };

    KEPHashMap<std::size_t, std::shared_ptr<std::vector<std::size_t>>> duplicates;
    KEPPolyForEachRun(std::span(sorted), sameVertices, [&](std::span<const SortedTriangle> run) {
        if (run.size() == 1)
            return;
        // The members of a run share one vector. Each can therefore be entered in the map while
        // the group is still growing, and will see the positions added after it.
        const auto group = std::make_shared<std::vector<std::size_t>>();
        for (const SortedTriangle& triangle : run) {
            group->push_back(triangle.position);
            duplicates.Insert(triangle.position, group);
        }
    });
    return duplicates;
}

KEPRef<KEPPolyBars> MakeBarsIf(bool wanted)
{
    return wanted ? KEPMake<KEPPolyBars>() : nullptr;
}

} // namespace

/// The bar and triangle checks of one run. Triangles are known by their position in the mesh's walk.
class KEPPolyMeshChecker::TrianglePass {
public:
    // The positions are dropped when neither check that needs them is on, and Run() then leaves
    // out CheckShape() for the whole mesh.
    TrianglePass(KEPPolyMeshChecker& checker, const KEPIPolyMesh& mesh, const KEPPolyGriddedPositionsConst* positions)
        : _checks(checker._checks),
          _found(checker._found),
          _observers(checker._observers),
          _mesh(mesh),
          _positions(_checks.degenerateBars || _checks.degenerateTriangles ? positions : nullptr)
    {}

    KEPStatus Run()
    {
        KEP_TRY(ReadTriangles());
        if (_checks.holeBars || _checks.nonManifoldBars)
            _sides = ClassifySides(_triangles);
        // With the check off, the empty list gives an empty map, and no lookup below finds a
        // group.
        const auto duplicates = FindDuplicates(_checks.duplicateTriangles ? _triangles : NoTriangles);

        for (std::size_t position = 0; position < _ids.size(); ++position) {
            CheckBars(position);
            if (_positions)
                KEP_TRY(CheckShape(position));
            if (const auto* group = duplicates.Find(position))
                ReportDuplicates(position, **group);
        }
        return S_OK;
    }

private:
    // An lvalue, so that the choice in Run() yields a reference and copies no triangles.
    static inline const Triangles NoTriangles;

    // Fills _ids and _triangles in step: the same index in both means the same triangle, and the
    // walk need not number its triangles without gaps.
    KEPStatus ReadTriangles()
    {
        const auto iterator = KEPPolyTrianglesOf(_mesh);
        if (!iterator)
            return E_FAIL;
        _ids.reserve(_mesh.GetNbTriangles());
        _triangles.reserve(_mesh.GetNbTriangles());
        for (const int triangle : KEPEach(iterator)) {
            _ids.push_back(triangle);
            if (KEPFailed(_mesh.GetTriangle(triangle, _triangles.emplace_back().data())))
                return E_FAIL;
        }
        return S_OK;
    }

    void CheckBars(std::size_t position)
    {
        bool isBad = false;
        for (int bar = 0; bar < 3; ++bar) {
            // The last bar wraps around, from corner 2 back to corner 0.
            const int start = _triangles[position][bar], end = _triangles[position][(bar + 1) % 3];
            const Side side = _sides.empty() ? Side::eOrdinary : _sides[3 * position + bar];
            int id = 0;
            if (side == Side::eHole && _found.holeBars)
                _found.holeBars->AddBar(start, end, id);
            if (side == Side::eNonManifold && _found.nonManifoldBars) {
                _found.nonManifoldBars->AddBar(start, end, id);
                _observers.Tell(&Observer::ReactToNonManifoldBar, _mesh, start, end);
            }
            // The exchange limits a triangle to one finding: corners 5, 5, 5 give three bars with
            // equal ends, but the triangle is listed once.
            if (start == end && _checks.badTriangles && !std::exchange(isBad, true)) {
                _found.badTriangles.Append(_ids[position]);
                _observers.Tell(&Observer::ReactToBadTriangle, _mesh, _ids[position]);
            }
        }
    }

    KEPStatus CheckShape(std::size_t position)
    {
        const KEPPolyTriangleCorners& corners = _triangles[position];
        KEPMathPoint points[3];
        for (int corner = 0; corner < 3; ++corner) {
            if (KEPFailed(_positions->Get(corners[corner], points[corner].x, points[corner].y, points[corner].z)))
                return E_FAIL;
        }
        for (int bar = 0; bar < 3; ++bar) {
            // Bars are compared by position, not by vertex. Vertices 4 and 9 at the same place
            // make a degenerate bar, although the triangle repeats no vertex and is not a bad one.
            if (_found.degenerateBars && points[bar] == points[(bar + 1) % 3])
                _found.degenerateBars->Insert(corners[bar], corners[(bar + 1) % 3]);
        }
        if (_checks.degenerateTriangles && KEPPolyExactArithmetic::AreColinear(points[0], points[1], points[2])) {
            _found.degenerateTriangles.Append(_ids[position]);
            _observers.Tell(&Observer::ReactToDegenerateTriangle, _mesh, _ids[position]);
        }
        return S_OK;
    }

    // Runs once for each member of a group, so three triangles with the same vertices give six
    // entries and six calls, two for each triangle.
    void ReportDuplicates(std::size_t position, const std::vector<std::size_t>& group)
    {
        for (const std::size_t other : group) {
            if (other == position)
                continue;
            _found.duplicateTriangles.Append(_ids[position]);
            _observers.Tell(&Observer::ReactToDuplicateTriangle, _mesh, _ids[position], _ids[other]);
        }
    }

    // Declared before _positions, whose initializer reads it.
    const Checks _checks;
    Findings& _found;
    const KEPPolyObserverChain<Observer>& _observers;
    const KEPIPolyMesh& _mesh;
    const KEPPolyGriddedPositionsConst* _positions;
    std::vector<int> _ids;
    Triangles _triangles;
    std::vector<Side> _sides;
};

KEPStatus KEPPolyMeshChecker::Run(const KEPIPolyMesh& mesh)
{
    const auto layer = KEPPolyPositionsOf(mesh);
    if (!_arithmetic || !layer)
        return S_FALSE;
    // The temporary positions live until the inner run has returned, which is as long as the pass
    // points to them.
    return Run(mesh, KEPPolySurfaceVertexPositionConstGridded(*_arithmetic, *layer));
}

KEPStatus KEPPolyMeshChecker::Run(const KEPIPolyMesh& mesh, const KEPPolyGriddedPositionsConst& positions)
{
    // The arithmetics are compared by address, so two that are set up alike still count as
    // different. A checker without one accepts any positions and passes none on.
    if (_arithmetic && _arithmetic != &positions.GetExactArithmetic())
        return E_FAIL;
    return Inspect(mesh, _arithmetic ? &positions : nullptr);
}

KEPStatus KEPPolyMeshChecker::Run()
{
    if (!_mesh)
        return S_FALSE;
    KEPRef<KEPIPolySurfaceVertexPositionConstLayer> layer;
    // The layer only serves to learn whether the mesh has positions. If there is none, the status
    // of the request is the answer.
    if (const KEPStatus status = _mesh->GetVertexPositionLayer(layer.Out()); !layer)
        return status;
    // Run(mesh) gives up without an arithmetic, so that case goes straight to Inspect(), where the
    // checks that need no positions still run.
    return _arithmetic ? Run(*_mesh) : Inspect(*_mesh, nullptr);
}

KEPStatus KEPPolyMeshChecker::Inspect(const KEPIPolyMesh& mesh, const KEPPolyGriddedPositionsConst* positions)
{
    // Earlier findings are cleared only here, so a run that is turned down before this point
    // leaves them in place.
    _found = {};
    _found.holeBars = MakeBarsIf(_checks.holeBars);
    _found.nonManifoldBars = MakeBarsIf(_checks.nonManifoldBars);
    _found.degenerateBars = MakeBarsIf(_checks.degenerateBars);

    if (_checks.unreferencedVertices || _checks.holeVertices || _checks.nonManifoldVertices)
        KEP_TRY(InspectVertices(mesh));
    const bool checksBars = _checks.holeBars || _checks.nonManifoldBars || _checks.degenerateBars;
    const bool checksTriangles = _checks.badTriangles || _checks.degenerateTriangles || _checks.duplicateTriangles;
    return checksBars || checksTriangles ? TrianglePass(*this, mesh, positions).Run() : S_OK;
}

KEPStatus KEPPolyMeshChecker::InspectVertices(const KEPIPolyMesh& mesh)
{
    const auto neighborhood = KEPPolyFetchNeighborhood(mesh);
    const auto vertices = KEPPolyVerticesOf(mesh);
    if (!neighborhood || !vertices)
        return E_FAIL;

    KEPRawCollint triangles;
    for (const int vertex : KEPEach(vertices)) {
        if (_checks.unreferencedVertices) {
            // The list is reused from vertex to vertex and must be emptied, or IsEmpty() would not
            // speak for this vertex alone.
            triangles.RemoveAll();
            neighborhood->GetFacetNeighborsOfVertex(vertex, triangles);
            if (triangles.IsEmpty()) {
                _found.unreferencedVertices.Append(vertex);
                _observers.Tell(&Observer::ReactToUnreferencedVertex, mesh, vertex);
            }
        }
        // The three checks are independent, so one vertex can appear in several lists.
        if (_checks.holeVertices && neighborhood->IsBoundaryVertex(vertex))
            _found.holeVertices.Append(vertex);
        if (_checks.nonManifoldVertices && !neighborhood->IsVertexManifold(vertex))
            _found.nonManifoldVertices.Append(vertex);
    }
    return S_OK;
}
