/*
 * Collects error codes for a body, for its cells and for pairs of cells, merging repeated findings
 * with a bitwise OR. The geometric diagnosis also keeps an index from each cell to its pairs, so
 * that forgetting a cell need not search all the entries.
 */
#include "gorvik/body/attributes/KEPPolyBodyDiagnosis.h"

#include <functional>

KEPStatus KEPPolyBodyDiagnosis::LogError(int code)
{
    _bodyError |= code;
    return S_OK;
}

KEPStatus KEPPolyBodyDiagnosis::LogError(KEPPolyCell* cell, int code)
{
    // Codes add up: 0x10012 followed by 0x20012 leaves 0x30012.
    _cellErrors[cell] |= code;
    return S_OK;
}

int KEPPolyBodyDiagnosis::GetError(const KEPPolyCell* cell) const
{
    return _cellErrors.GetOr(const_cast<KEPPolyCell*>(cell), eNoError);
}

void KEPPolyBodyDiagnosis::ForgetCell(const KEPPolyCell* cell)
{
    _cellErrors.Remove(const_cast<KEPPolyCell*>(cell));
}

KEPStatus KEPPolyBodyGeoDiagnosis::LogError(int code)
{
    _bodyError |= code;
    return S_OK;
}

KEPStatus KEPPolyBodyGeoDiagnosis::LogError(KEPPolyCell* cell, KEPPolyCell* other, int code)
{
    if (!cell)
        return E_INVALIDARG;
    const CellPair pair = MakePair(cell, other);
    // Must come before the entry is created below; afterwards the pair would always be found and
    // never reach the index.
    if (!_pairErrors.Contains(pair)) {
        _pairsOfCell[cell].push_back(pair);
        if (other)
            _pairsOfCell[other].push_back(pair);
    }
    _pairErrors[pair] |= code;
    return S_OK;
}

int KEPPolyBodyGeoDiagnosis::GetError(KEPPolyCell* cell, KEPPolyCell* other) const
{
    return cell ? _pairErrors.GetOr(MakePair(cell, other), eNoError) : eNoError;
}

void KEPPolyBodyGeoDiagnosis::ForgetCell(const KEPPolyCell* cell)
{
    for (const CellPair& pair : _pairsOfCell.GetOr(cell))
        _pairErrors.Remove(pair);
    _pairsOfCell.Remove(cell);
}

KEPPolyBodyGeoDiagnosis::CellPair KEPPolyBodyGeoDiagnosis::MakePair(KEPPolyCell* cell, KEPPolyCell* other)
{
    // std::less orders unrelated pointers reliably, which a plain < does not promise. A null
    // second cell stays second.
    return other && std::less<>()(other, cell) ? CellPair(other, cell) : CellPair(cell, other);
}
