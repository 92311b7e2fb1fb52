#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/operations/observers/KEPPolyBodyNaryObserver.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

#include <optional>
#include <vector>

/// A list of operands, indexed from 0, that holds their bodies and copies of their positions.
class KEP_EXPORT KEPPolyBodyOperandContainer {
public:
    explicit KEPPolyBodyOperandContainer(unsigned int capacity = 0) { _operands.reserve(capacity); }
    explicit KEPPolyBodyOperandContainer(KEPPolyBodyOperandIterator& operands) { Append(operands); }

    /// Operands without a body are appended too.
    void Append(KEPPolyBodyOperandIterator& operands);
    void Append(const KEPPolyBody& body, const KEPMathTransformation* position, int tag) { Add(&body, position, tag); }
    void RemoveAll() { _operands.clear(); }

    unsigned int Size() const { return static_cast<unsigned int>(_operands.size()); }
    /// Past the end, these give null or 0. A position is lent until the list changes.
    const KEPPolyBody* GetPolyBody(unsigned int index) const
    {
        return index < Size() ? _operands[index].body.Get() : nullptr;
    }
    const KEPMathTransformation* GetPosition(unsigned int index) const;
    int GetTag(unsigned int index) const { return index < Size() ? _operands[index].tag : 0; }
    /// The first operand with that tag, or KEPPolyBodyNaryObserver::NoOperand.
    unsigned int GetIndex(int tag) const;

private:
    struct Operand {
        KEPRef<const KEPPolyBody> body;
        std::optional<KEPMathTransformation> position;
        int tag;
    };

    void Add(const KEPPolyBody* body, const KEPMathTransformation* position, int tag);

    std::vector<Operand> _operands;
};
