/*
 * Builds and serves the map from the vertices of a face's surface to the body vertices and edges
 * that own them. Claims walks the edges of the face, then its lone vertices if asked, and gives up
 * the finished map to a new layer. Claims that meet on one surface vertex are compared on the way,
 * which can report a conflict but never stops the filling. Afterwards both layers look cells up in
 * the same way, and only the writable one can change them.
 */
#include "gorvik/body/cells/KEPPolySurfaceVertexCellLayers.h"

#include "gorvik/body/attributes/KEPPolyBodyCheckerObserver.h"
#include "gorvik/body/attributes/KEPPolyBodyDiagnosis.h"
#include "gorvik/body/cells/KEPPolyEdge.h"
#include "gorvik/body/cells/KEPPolyVertex.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

namespace {

using Cell = KEPPolySurfaceVertexCellConstLayer::Cell;
using Cells = KEPHashMap<int, Cell>;

/// Gathers what the cells of a face claim of its surface.
class Claims {
public:
    Claims(const KEPPolyFace& face, KEPPolyBodyDiagnosis* diagnosis, KEPPolyBodyCheckerObserver* observer)
        : _face(face), _diagnosis(diagnosis), _observer(observer)
    {
        // Edges claim before lone vertices do, and the first claim stays, so an edge or its end
        // wins over a lone vertex at the same place. A side without a line claims nothing.
        for (const KEPPolyDart* side : KEPEach(KEPPolyFaceEdgeIterator(face))) {
            if (const KEPIPolySurfaceVertexLine* line = side->GetLine())
                AddLine(*side->GetEdge(), *line);
        }
    }

    Claims& WithLoneVertices()
    {
        // A lone vertex is a loop of one dart without an edge, so one dart for each loop is enough
        // to find it; loops with an edge are passed over here.
        for (const KEPPolyDart* dart : KEPEach(KEPPolyFaceOrbitIterator(_face))) {
            if (const KEPIPolySurfaceVertex* point = dart->GetEdge() ? nullptr : dart->GetSurfaceVertex())
                Add(point->GetSurfaceVertexIndex(), {dart->GetVertex(), 0});
        }
        return *this;
    }

    // Moves the map out, so it must be the last call on the object.
    Cells Take() { return std::move(_cells); }

private:
    void AddLine(KEPPolyEdge& edge, const KEPIPolySurfaceVertexLine& line)
    {
        const KEPRef<KEPIPolyCurveVertexIterator> vertices = KEPPolyVerticesOf(line);
        if (!vertices)
            return;
        vertices->Begin();
        for (bool isFirst = true; !vertices->End(); isFirst = false) {
            const int vertex = vertices->Get();
            // The step comes before the test for the end, so that End() below tells whether the
            // vertex just read was the last. For a line with vertices 1, 2, 3, 4, vertex 1 goes to
            // the start vertex and 4 to the end vertex, both with index 0, while 2 and 3 go to the
            // edge with their own numbers. An end without a body vertex also falls to the edge.
            ++*vertices;
            KEPPolyVertex* end = isFirst ? edge.GetStartVertex() : (vertices->End() ? edge.GetEndVertex() : nullptr);
            Add(line.GetSurfaceVertex(vertex), end ? Cell{end, 0} : Cell{&edge, vertex});
        }
    }

    void Add(int surfaceVertex, Cell claim)
    {
        // Two edges that meet at a body vertex both claim it with index 0; those claims are equal
        // and pass without a report.
        if (const auto [held, isNew] = _cells.FindOrInsert(surfaceVertex, claim); !isNew)
            KEPPolySurfaceVertexCellConstLayer::CompareCells(held.cell, held.index, claim.cell, claim.index, _diagnosis,
                                                             _observer);
    }

    const KEPPolyFace& _face;
    KEPPolyBodyDiagnosis* _diagnosis;
    KEPPolyBodyCheckerObserver* _observer;
    Cells _cells;
};

KEPStatus Find(const Cells& cells, int vertex, KEPPolyCell*& cell, int& index)
{
    const Cell* found = cells.Find(vertex);
    cell = found ? found->cell : nullptr;
    index = found ? found->index : 0;
    return found ? S_OK : S_FALSE;
}

unsigned int Weigh(const Cells& cells, unsigned int overhead)
{
    return static_cast<unsigned int>(cells.SizeOf() + sizeof(Cell) * cells.Size()) + overhead;
}

// The cells are compared as const, but the diagnosis takes them as non-const.
void Log(KEPPolyBodyDiagnosis& diagnosis, const KEPPolyCell* cell, int code)
{
    diagnosis.LogError(const_cast<KEPPolyCell*>(cell), code);
}

} // namespace

