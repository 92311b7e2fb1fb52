/*
 * Decides whether a triangulated body is closed by counting, for every bar, the passages one way
 * minus those the other way. Both tests take from each face just the bars whose passages do not
 * cancel within it, then cancel these from face to face in a map of signed surpluses. They differ
 * in the key of that map: the topological test uses an edge with two vertices of its curves, the
 * geometric one two identities in a set of points shared by all faces. What remains in the map at
 * the end is open. An observer hears BeginTest and TellStarted before the run, and the count, the
 * result and EndTest after it.
 */
#include "gorvik/operations/checks/KEPPolyBodyClosedness.h"

#include "gorvik/body/walks/KEPPolyBarQueries.h"
#include "gorvik/geometry/tools/internal/KEPPolyBarTable.h"
#include "gorvik/operations/checks/internal/KEPPolyCheckTools.h"

namespace {

/// A bar that a mesh runs along more often one way than the other. The surplus counts from the low end to the high.
struct OpenBar {
    int low;
    int high;
    int surplus;
};

std::vector<OpenBar> FindOpenBars(const std::vector<KEPPolyTriangleCorners>& triangles)
{
    std::vector<OpenBar> bars;
    // Two triangles that share a bar in opposite directions give 1 - 1 = 0, and the bar is
    // dropped. A border bar gives 1 or -1, and two triangles that run the same way give 2 or -2.
    KEPPolyForEachBar(triangles, [&](std::span<const KEPPolyBarUse> uses) {
        int surplus = 0;
        for (const KEPPolyBarUse& use : uses)
            surplus += use.RunsUpward(triangles) ? 1 : -1;
        // A surplus other than 0 needs at least one use, so uses[0] exists below.
        if (surplus != 0)
            bars.push_back({uses[0].Low(triangles), uses[0].high, surplus});
    });
    return bars;
}

/// Adds passages from start to end to a map that keeps only the pairs whose passages do not cancel.
template <class Map, class End, class MakeKey>
void CountPassages(Map& surpluses, End start, End end, int count, MakeKey makeKey)
{
    // Two distinct vertices can be identified as one point, which leaves a bar without direction
    // that could never cancel.
    if (start == end)
        return;
    // The ends may be pointers to unrelated objects, for which std::less guarantees a total order
    // and the bare operator does not.
    const bool isUpward = std::less<>()(start, end);
    const auto key = isUpward ? makeKey(start, end) : makeKey(end, start);
    // The key is always (smaller, larger), and the sign carries the direction. One passage from 7
    // to 3 is stored as (3, 7) with -1; a later one from 3 to 7 adds 1, reaches 0 and removes the
    // entry. The size of the map is therefore the number of open bars.
    if ((surpluses[key] += isUpward ? count : -count) == 0)
        surpluses.Remove(key);
}

KEPStatus RefuseSurface(const KEPIPolySurface& surface)
{
    return surface.CastToTriQuadMesh() ? E_NOTIMPL : S_FALSE;
}

/// One run of the topological test.
class OpenBarCounter {
public:
    explicit OpenBarCounter(bool countsAll) : _countsAll(countsAll) {}

    KEPStatus Run(const KEPPolyBody& body)
    {
        KEPStatus status = S_OK;
        for (const KEPPolyFace* face : body.GetFaces()) {
            status = AddFace(*face);
            if (status != S_OK)
                break;
        }
        // No surplus here is 0, since CountPassages removes those. An odd one, such as 1, is
        // typical of an edge with a single face; an even one, such as 2 or -2, comes from faces
        // that run along the edge the same way.
        for (const auto& [bar, surplus] : _edgeBars) {
            if (surplus % 2 == 0)
                KEPPolyLogFinding(body, bar.first, KEPPolyBodyDiagnosis::eBadEdge_FaceOrientations);
        }
        // Edge bars can be judged only now: each face may have returned S_OK and still have left
        // some without a counterpart.
        return KEPCombine(status, GetNbOpenBars() > 0 ? S_FALSE : S_OK);
    }

