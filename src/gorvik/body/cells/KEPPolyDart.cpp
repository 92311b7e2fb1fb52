#include "gorvik/body/cells/KEPPolyDart.h"

#include "gorvik/body/cells/KEPPolyEdge.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/body/cells/KEPPolyVertex.h"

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

    a._alpha[involution] = &b;
    b._alpha[involution] = &a;
    if (keepsVertex)
        a._vertex = b._vertex = a._vertex ? a._vertex : b._vertex;
    if (keepsEdge)
        a._edge = b._edge = a._edge ? a._edge : b._edge;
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
    return S_OK;
}

KEPStatus KEPPolyDart::UnsewAll()
{
    for (const int involution : {0, 1, 2})
        KEP_TRY(Unsew(involution, *this, *_alpha[involution]));
    return S_OK;
}

KEPStatus KEPPolyDart::SetAlpha(int involution, KEPPolyDart* mate)
{
    if (!mate || !IsFree(involution))
        return E_FAIL;
    _alpha[involution] = mate;
    return S_OK;
}

KEPStatus KEPPolyDart::SetVertex(KEPPolyVertex& vertex)
{
    return SetOnce(_vertex, vertex);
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
    if (_nextOnFace)
        _nextOnFace->_previousOnFace = _previousOnFace;
    _previousOnFace = _nextOnFace = nullptr;
    return std::exchange(_face, nullptr);
}

KEPStatus KEPPolyDart::SetPoint(KEPIPolyPoint* point)
{
    return SetOnce(_point, point);
}

KEPStatus KEPPolyDart::SetCurve(KEPIPolyCurve& curve)
{
    return SetOnce(_curve, &curve);
}

KEPStatus KEPPolyDart::DetachPoint()
{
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
        return std::tuple(TagOf(dart._vertex), TagOf(dart._edge), TagOf(dart._face), dart._place);
    };
    return key(a) < key(b);
}
