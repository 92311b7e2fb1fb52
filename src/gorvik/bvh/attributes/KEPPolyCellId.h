#pragma once

#include "gorvik/platform/base/KEPRefCounted.h"

class KEPExactCellId;
class KEPPolyCell;
class KEPPolyCellId;

/// Names a cell of a body of any kind.
class KEP_EXPORT KEPCellId : public KEPPolyRefCounted {
public:
    virtual KEPPolyCellId* CastAsPolyCellId() { return nullptr; }
    virtual const KEPPolyCellId* CastAsPolyCellId() const { return nullptr; }
    virtual KEPExactCellId* CastAsExactCellId() { return nullptr; }
    virtual const KEPExactCellId* CastAsExactCellId() const { return nullptr; }
    virtual bool operator==(const KEPCellId& other) const = 0;
    virtual bool IsEqualTo(const KEPExactCellId&) const { return false; }
    virtual bool IsEqualTo(const KEPPolyCellId&) const { return false; }
};

/// A cell of a polyhedral body, and its 1-based position among the cells of its kind. Only the cell is compared.
class KEP_EXPORT KEPPolyCellId : public KEPCellId {
public:
    KEPPolyCellId(KEPPolyCell& cell, int index) : _cell(&cell), _index(index) {}

    KEPPolyCellId* CastAsPolyCellId() override { return this; }
    const KEPPolyCellId* CastAsPolyCellId() const override { return this; }
    bool operator==(const KEPCellId& other) const override { return other.IsEqualTo(*this); }
    /// Leaves no doubt as to the overload when both sides are of this class.
    bool operator==(const KEPPolyCellId& other) const { return IsEqualTo(other); }
    using KEPCellId::IsEqualTo;
    bool IsEqualTo(const KEPPolyCellId& other) const override { return _cell == other._cell; }

    KEPPolyCell* GetCell() const { return _cell; }
    int GetIndex() const { return _index; }

private:
    KEPPolyCell* _cell;
    int _index;
};