    // Bars without an edge are final as soon as they are met, because nothing links them to
    // another face. Those on edges count only once all faces have had their chance to cancel them.
    int GetNbOpenBars() const { return _nbBarsWithoutEdge + _edgeBars.Size(); }

private:
    /// An edge, and two vertices of its curves.
    using EdgeBar = std::pair<KEPPolyEdge*, std::pair<int, int>>;

    /// S_FALSE when the body is open and the test need not, or cannot, go on.
    KEPStatus AddFace(const KEPPolyFace& face)
    {
        const KEPIPolyMesh* mesh = face.GetSurface().CastToTriMesh();
        if (!mesh)
            return RefuseSurface(face.GetSurface());
        _triangles.clear();
        KEP_TRY(KEPPolyReadTriangles(KEPPolyTriangleVerticesOf(*mesh).Get(), mesh->GetNbTriangles(), _triangles));

        const auto* cells = face.GetVertexCellConstLayer();
        for (const auto& [low, high, surplus] : FindOpenBars(_triangles)) {
            int start = 0, end = 0;
            // Vertex numbers of the mesh mean nothing to the neighbouring face, so the bar is
            // restated in vertices of the edge's curves, which both faces can share. Without a
            // cell layer, each open bar counts as having no edge.
            if (KEPPolyEdge* edge = cells ? Poly::IsBarOnAnEdge(*mesh, *cells, low, high, start, end) : nullptr) {
                CountPassages(_edgeBars, start, end, surplus, [&](int a, int b) { return EdgeBar(edge, {a, b}); });
                continue;
            }
            ++_nbBarsWithoutEdge;
            // One such bar already proves the body open, so the run goes on only for the sake of
            // the count.
            if (!_countsAll)
                return S_FALSE;
        }
        return S_OK;
    }

    bool _countsAll;
    int _nbBarsWithoutEdge = 0;
    KEPHashMap<EdgeBar, int> _edgeBars;
    std::vector<KEPPolyTriangleCorners> _triangles;
};

// ProcessMesh calls this before it matches anything, which lets it ignore the status of Get
// afterwards.
bool HasEveryPosition(const std::vector<KEPPolyTriangleCorners>& triangles,
                      const KEPIPolyVertexPositionConstLayer& positions)
{
    KEPMathPoint position;
    return std::ranges::all_of(triangles, [&](const KEPPolyTriangleCorners& corners) {
        return std::ranges::all_of(corners, [&](int vertex) { return KEPSucceeded(positions.Get(vertex, position)); });
    });
}

template <class Test>
void JoinFacility(KEPechParticipant& record, Test& test)
{
    // The test is still being constructed and its observer starts as null, so an observer found
    // after this call was set during Join.
    record.Join(&test);
    if (test.GetObserver())
        test.GetObserver()->TellCreated();
}

template <class Observer>
void LeaveFacility(KEPechParticipant& record, Observer* observer)
{
    // The observer must be told before Leave, whose answer decides whether it is deleted here.
    if (observer)
        observer->TellDestroyed();
    if (record.Leave())
        delete observer;
}

template <class Observer>
KEPStatus Conclude(Observer* observer, KEPStatus result, int* countToTell)
{
    if (observer) {
        if (countToTell)
            observer->TellNbOpenBars(countToTell);
        observer->TellResult(result);
        observer->EndTest();
    }
    return result;
}

} // namespace

KEPPolyBodyIsClosed::KEPPolyBodyIsClosed()
{
    JoinFacility(_record, *this);
}

KEPPolyBodyIsClosed::~KEPPolyBodyIsClosed()
{
    LeaveFacility(_record, _observer);
}

KEPStatus KEPPolyBodyIsClosed::IsBodyClosed(const KEPPolyBody& body, int* nbOpenBars) const
{
    if (_observer) {
        _observer->BeginTest(body, nbOpenBars);
        _observer->TellStarted();
    }
    OpenBarCounter counter(nbOpenBars != nullptr);
    const KEPStatus result = counter.Run(body);
    // The count must be stored before Conclude, which hands the observer this same pointer.
    if (nbOpenBars)
        *nbOpenBars = counter.GetNbOpenBars();
    return Conclude(_observer, result, nbOpenBars);
}

