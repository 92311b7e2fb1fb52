/*
 * Keeps the representatives of a cell's orbits in one slot, which holds a lone dart, a list of
 * links or a body; the bits say which. AddDart and AppendDart turn the lone dart into a list at
 * the second orbit, and RemoveDart turns it back when one is left. NewLink, Represent and
 * DeleteLink keep a vertex's count of links and the darts' _fanLink in step.
 */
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
    RenewLoops();
    unsigned int count = 0;
    for (const KEPPolyDartLink* link = Links(); link; link = link->next)
        ++count;
    // Without a list the count is 0, and HoldsDarts gives 1 for a lone dart, 0 for an empty cell
    // or one with a body.
    return HasMultipleOrbits() ? count : HoldsDarts();
}

void KEPPolyCell::RenewFaceLoops() const
{
    if (const KEPPolyFace* face = CastToFace())
        face->UpdateLoops();
}

unsigned int KEPPolyCell::GetNbDartLinks() const
{
    unsigned int count = 0;
    for (const KEPPolyDartLink* link = GetDartLink(); link; link = link->next)
        ++count;
    return count;
}

KEPPolyCell::~KEPPolyCell()
{
    for (KEPPolyDartLink* link = Links(); link;)
        delete std::exchange(link, link->next);
}

void KEPPolyCell::Clear()
{
    // The vertex and its darts may live on, so DeleteLink takes each link out of their records,
    // which the destructor does not do.
    for (KEPPolyDartLink* link = Links(); link;)
        DeleteLink(std::exchange(link, link->next));
    _bits &= ~(eMultipleOrbits | eBodyLink | eDirty);
    _slot.dart = nullptr;
}

void KEPPolyCell::SetPolyBody(KEPPolyBody* body)
{
    if (!body || HoldsDarts() || HasBodyLink())
        return;
    _slot.body = body;
    _bits |= eBodyLink | eDirty;
}

KEPPolyDartLink* KEPPolyCell::NewLink(KEPPolyDart& dart, KEPPolyDartLink* next)
{
    auto link = std::make_unique<KEPPolyDartLink>(KEPPolyDartLink{nullptr, next, nullptr, this});
    Represent(*link, dart);
    if (next)
        next->previous = link.get();
    if (KEPPolyVertex* vertex = CastToVertex())
        vertex->CountLink(1);
    return link.release();
}

void KEPPolyCell::DeleteLink(KEPPolyDartLink* link)
{
    if (KEPPolyVertex* vertex = CastToVertex()) {
        vertex->ForgetWideFan(*link);
        vertex->CountLink(-1);
        // The dart may represent a fan through another link by now, and that one must be kept.
        if (link->dart && link->dart->_fanLink == link)
            link->dart->_fanLink = nullptr;
    }
    delete link;
}

void KEPPolyCell::Represent(KEPPolyDartLink& link, KEPPolyDart& dart)
{
    KEPPolyVertex* vertex = CastToVertex();
    if (!vertex) {
        link.dart = &dart;
        return;
    }
    // A dart free in both alpha1 and alpha2 is alone in its fan, which is then not wide.
    if (!dart.IsFree1() || !dart.IsFree2())
        vertex->NoteWideFan(link);
    if (link.dart && link.dart->_fanLink == &link)
        link.dart->_fanLink = nullptr;
    link.dart = &dart;
    dart._fanLink = &link;
}

KEPPolyDartLink* KEPPolyCell::FindLink(const KEPPolyDart& dart) const
{
    // The shortcut holds only when the link belongs to this cell and still names the dart;
    // otherwise the list is searched.
    if (KEPPolyDartLink* link = dart._fanLink; IsVertex() && link && link->cell == this && link->dart == &dart)
        return link;
    for (KEPPolyDartLink* link = Links(); link; link = link->next) {
        if (link->dart == &dart)
            return link;
    }
    return nullptr;
}

KEPStatus KEPPolyCell::AddDart(KEPPolyDart& dart)
{
    if (!HoldsDarts()) {
        _bits &= ~eBodyLink;
        _slot.dart = &dart;
        return S_OK;
    }
    if (!HasMultipleOrbits()) {
        // The lone dart is read before the list head overwrites it in the slot. With A held,
        // adding B gives the list B, A, where AppendDart gives A, B.
        KEPPolyDartLink* head = NewLink(*_slot.dart, nullptr);
        SetMultipleOrbits();
        _slot.link = head;
    }
    _slot.link = NewLink(dart, _slot.link);
    return S_OK;
}

KEPStatus KEPPolyCell::AppendDart(KEPPolyDart& dart)
{
    if (!HoldsDarts())
        return AddDart(dart);
    // Both links are made before the list changes, so that a failed allocation leaves the cell as it was.
    auto tail = std::make_unique<KEPPolyDartLink>(KEPPolyDartLink{nullptr, nullptr, nullptr, this});
    if (!HasMultipleOrbits()) {
        KEPPolyDartLink* head = NewLink(*_slot.dart, nullptr);
        SetMultipleOrbits();
        _slot.link = head;
    }
    KEPPolyDartLink* last = _slot.link;
    while (last->next)
        last = last->next;
    last->next = tail.get();
    tail->previous = last;
    Represent(*tail, dart);
    if (KEPPolyVertex* vertex = CastToVertex())
        vertex->CountLink(1);
    tail.release();
    return S_OK;
}

KEPStatus KEPPolyCell::RemoveDart(KEPPolyDart& dart)
{
    if (!HasMultipleOrbits()) {
        // FirstDart is null for a cell with a body link, so the answer is E_FAIL and the body
        // stays.
        if (FirstDart() != &dart)
            return E_FAIL;
        _slot.dart = nullptr;
        return S_OK;
    }

    KEPPolyDartLink* link = FindLink(dart);
    if (!link)
        return E_FAIL;
    (link->previous ? link->previous->next : _slot.link) = link->next;
    if (link->next)
        link->next->previous = link->previous;
    DeleteLink(link);

    // A list left with one link folds back into a lone dart: removing B from A, B leaves A in the
    // slot. The dart is read before its link is freed, and the bit must change with the slot,
    // which would otherwise be read as a link.
    if (KEPPolyDartLink* head = _slot.link; !head->next) {
        KEPPolyDart& only = *head->dart;
        DeleteLink(head);
        UnsetMultipleOrbits();
        _slot.dart = &only;
    }
    return S_OK;
}
