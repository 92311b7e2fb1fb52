/*
 * Lets an operation that works in several local steps appear to the next observer as one. Begins
 * notes the input operands, then each local step reports to the shared state, which gives it a
 * fresh tag and stores its cells with origins already traced to the inputs. A later step refers to
 * an earlier result by that tag. Result replays the step begun last and Ends forgets the inputs,
 * so Begins has to come before the local steps, and Result before Ends.
 */
#include "gorvik/operations/observers/chains/KEPPolyBodyNaryObserverConcatenator.h"

#include "gorvik/operations/observers/chains/KEPPolyBodyOperandContainer.h"
#include "gorvik/operations/observers/chains/internal/KEPPolyUneditedRecord.h"
#include "gorvik/platform/base/KEPEach.h"

#include <ranges>
#include <span>

namespace {

using Origin = KEPPolyOperandEntry<KEPPolyCell>;
using Origins = std::vector<Origin>;
using UneditedRecords = std::vector<KEPPolyUneditedRecord>;

/// What a step made, in terms of the input operands.
struct Step {
    KEPHashMap<KEPPolyCell*, Origins> origins;
    KEPHashMap<const KEPPolyCell*, UneditedRecords> unedited;
};

class OriginIterator final
    : public KEPPolyOperandEntryIterator<KEPPolyBodyOperandCellIterator, std::span<const Origin>> {
public:
    // Only a view of origins is kept, so the vector has to outlive the iterator and must not grow
    // meanwhile.
    explicit OriginIterator(const Origins& origins)
        : KEPPolyOperandEntryIterator(origins, static_cast<unsigned int>(origins.size()))
    {}
    const KEPPolyCell* GetCell() const override { return Current().item; }
};

/// Two maps of different sizes have no composition.
std::optional<KEPMapOfIntToInt> Compose(KEPMapOfIntToInt earlier, const KEPMapOfIntToInt& later)
{
    if (earlier.Size() != later.Size())
        return std::nullopt;
    // The keys stay and the values move on: earlier {0 to 4, 1 to 5} with later {4 to 7, 5 to 8}
    // gives {0 to 7, 1 to 8}.
    for (auto& entry : earlier)
        entry.value = later.GetOr(entry.value);
    return earlier;
}

KEPPolyUneditedRecord Compose(KEPPolyUneditedRecord earlier, const KEPPolyUneditedRecord& later)
{
    // Here 1 is the neutral value, which is why UneditedPoints records 1: a 0 would cancel the
    // orientation of the whole chain.
    earlier.orientation *= later.orientation;
    if (later.vertexMap)
        earlier.vertexMap =
            earlier.vertexMap ? Compose(std::move(*earlier.vertexMap), *later.vertexMap) : later.vertexMap;
    return earlier;
}

/// Sends the End event of the cell's kind, with the origins in the form that the observer takes.
template <class Observer, class... Cells>
void SendFolded(Observer& observer, KEPPolyCell& cell, Cells*... origins)
{
    if (cell.IsFace()) {
        observer.BeginFace();
        if constexpr (std::is_same_v<Observer, KEPPolyBodyNaryObserver>)
            observer.EndFace(cell.CastToFace(), origins...);
        else
            observer.EndFace(cell.CastToFace(), KEPPolyFace::Cast(origins)...);
    } else if (cell.IsEdge()) {
        observer.BeginEdge();
        observer.EndEdge(cell.CastToEdge(), origins...);
    } else {
        observer.EndVertex(cell.CastToVertex(), origins...);
    }
}

} // namespace

/// Hears the local steps, and translates what they say into cells of the input operands at once.
class KEPPolyBodyNaryObserverConcatenatorState final : public KEPPolyBodyNaryObserver {
public:
    void AddInputs(KEPPolyBodyOperandIterator& operands)
    {
        _InputOperands.Append(operands);
        for (const auto& operand : KEPEach(operands))
            _usedTags.Insert(operand.GetTag());
    }
    void RemoveInputs() { _InputOperands.RemoveAll(); }
    int GetTag() const { return _tag; }
    // Later steps that already used this result are not affected, since they hold their own copies
    // of the origins. A step that names the tag afterwards finds no maker and records no origins
    // through it.
    void Flush(int tag) { _steps.Remove(tag); }

