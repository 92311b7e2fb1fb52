#pragma once

#include "gorvik/operations/observers/KEPPolyBodyObserverProxies.h"

#include <memory>

class KEPPolyBodyNaryObserverConcatenatorState;

/// Reports a chain of local steps as one operation, in terms of the cells of its input operands alone.
///
/// Call Begins with the inputs, and run each step with a local observer. A step names an input by its tag, and the
/// result of an earlier step by what GetTagOfLocalResult answered after it. Result then replays the cells of the last
/// step to the next observer, without geometry events. Cell events sent to the concatenator itself are ignored.
class KEP_EXPORT KEPPolyBodyNaryObserverConcatenator : public KEPPolyBodyNaryObserver {
public:
    /// The next observer must outlive the concatenator.
    explicit KEPPolyBodyNaryObserverConcatenator(KEPPolyBodyNaryObserver& next);
    ~KEPPolyBodyNaryObserverConcatenator() override;

    unsigned int GetIndexOfOperandFromTag(int tag) const override { return _next.GetIndexOfOperandFromTag(tag); }
    void Begins(KEPPolyBodyOperandIterator& operands) override;
    void Result(KEPPolyBody& result, const KEPMathTransformation* position) override;
    void Ends(KEPStatus status) override;

    /// Both are lent.
    KEPPolyBodyUnaryObserver* LocalUnaryObserver() { return &_localUnary; }
    KEPPolyBodyBinaryObserver* LocalBinaryObserver() { return &_localBinary; }

    /// The tag of the latest step's result. No tag is given twice.
    int GetTagOfLocalResult() const;
    /// Forgets the step whose result has that tag, once no later step needs it.
    void FlushLocalOperand(int tag);

private:
    KEPPolyBodyNaryObserver& _next;
    std::unique_ptr<KEPPolyBodyNaryObserverConcatenatorState> _state;
    KEPPolyBodyUnaryObserverProxy _localUnary;
    KEPPolyBodyBinaryObserverProxy _localBinary;
};
