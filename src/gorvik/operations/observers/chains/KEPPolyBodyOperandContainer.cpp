/*
 * Fills and searches the operand list. Both ways of appending end in Add, so bodies and positions
 * are kept alike whether they come from an iterator or one by one.
 */
#include "gorvik/operations/observers/chains/KEPPolyBodyOperandContainer.h"

#include "gorvik/platform/base/KEPEach.h"

void KEPPolyBodyOperandContainer::Append(KEPPolyBodyOperandIterator& operands)
{
    for (const auto& operand : KEPEach(operands))
        Add(operand.GetPolyBody(), operand.GetPosition(), operand.GetTag());
}

void KEPPolyBodyOperandContainer::Add(const KEPPolyBody* body, const KEPMathTransformation* position, int tag)
{
    // A null position is stored as absent, not as an identity, and GetPosition gives null back for
    // it.
    _operands.push_back({KEPShare(body), position ? std::optional(*position) : std::nullopt, tag});
}

const KEPMathTransformation* KEPPolyBodyOperandContainer::GetPosition(unsigned int index) const
{
    if (index >= Size())
        return nullptr;
    const auto& position = _operands[index].position;
    return position ? &*position : nullptr;
}

unsigned int KEPPolyBodyOperandContainer::GetIndex(int tag) const
{
    // A linear search. With the tags 5, 9, 9, looking for 9 gives index 1, and looking for 4 gives
    // NoOperand.
    const auto found = std::ranges::find(_operands, tag, &Operand::tag);
    return found == _operands.end() ? KEPPolyBodyNaryObserver::NoOperand
                                    : static_cast<unsigned int>(found - _operands.begin());
}