KEPPolySurfaceVertexCellConstLayer* KEPPolySurfaceVertexCellConstLayer::New(const KEPPolyFace& face,
                                                                            KEPPolyBodyDiagnosis* diagnosis,
                                                                            KEPPolyBodyCheckerObserver* observer)
{
    return new KEPPolySurfaceVertexCellConstLayer(Claims(face, diagnosis, observer).Take());
}

KEPPolySurfaceVertexCellConstLayer* KEPPolySurfaceVertexCellConstLayer::NewForFace(const KEPPolyFace& face)
{
    // Without a diagnosis, conflicts are settled silently in favour of the first claim.
    return new KEPPolySurfaceVertexCellConstLayer(Claims(face, nullptr, nullptr).WithLoneVertices().Take());
}

KEPStatus KEPPolySurfaceVertexCellConstLayer::CompareCells(const KEPPolyCell* first, int firstIndex,
                                                           const KEPPolyCell* second, int secondIndex,
                                                           KEPPolyBodyDiagnosis* diagnosis,
                                                           KEPPolyBodyCheckerObserver* observer)
{
    if (first == second && firstIndex == secondIndex)
        return S_OK;
    // Observers hear of a conflict only when there is also a diagnosis, because this return comes
    // before them.
    if (!diagnosis || !first || !second)
        return S_FALSE;

    // One cell with two indices is an edge whose line comes back to a surface vertex, for example
    // with its vertices 2 and 5. A body vertex claims with index 0 each time, so its claims from a
    // face are equal.
    if (first == second) {
        Log(*diagnosis, second, KEPPolyBodyDiagnosis::eBadEdge_SelfIntersecting);
        for (; observer && secondIndex >= 1; observer = observer->Next())
            observer->ReactToSelfIntersectingEdge(second, secondIndex);
    } else if (first->IsVertex() && second->IsVertex()) {
        for (const KEPPolyCell* vertex : {first, second})
            Log(*diagnosis, vertex, KEPPolyBodyDiagnosis::eBadVertex_OnVertex);
    } else if ((first->IsEdge() && second->IsVertex()) || (first->IsVertex() && second->IsEdge())) {
        for (const KEPPolyCell* cell : {first, second})
            Log(*diagnosis, cell,
                cell->IsEdge() ? KEPPolyBodyDiagnosis::eBadEdge_OnVertex : KEPPolyBodyDiagnosis::eBadVertex_OnEdge);
        // The edge and its index go first, whichever claim came first: a held vertex V against
        // edge E at 3 is reported as E, 3, V.
        for (; observer; observer = observer->Next()) {
            if (first->IsEdge())
                observer->ReactToVertexOnEdge(first, firstIndex, second);
            else
                observer->ReactToVertexOnEdge(second, secondIndex, first);
        }
    }
    return S_FALSE;
}

KEPStatus KEPPolySurfaceVertexCellConstLayer::Get(int vertex, KEPPolyCell*& cell, int& index) const
{
    return Find(_cells, vertex, cell, index);
}

unsigned int KEPPolySurfaceVertexCellConstLayer::SizeOf() const
{
    constexpr unsigned int Overhead = 24;
    return Weigh(_cells, Overhead);
}

KEPPolySurfaceVertexCellLayer* KEPPolySurfaceVertexCellLayer::New(const KEPPolyFace& face,
                                                                  KEPPolyBodyDiagnosis* diagnosis,
                                                                  KEPPolyBodyCheckerObserver* observer)
{
    return new KEPPolySurfaceVertexCellLayer(Claims(face, diagnosis, observer).WithLoneVertices().Take());
}

KEPStatus KEPPolySurfaceVertexCellLayer::Get(int vertex, KEPPolyCell*& cell, int& index) const
{
    return Find(_cells, vertex, cell, index);
}

KEPStatus KEPPolySurfaceVertexCellLayer::Set(int vertex, KEPPolyCell* cell, int index)
{
    // Replaces any earlier claim without comparing them, unlike the filling. Setting null keeps
    // the entry, so a later Get gives a null cell with S_OK; test the cell, not only the status.
    _cells[vertex] = {cell, index};
    return S_OK;
}

unsigned int KEPPolySurfaceVertexCellLayer::SizeOf() const
{
    constexpr unsigned int Overhead = 32;
    return Weigh(_cells, Overhead);
}