    void Replay(KEPPolyBodyNaryObserver& observer) const
    {
        const Step* step = _steps.Find(_tag);
        if (!step)
            return;
        for (const auto& [cell, origins] : step->origins) {
            ReplayOrigins(*cell, origins, observer);
            if (const UneditedRecords* records = step->unedited.Find(cell)) {
                for (const KEPPolyUneditedRecord& record : *records)
                    record.Replay(*cell, observer);
            }
        }
    }

    unsigned int GetIndexOfOperandFromTag(int tag) const override { return _localOperands.GetIndex(tag); }

    void Begins(KEPPolyBodyOperandIterator& operands) override
    {
        // Relies on Insert giving S_OK only for a new tag. With inputs tagged 0 and 1 the first
        // step gets 2 and the next 3; tags stay in the set after a flush, so no step tag is given
        // out twice.
        while (_usedTags.Insert(_tag) != S_OK)
            ++_tag;
        _localOperands.Append(operands);
        _steps.Insert(_tag, {});
        _isRunning = true;
    }
    void Ends(KEPStatus) override
    {
        // The step and _tag stay, so that the result can still be replayed or named as an operand
        // of the next step.
        _isRunning = false;
        _localOperands.RemoveAll();
    }

    void EndVertex(KEPPolyVertex* vertex, KEPPolyBodyOperandCellIterator* origins) override { Record(vertex, origins); }
    void EndEdge(KEPPolyEdge* edge, KEPPolyBodyOperandCellIterator* origins) override { Record(edge, origins); }
    void EndFace(KEPPolyFace* face, KEPPolyBodyOperandCellIterator* origins) override { Record(face, origins); }

    void UneditedSurface(KEPPolyFace& face, const KEPPolyFace& origin, const KEPPolyBody& body, int tag,
                         int orientation, const KEPMapOfIntToInt* vertexMap) override
    {
        RecordUnedited(face, {origin, body, tag, orientation, vertexMap});
    }
    void UneditedCurves(KEPPolyEdge& edge, const KEPPolyEdge& origin, const KEPPolyBody& body, int tag,
                        int orientation) override
    {
        RecordUnedited(edge, {origin, body, tag, orientation});
    }
    void UneditedPoints(KEPPolyVertex& vertex, const KEPPolyVertex& origin, const KEPPolyBody& body, int tag) override
    {
        RecordUnedited(vertex, {origin, body, tag, 1});
    }

private:
    /// Null between steps, and once the running one is flushed.
    Step* RunningStep() { return _isRunning ? _steps.Find(_tag) : nullptr; }

    void Record(KEPPolyCell* cell, KEPPolyBodyOperandCellIterator* localOrigins)
    {
        Step* step = RunningStep();
        if (!cell || !step)
            return;
        Origins origins;
        for (const auto& local : KEPEach(localOrigins))
            AppendInputCells(local, origins);
        if (!origins.empty())
            step->origins[cell] = std::move(origins);
    }

    void AppendInputCells(const KEPPolyBodyOperandCellIterator& local, Origins& origins) const
    {
        const KEPPolyBody* localBody = local.GetPolyBody();
        // An operand that is an input is its own origin. One made by an earlier step is replaced
        // by what that step recorded: if step 2 made f from a of input 0 and b of input 1, then f
        // under tag 2 adds both a and b.
        if (const unsigned int inputIndex = _InputOperands.GetIndex(local.GetTag()); inputIndex != NoOperand) {
            KEPCheckAssertion(localBody == _InputOperands.GetPolyBody(inputIndex),
                              "AssertionFailed:localBody == _InputOperands.GetPolyBody (inputIndex)", __FILE_NAME__,
                              __LINE__);
            if (localBody && local.GetCell())
                origins.push_back({localBody, local.GetCell(), local.GetTag()});
        } else if (const Step* maker = _steps.Find(local.GetTag())) {
            if (const Origins* earlier = maker->origins.Find(const_cast<KEPPolyCell*>(local.GetCell())))
                origins.insert(origins.end(), earlier->begin(), earlier->end());
        }
    }