KEPPolyBodyIsGeometricallyClosed::KEPPolyBodyIsGeometricallyClosed(const KEPCompareFloatPoints* comparator)
    : _comparator(comparator)
{
    JoinFacility(_record, *this);
}

KEPPolyBodyIsGeometricallyClosed::~KEPPolyBodyIsGeometricallyClosed()
{
    LeaveFacility(_record, _observer);
}

KEPStatus KEPPolyBodyIsGeometricallyClosed::IsBodyClosed(const KEPPolyBody& body, int* nbOpenBars) const
{
    if (_observer) {
        _observer->BeginTest(body, nbOpenBars);
        _observer->TellComparator(_comparator != nullptr);
        _observer->TellStarted();
    }
    // Keeps the count even when the caller wants none. It stays 0 if CountOpenBars returns before
    // its end, and the observer is then not told of it.
    int count = 0;
    const KEPStatus result = CountOpenBars(body, count);
    if (nbOpenBars)
        *nbOpenBars = count;
    return Conclude(_observer, result, KEPFailed(result) ? nullptr : nbOpenBars);
}

KEPStatus KEPPolyBodyIsGeometricallyClosed::ReleaseFaces() const
{
    _heldIterators.clear();
    return S_OK;
}

KEPStatus KEPPolyBodyIsGeometricallyClosed::CountOpenBars(const KEPPolyBody& body, int& nbOpenBars) const
{
    ReleaseFaces();
    // One set serves all faces of the run: equal positions on two faces get the same identity,
    // which is what lets their bars cancel. The keys of the pairs point into it.
    KEPSetOfFloatPoints points(0, _comparator);
    KEPMapOfPtrPtrToInt pairs;
    KEPStatus result = S_OK;
    for (const KEPPolyFace* face : body.GetFaces()) {
        result = KEPCombine(result, ProcessSurface(face->GetSurface(), points, pairs));
        KEP_TRY(result);
    }
    nbOpenBars = pairs.Size();
    return pairs.IsEmpty() ? result : S_FALSE;
}

KEPStatus KEPPolyBodyIsGeometricallyClosed::ProcessSurface(const KEPIPolySurface& surface, KEPSetOfFloatPoints& points,
                                                           KEPMapOfPtrPtrToInt& pairs) const
{
    const KEPIPolyMesh* mesh = surface.CastToTriMesh();
    return mesh ? ProcessMesh(*mesh, points, pairs) : RefuseSurface(surface);
}

KEPStatus KEPPolyBodyIsGeometricallyClosed::ProcessMesh(const KEPIPolyMesh& mesh, KEPSetOfFloatPoints& points,
                                                        KEPMapOfPtrPtrToInt& pairs) const
{
    // The reference points into the vector and holds only until the next emplace_back, so it is
    // used for this mesh alone.
    const auto& iterator = _heldIterators.emplace_back(KEPPolyTriangleVerticesOf(mesh));
    std::vector<KEPPolyTriangleCorners> triangles;
    KEP_TRY(KEPPolyReadTriangles(iterator.Get(), mesh.GetNbTriangles(), triangles));
    const auto positions = KEPPolyPositionsOf(mesh);
    if (!positions || !HasEveryPosition(triangles, *positions))
        return E_FAIL;

    const auto identify = [&](int vertex) -> const void* {
        KEPMathPoint position;
        positions->Get(vertex, position);
        return points.Insert(KEPMathPointf(position));
    };
    // Passages that cancel by their vertices cancel by their positions too, so only the others need be matched.
    for (const auto& [low, high, surplus] : FindOpenBars(triangles)) {
        const void* start = identify(low);
        CountPassages(pairs, start, identify(high), surplus, [](auto a, auto b) { return std::pair(a, b); });
    }
    return S_OK;
}
