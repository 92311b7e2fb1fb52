/*
 * Joins and parts darts, and keeps in step what depends on it: the cells that mates share, the
 * chain of darts on a face, the two ends of a fan and the vertex's count of darts on a point. Sew
 * checks before it changes anything, then joins the fans, sets both mates and passes the known
 * cells to the dart that lacks them. Unsew frees the mates, then lets SplitFan find the new ends.
 */
#include "gorvik/body/cells/KEPPolyDart.h"

#include "gorvik/body/cells/KEPPolyEdge.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/body/cells/KEPPolyVertex.h"

#include <cstdint>
#include <tuple>

namespace {

bool Agree(const KEPPolyCell* a, const KEPPolyCell* b)
{
    return !a || !b || a == b;
}

template <class Cell>
KEPStatus SetOnce(Cell*& field, Cell& cell)
{
    if (!Agree(field, &cell))
        return E_FAIL;
    field = &cell;
    return S_OK;
}

template <class Geometry>
KEPStatus SetOnce(KEPRef<Geometry>& field, Geometry* geometry)
{
    if (field)
        return field == geometry ? S_OK : E_FAIL;
    field = KEPShare(geometry);
    return S_OK;
}

unsigned int TagOf(const KEPPolyCell* cell)
{
    return cell ? cell->GetCellTag() : 0;
}

} // namespace

KEPStatus KEPPolyDart::Sew(int involution, KEPPolyDart& a, KEPPolyDart& b)
{
    // Alpha n leads to another cell of dimension n and stays in the two others.
    const bool keepsVertex = involution != 0;
    const bool keepsEdge = involution != 1;
    const bool keepsFace = involution != 2;
    if (!a.IsFree(involution) || !b.IsFree(involution) || (keepsVertex && !Agree(a._vertex, b._vertex)) ||
        (keepsEdge && !Agree(a._edge, b._edge)) || (keepsFace && !Agree(a._face, b._face)))
        return E_FAIL;

    if (involution != 0)
        JoinFans(a, b);
    a._alpha[involution] = &b;
    b._alpha[involution] = &a;
    if (keepsVertex && a._vertex != b._vertex) {
        // Only the dart that gains the vertex is entered; the other one has it already and would
        // be counted twice.
        KEPPolyDart& newcomer = a._vertex ? b : a;
        newcomer._vertex = a._vertex ? a._vertex : b._vertex;
        newcomer.EnterVertex();
    }
    if (keepsEdge)
        a._edge = b._edge = a._edge ? a._edge : b._edge;
    // SetFace also puts a dart on the chain of the face, which a plain assignment would miss. It
    // cannot fail here, as the faces were found to agree.
    if (KEPPolyFace* face = a._face ? a._face : b._face; face && keepsFace) {
        a.SetFace(*face);
        b.SetFace(*face);
    }
    return S_OK;
}

KEPStatus KEPPolyDart::Unsew(int involution, KEPPolyDart& a, KEPPolyDart& b)
{
    if (a._alpha[involution] != &b || b._alpha[involution] != &a)
        return E_FAIL;
    a._alpha[involution] = &a;
    b._alpha[involution] = &b;
    // The cut comes first, because in a closed fan the walkers of SplitFan stop only at the freed
    // mates.
    if (involution != 0 && &a != &b)
        SplitFan(involution, a, b);
    return S_OK;
}

void KEPPolyDart::JoinFans(KEPPolyDart& a, KEPPolyDart& b)
{
    if (&a == &b)
        return;
    for (KEPPolyDart* end : {&a, &b}) {
        if (end->_fanLink && end->GetVertex())
            end->GetVertex()->NoteWideFan(*end->_fanLink);
    }
    if (a._fanEnd == &b)
        return; // The fan closes, and has no ends left.
    // A lone dart is its own far end: sewing lone a to the end b of a fan b..y makes a and y the
    // two ends.
    KEPPolyDart& farA = *a._fanEnd;
    KEPPolyDart& farB = *b._fanEnd;
    farA._fanEnd = &farB;
    farB._fanEnd = &farA;
}

void KEPPolyDart::SplitFan(int involution, KEPPolyDart& a, KEPPolyDart& b)
{
    // The two new ends walk away from each other in step, so that the cost is that of the smaller part. The one that
    // stops first has found an old end of the fan, whose mate is the far end of the other part; or else the fan was
    // closed, and is now open between them.
    struct Walker {
        KEPPolyDart* dart;
        int next;
        bool Stops() const { return dart->IsFree(next); }
        void Step()
        {
            dart = dart->_alpha[next];
            next = 3 - next;
        }
    };
    Walker fromA{&a, 3 - involution}, fromB{&b, 3 - involution};
    for (;;) {
        for (auto [walker, start, other] : {std::tuple(&fromA, &a, &b), std::tuple(&fromB, &b, &a)}) {
            if (!walker->Stops())
                continue;
            KEPPolyDart& found = *walker->dart;
            if (&found == other) {
                a._fanEnd = &b;
                b._fanEnd = &a;
                return;
            }
            // Read before the ends are rewritten. When the fan p, q, r, s is cut between q and r,
            // the walker from q stops at p after one step; p's old mate s becomes the far end of
            // r, and p that of q.
            KEPPolyDart& farOfOther = *found._fanEnd;
            start->_fanEnd = &found;
            found._fanEnd = start;
            other->_fanEnd = &farOfOther;
            farOfOther._fanEnd = other;
            return;
        }
        fromA.Step();
        fromB.Step();
    }
}