    void RecordUnedited(const KEPPolyCell& cell, KEPPolyUneditedRecord record)
    {
        Step* step = RunningStep();
        if (!step)
            return;
        // A record on an input is kept as it is. One on an earlier result is joined to each record
        // that the maker holds for the origin, so a single event can add several.
        if (_InputOperands.GetIndex(record.tag) != NoOperand) {
            step->unedited[&cell].push_back(std::move(record));
        } else if (const Step* maker = _steps.Find(record.tag)) {
            for (KEPPolyUneditedRecord& earlier : maker->unedited.GetOr(record.origin))
                step->unedited[&cell].push_back(Compose(std::move(earlier), record));
        }
    }

    /// The first of the origins that belongs to that input operand.
    KEPPolyCell* FindCellOf(unsigned int inputIndex, const auto& origins) const
    {
        const auto found = std::ranges::find(origins, _InputOperands.GetTag(inputIndex), &Origin::tag);
        // The index is tested after the search, and a match is dropped when there is no such
        // operand, as for operand 1 of an operation with a single input.
        return inputIndex < _InputOperands.Size() && found != origins.end() ? const_cast<KEPPolyCell*>(found->item)
                                                                            : nullptr;
    }

    void ReplayOrigins(KEPPolyCell& cell, const Origins& origins, KEPPolyBodyNaryObserver& observer) const
    {
        // A unary observer gets the first origin from operand 0, a binary one the last from
        // operand 0 and from operand 1, and others the whole list. With origins a1 of 0, b1 of 1
        // and a2 of 0, the unary form is given a1 and the binary form a2 and b1.
        if (KEPPolyBodyUnaryObserver* unary = observer.CastAsUnaryObserver()) {
            SendFolded(*unary, cell, FindCellOf(0, origins));
        } else if (KEPPolyBodyBinaryObserver* binary = observer.CastAsBinaryObserver()) {
            const std::ranges::subrange lastFirst(origins.rbegin(), origins.rend());
            SendFolded(*binary, cell, FindCellOf(0, lastFirst), FindCellOf(1, lastFirst));
        } else {
            OriginIterator iterator(origins);
            SendFolded(observer, cell, &iterator);
        }
    }

    KEPPolyBodyOperandContainer _InputOperands;
    KEPPolyBodyOperandContainer _localOperands;
    KEPHashMap<int, Step> _steps;
    KEPSetOfInt _usedTags;
    int _tag = 0;
    bool _isRunning = false;
};

// Members are initialised in the order of their declaration, so _state has to be declared before
// _localUnary and _localBinary, which are given *_state here.
KEPPolyBodyNaryObserverConcatenator::KEPPolyBodyNaryObserverConcatenator(KEPPolyBodyNaryObserver& next)
    : _next(next),
      _state(std::make_unique<KEPPolyBodyNaryObserverConcatenatorState>()),
      _localUnary(*_state),
      _localBinary(*_state)
{}

KEPPolyBodyNaryObserverConcatenator::~KEPPolyBodyNaryObserverConcatenator() = default;

void KEPPolyBodyNaryObserverConcatenator::Begins(KEPPolyBodyOperandIterator& operands)
{
    _next.Begins(operands);
    _state->AddInputs(operands);
}

void KEPPolyBodyNaryObserverConcatenator::Result(KEPPolyBody& result, const KEPMathTransformation* position)
{
    // Has to run while the inputs are still known, since the unary and binary forms look up their
    // tags; Ends removes them.
    _state->Replay(_next);
    _next.Result(result, position);
}

void KEPPolyBodyNaryObserverConcatenator::Ends(KEPStatus status)
{
    _state->RemoveInputs();
    _next.Ends(status);
}

// Names the step begun last, even after it has ended, so read it before the next local step
// begins. Until a first step has begun it gives 0, which may be the tag of an input.
int KEPPolyBodyNaryObserverConcatenator::GetTagOfLocalResult() const
{
    return _state->GetTag();
}

void KEPPolyBodyNaryObserverConcatenator::FlushLocalOperand(int tag)
{
    _state->Flush(tag);
}
