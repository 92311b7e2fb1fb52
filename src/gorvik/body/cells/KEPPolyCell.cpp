#include "gorvik/body/cells/KEPPolyCell.h"

#include "gorvik/body/cells/KEPPolyEdge.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/body/cells/KEPPolyVertex.h"

#include <memory>

KEPPolyVertex* KEPPolyCell::CastToVertex()
{
    return IsVertex() ? static_cast<KEPPolyVertex*>(this) : nullptr;
}

KEPPolyEdge* KEPPolyCell::CastToEdge()
{
    return IsEdge() ? static_cast<KEPPolyEdge*>(this) : nullptr;
}

KEPPolyFace* KEPPolyCell::CastToFace()
{
    return IsFace() ? static_cast<KEPPolyFace*>(this) : nullptr;
}

unsigned int KEPPolyCell::GetNbOrbits() const
{
    if (IsFace() && !HasBodyLink())
        CastToFace()->UpdateLoops();
    return HasMultipleOrbits() ? GetNbDartLinks() : HasDarts();
}

unsigned int KEPPolyCell::GetNbDartLinks() const
{
    unsigned int count = 0;
    for (const KEPPolyDartLink* link = GetDartLink(); link; link = link->next)
        ++count;
    return count;
}

void KEPPolyCell::Clear()
{
    for (KEPPolyDartLink* link = GetDartLink(); link;)
        delete std::exchange(link, link->next);
    _bits &= ~(eMultipleOrbits | eBodyLink | eDirty);
    _slot.dart = nullptr;
}

void KEPPolyCell::SetPolyBody(KEPPolyBody* body)
{
    if (!body || HasDarts() || HasBodyLink())
        return;
    _slot.body = body;
    _bits |= eBodyLink | eDirty;
}

KEPStatus KEPPolyCell::AddDart(KEPPolyDart& dart)
{
    if (!HasDarts()) {
        _bits &= ~eBodyLink;
        _slot.dart = &dart;
        return S_OK;
    }
    if (!HasMultipleOrbits()) {
        _slot.link = new KEPPolyDartLink{_slot.dart, nullptr};
        SetMultipleOrbits();
    }
    _slot.link = new KEPPolyDartLink{&dart, _slot.link};
    return S_OK;
}

KEPStatus KEPPolyCell::AppendDart(KEPPolyDart& dart)
{
    if (!HasDarts())
        return AddDart(dart);
    // Both links are made before the list changes, so that a failed allocation leaves the cell as it was.
    auto tail = std::make_unique<KEPPolyDartLink>(&dart, nullptr);
    if (!HasMultipleOrbits()) {
        _slot.link = new KEPPolyDartLink{_slot.dart, nullptr};
        SetMultipleOrbits();
    }
    KEPPolyDartLink* last = _slot.link;
    while (last->next)
        last = last->next;
    last->next = tail.release();
    return S_OK;
}

KEPStatus KEPPolyCell::RemoveDart(KEPPolyDart& dart)
{
    if (!HasMultipleOrbits()) {
        if (GetVeryFirstDart() != &dart)
            return E_FAIL;
        _slot.dart = nullptr;
        return S_OK;
    }

    KEPPolyDartLink** place = &_slot.link;
    while (*place && (*place)->dart != &dart)
        place = &(*place)->next;
    if (!*place)
        return E_FAIL;
    delete std::exchange(*place, (*place)->next);

    if (KEPPolyDartLink* head = _slot.link; !head->next) {
        _slot.dart = head->dart;
        UnsetMultipleOrbits();
        delete head;
    }
    return S_OK;
}
