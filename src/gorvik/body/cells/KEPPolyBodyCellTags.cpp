#include "gorvik/body/cells/KEPPolyBody.h"

#include <limits>
#include <vector>

// The counter of cell tags is 32 bits wide, and a cell keeps the low 25. While the counter is below 2^25 and above
// every cell's tag, its value is a tag that no cell holds. Past that, the tags that cells hold are kept in a set, and
// the counter skips them.

namespace {

constexpr unsigned int TagMask = KEPPolyCell::NbCellTags - 1;

template <class Cell>
bool HasTagFrom(const KEPPolyBodyList<Cell>& cells, unsigned int tag)
{
    for (const Cell* cell : cells) {
        if (cell->GetCellTag() >= tag)
            return true;
    }
    return false;
}

/// Adds the tags of the cells but those passed over, and lists the cells whose tag an earlier one has.
template <class Cell>
void AddTags(const KEPPolyBodyList<Cell>& cells, const KEPHashSet<const KEPPolyCell*>& passedOver,
             KEPHashSet<unsigned int>& tags, std::vector<KEPPolyCell*>& repeats)
{
    for (Cell* cell : cells) {
        if (!passedOver.Find(cell) && tags.Insert(cell->GetCellTag()) != S_OK)
            repeats.push_back(cell);
    }
}

} // namespace

unsigned int KEPPolyBody::TakeCellTag()
{
    if (!_heldTags) {
        if (_nextTag < KEPPolyCell::NbCellTags)
            return _nextTag++;
        HoldCellTags();
    }
    // After the last 32-bit value the counter comes back to 2^25, whose low bits follow on from it, so that it never
    // again looks as if it had not gone past the tags. HasCellTags leaves a tag free.
    for (;;) {
        const unsigned int tag = _nextTag & TagMask;
        _nextTag = _nextTag == std::numeric_limits<unsigned int>::max() ? KEPPolyCell::NbCellTags : _nextTag + 1;
        if (_heldTags->Insert(tag) == S_OK)
            return tag;
    }
}

void KEPPolyBody::HoldCellTags(std::span<KEPPolyCell* const> renamed)
{
    KEPHashSet<const KEPPolyCell*> passedOver;
    for (const KEPPolyCell* cell : renamed)
        passedOver.Insert(cell);
    auto tags = std::make_unique<KEPHashSet<unsigned int>>();
    tags->Reserve(static_cast<int>(GetNbCells()));
    std::vector<KEPPolyCell*> repeats;
    AddTags(_faces, passedOver, *tags, repeats);
    AddTags(_edges, passedOver, *tags, repeats);
    AddTags(_vertices, passedOver, *tags, repeats);
    _heldTags = std::move(tags);
    // Only a read that was cut short leaves two cells with one tag.
    for (KEPPolyCell* cell : repeats)
        cell->SetCellTag(TakeCellTag());
    for (KEPPolyCell* cell : renamed)
        cell->SetCellTag(TakeCellTag());
}

void KEPPolyBody::SetCellTag(unsigned int tag, std::span<KEPPolyCell* const> renamed)
{
    _nextTag = tag;
    _heldTags.reset();
    if (!renamed.empty() || tag >= KEPPolyCell::NbCellTags || HasTagFrom(_faces, tag) || HasTagFrom(_edges, tag) ||
        HasTagFrom(_vertices, tag))
        HoldCellTags(renamed);
}

KEPPolyVertex* KEPPolyBody::MakeVertexWithoutDarts()
{
    if (!HasCellTags())
        return nullptr;
    return &_vertices.Append(std::unique_ptr<KEPPolyVertex>(new KEPPolyVertex(TakeCellTag())));
}
