#pragma once

#include "gorvik/body/cells/KEPPolyDart.h"

class KEPPolyCell;

/// One orbit in the list of a cell that has several.
struct KEPPolyDartLink {
    KEPPolyDart* dart;
    KEPPolyDartLink* next;
    KEPPolyDartLink* previous = nullptr;
    KEPPolyCell* cell = nullptr;
    /// Its place among the fans of a vertex that may hold more than one dart; -1 when it is not there.
    int wideFan = -1;
};

/// A vertex, an edge or a face of a body, which owns it. A cell names one representative for each orbit of its darts,
/// the orbit added last coming first unless it is appended. The representative of an open orbit is one of its two ends.
class KEP_EXPORT KEPPolyCell {
public:
    enum BitFields : unsigned int {
        eVertex = 1,
        eEdge = 2,
        eFace = 4,
        eMultipleOrbits = 8,
        eObserverSuspended = 16,
        eBodyLink = 32,
        eDirty = 64,
    };

    /// A cell keeps its tag in 25 bits, so a body holds at most that many cells at once.
    static constexpr unsigned int NbTagBits = 25;
    static constexpr unsigned int NbCellTags = 1u << NbTagBits;

    KEPPolyCell(const KEPPolyCell&) = delete;
    KEPPolyCell& operator=(const KEPPolyCell&) = delete;

    bool IsVertex() const { return Has(eVertex); }
    bool IsEdge() const { return Has(eEdge); }
    bool IsFace() const { return Has(eFace); }
    int GetDimension() const { return IsFace() ? 2 : (IsEdge() ? 1 : 0); }
    /// Names the cell within its body; no two cells of a body have one tag.
    unsigned int GetCellTag() const { return _bits >> TagShift; }

    /// Null for a cell of another kind.
    KEPPolyVertex* CastToVertex();
    KEPPolyEdge* CastToEdge();
    KEPPolyFace* CastToFace();
    const KEPPolyVertex* CastToVertex() const { return const_cast<KEPPolyCell*>(this)->CastToVertex(); }
    const KEPPolyEdge* CastToEdge() const { return const_cast<KEPPolyCell*>(this)->CastToEdge(); }
    const KEPPolyFace* CastToFace() const { return const_cast<KEPPolyCell*>(this)->CastToFace(); }

    // The readers of the orbits answer alike. A face that still has its body link answers none and is left as it is,
    // so that asking one reader changes nothing that another answers; a face whose loops an edit has left to find
    // again finds them first, as a walk does.

    unsigned int GetNbOrbits() const;
    bool HasMultipleOrbits() const { return Has(eMultipleOrbits); }
    bool HasDarts() const { return GetVeryFirstDart() != nullptr; }
    /// The representative of the first orbit, null when there is none.
    KEPPolyDart* GetVeryFirstDart() const
    {
        RenewLoops();
        return FirstDart();
    }
    /// The list of the orbits, null unless there are several.
    KEPPolyDartLink* GetDartLink() const
    {
        RenewLoops();
        return Links();
    }
    unsigned int GetNbDartLinks() const;
    /// Forgets the orbits, the body link and the dirty mark.
    void Clear();

    /// A suspended cell does not pass the edits of its geometry on.
    bool IsObserverSuspended() const { return Has(eObserverSuspended); }
    void SuspendObserver() { _bits |= eObserverSuspended; }
    void ResumeObserver() { _bits &= ~eObserverSuspended; }

    /// The loops of a dirty face are found again before they are walked.
    bool IsDirty() const { return Has(eDirty); }
    void SetDirty() { _bits |= eDirty; }
    void UnsetDirty() { _bits &= ~eDirty; }

    /// A face holds its body in place of orbits from its first vertex until its loops are first asked for.
    bool HasBodyLink() const { return Has(eBodyLink); }
    KEPPolyBody* GetPolyBody() const { return HasBodyLink() ? _slot.body : nullptr; }
    /// Also marks the cell dirty. Does nothing to a cell that holds darts or a body.
    void SetPolyBody(KEPPolyBody* body);

protected:
    KEPPolyCell(BitFields kind, unsigned int tag) : _bits(kind | tag << TagShift) {}
    /// Frees the links alone: the darts may be gone already.
    ~KEPPolyCell();