KEPPolyDart* KEPPolyDart::GetFanEnd() const
{
    if (!IsFanEnd())
        return nullptr;
    KEPPolyDart* end = _fanEnd;
    // SetAlpha changes mates without touching _fanEnd, so the recorded end counts only if it is
    // still an end and points back.
    return end->IsFanEnd() && end->_fanEnd == this ? end : nullptr;
}

void KEPPolyDart::EnterVertex() const
{
    // A dart counts only with both a vertex and a point, so the setters of both call this and the
    // later one does the counting.
    if (_vertex && _point)
        _vertex->CountPoint(*_point, 1);
}

void KEPPolyDart::LeaveVertex() const
{
    if (_vertex && _point)
        _vertex->CountPoint(*_point, -1);
}

KEPStatus KEPPolyDart::UnsewAll()
{
    // A free dart is its own mate and passes Unsew unchanged. On a failure the involutions before
    // it stay undone.
    for (const int involution : {0, 1, 2})
        KEP_TRY(Unsew(involution, *this, *_alpha[involution]));
    return S_OK;
}

KEPStatus KEPPolyDart::SetAlpha(int involution, KEPPolyDart* mate)
{
    if (!mate || !IsFree(involution))
        return E_FAIL;
    if (_fanLink && _vertex && involution != 0)
        _vertex->NoteWideFan(*_fanLink);
    _alpha[involution] = mate;
    return S_OK;
}

KEPStatus KEPPolyDart::SetVertex(KEPPolyVertex& vertex)
{
    // Read before SetOnce fills the field, so that setting the same vertex again does not count
    // the dart twice.
    const bool isNew = !_vertex;
    KEP_TRY(SetOnce(_vertex, vertex));
    if (isNew)
        EnterVertex();
    return S_OK;
}

KEPPolyVertex* KEPPolyDart::DetachVertex()
{
    LeaveVertex();
    return std::exchange(_vertex, nullptr);
}

KEPStatus KEPPolyDart::SetEdge(KEPPolyEdge& edge)
{
    return SetOnce(_edge, edge);
}

KEPStatus KEPPolyDart::SetFace(KEPPolyFace& face)
{
    if (_face)
        return _face == &face ? S_OK : E_FAIL;
    _face = &face;
    ++face._nbDarts;
    _nextOnFace = std::exchange(face._darts, this);
    if (_nextOnFace)
        _nextOnFace->_previousOnFace = this;
    return S_OK;
}

KEPPolyFace* KEPPolyDart::DetachFace()
{
    if (!_face)
        return nullptr;
    (_previousOnFace ? _previousOnFace->_nextOnFace : _face->_darts) = _nextOnFace;
    --_face->_nbDarts;
    if (_nextOnFace)
        _nextOnFace->_previousOnFace = _previousOnFace;
    _previousOnFace = _nextOnFace = nullptr;
    return std::exchange(_face, nullptr);
}

KEPStatus KEPPolyDart::SetPoint(KEPIPolyPoint* point)
{
    const bool isNew = !_point;
    KEP_TRY(SetOnce(_point, point));
    if (isNew)
        EnterVertex();
    return S_OK;
}

KEPStatus KEPPolyDart::SetCurve(KEPIPolyCurve& curve)
{
    return SetOnce(_curve, &curve);
}

KEPStatus KEPPolyDart::DetachPoint()
{
    // The count is taken back while the point is still known; after the reset LeaveVertex would do
    // nothing.
    LeaveVertex();
    _point.Reset();
    return S_OK;
}

KEPStatus KEPPolyDart::DetachCurve()
{
    _curve.Reset();
    return S_OK;
}

bool KEPPolyDartLess(const KEPPolyDart& a, const KEPPolyDart& b)
{
    const auto key = [](const KEPPolyDart& dart) {
        // Compared from left to right: with equal vertices, a dart without an edge (0) comes
        // before one whose edge has tag 5. The address separates darts with equal places, so that
        // two different darts never tie.
        return std::tuple(TagOf(dart._vertex), TagOf(dart._edge), TagOf(dart._face), dart._place,
                          reinterpret_cast<std::uintptr_t>(&dart));
    };
    return key(a) < key(b);
}