    KEPStatus AddDart(KEPPolyDart& dart);
    /// Adds the orbit after the others, where a copy that walks another cell's orbits in order wants it.
    KEPStatus AppendDart(KEPPolyDart& dart);
    /// E_FAIL when the dart represents no orbit of the cell.
    KEPStatus RemoveDart(KEPPolyDart& dart);
    void SetVeryFirstDart(KEPPolyDart* dart)
    {
        if (HasMultipleOrbits())
            Represent(*_slot.link, *dart);
        else
            _slot.dart = dart;
    }
    /// The link in which the dart represents an orbit, or null; found at once for the fans of a vertex.
    KEPPolyDartLink* FindLink(const KEPPolyDart& dart) const;

private:
    friend class KEPPolyBody;
    template <class>
    friend class KEPPolyBodyList;
    friend class KEPPolyBodyTags;
    friend struct KEPPolyPseudoManifoldVertex;

    static constexpr unsigned int TagShift = 32 - NbTagBits;

    bool Has(BitFields bit) const { return (_bits & bit) != 0; }
    /// The orbits as they stand, which an edit may have left to find again.
    KEPPolyDart* FirstDart() const
    {
        return HasMultipleOrbits() ? _slot.link->dart : (HasBodyLink() ? nullptr : _slot.dart);
    }
    KEPPolyDartLink* Links() const { return HasMultipleOrbits() ? _slot.link : nullptr; }
    bool HoldsDarts() const { return FirstDart() != nullptr; }
    void RenewLoops() const
    {
        if (IsDirty() && !HasBodyLink())
            RenewFaceLoops();
    }
    void RenewFaceLoops() const;
    void SetMultipleOrbits() { _bits |= eMultipleOrbits; }
    void UnsetMultipleOrbits() { _bits &= ~eMultipleOrbits; }
    void SetCellTag(unsigned int tag) { _bits = (_bits & ((1u << TagShift) - 1)) | tag << TagShift; }
    KEPPolyDartLink* NewLink(KEPPolyDart& dart, KEPPolyDartLink* next);
    void DeleteLink(KEPPolyDartLink* link);
    /// A vertex's darts know the links in which they represent its fans.
    void Represent(KEPPolyDartLink& link, KEPPolyDart& dart);

    unsigned int _bits;
    unsigned int _place = 0;
    union {
        KEPPolyDart* dart = nullptr;
        KEPPolyDartLink* link;
        KEPPolyBody* body;
    } _slot;
};

/// The place of one orbit in a cell of any kind, valid until the cell gains or loses an orbit.
struct KEPPolyPseudoManifoldVertex {
    KEPPolyCell* cell = nullptr;
    KEPPolyDartLink* link = nullptr;

    /// The first orbit of a cell; no cell when it has none.
    static KEPPolyPseudoManifoldVertex FirstOf(const KEPPolyCell& owner)
    {
        return {owner.HoldsDarts() ? const_cast<KEPPolyCell*>(&owner) : nullptr, owner.Links()};
    }
    KEPPolyPseudoManifoldVertex Next() const
    {
        return link && link->next ? KEPPolyPseudoManifoldVertex{cell, link->next} : KEPPolyPseudoManifoldVertex{};
    }

    /// The representative, null without a cell.
    KEPPolyDart* GetDart() const { return link ? link->dart : (cell ? cell->FirstDart() : nullptr); }
    void SetDart(KEPPolyDart& dart) const
    {
        if (link)
            cell->Represent(*link, dart);
        else
            cell->SetVeryFirstDart(&dart);
    }
};

/// Suspends the observer of a cell for a scope, and then leaves it as it was.
class KEPPolyCellSuspension {
public:
    explicit KEPPolyCellSuspension(KEPPolyCell& cell) : _cell(cell), _wasSuspended(cell.IsObserverSuspended())
    {
        cell.SuspendObserver();
    }
    KEPPolyCellSuspension(const KEPPolyCellSuspension&) = delete;
    KEPPolyCellSuspension& operator=(const KEPPolyCellSuspension&) = delete;
    ~KEPPolyCellSuspension()
    {
        if (!_wasSuspended)
            _cell.ResumeObserver();
    }

private:
    KEPPolyCell& _cell;
    bool _wasSuspended;
};
