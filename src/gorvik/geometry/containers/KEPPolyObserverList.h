#pragma once

#include "gorvik/platform/base/KEPRef.h"

#include <algorithm>
#include <vector>

/// Observers in order of registration, with a reference on each. An observer may be listed several times.
/// While an event is told, an observer that is removed hears no more of it, and one that is added hears the next.
template <class Observer>
class KEPPolyObserverList {
public:
    int Size() const { return _size; }
    bool IsEmpty() const { return _size == 0; }

    void Append(Observer& observer)
    {
        _observers.push_back(KEPShare(&observer));
        ++_size;
    }

    /// Removes the observer's first entry, if it has one.
    void Remove(Observer& observer)
    {
        const auto entry = std::find(_observers.begin(), _observers.end(), &observer);
        if (entry == _observers.end())
            return;
        const KEPRef<Observer> leaving = std::move(*entry);
        --_size;
        CloseGaps();
    }

    /// Calls the event on every observer, first to last. Their answers are not used.
    template <class Event, class... Arguments>
    void Tell(Event event, Arguments&&... arguments)
    {
        const Telling telling(*this);
        for (std::size_t i = 0, count = _observers.size(); i < count; ++i)
            TellOne(i, event, arguments...);
    }

    /// The same, last to first.
    template <class Event, class... Arguments>
    void TellBackwards(Event event, Arguments&&... arguments)
    {
        const Telling telling(*this);
        for (std::size_t i = _observers.size(); i-- > 0;)
            TellOne(i, event, arguments...);
    }

private:
    /// Keeps every entry in its place while it lives.
    struct Telling {
        explicit Telling(KEPPolyObserverList& told) : list(told) { ++list._tellings; }
        ~Telling()
        {
            --list._tellings;
            list.CloseGaps();
        }
        KEPPolyObserverList& list;
    };

    template <class Event, class... Arguments>
    void TellOne(std::size_t index, Event event, Arguments&... arguments)
    {
        if (const KEPRef<Observer> observer = _observers[index])
            (observer.Get()->*event)(arguments...);
    }

    void CloseGaps()
    {
        if (_tellings == 0 && _observers.size() != static_cast<std::size_t>(_size))
            std::erase_if(_observers, [](const KEPRef<Observer>& observer) { return !observer; });
    }

    std::vector<KEPRef<Observer>> _observers;
    int _size = 0;
    int _tellings = 0;
};

/// How an object that takes one observer at most answers what it cannot grant.
struct KEPPolySoleObserverRule {
    /// The answer to a second observer, and to the withdrawal of one that is not registered.
    KEPStatus refusal = E_FAIL;
    /// Whether registering the present observer again succeeds, with nothing changed.
    bool acceptsRepeat = true;
};

/// One observer at most, with a reference on it. It may withdraw while it is told.
template <class Observer, KEPPolySoleObserverRule Rule = KEPPolySoleObserverRule{}>
class KEPPolySoleObserver {
public:
    KEPStatus Register(Observer& observer)
    {
        if (_observer)
            return Rule.acceptsRepeat && _observer == &observer ? S_OK : Rule.refusal;
        _observer = KEPShare(&observer);
        return S_OK;
    }

    KEPStatus Unregister(Observer& observer)
    {
        if (_observer != &observer)
            return Rule.refusal;
        _observer.Reset();
        return S_OK;
    }

    /// The observer's answer to the event; S_OK when there is no observer.
    template <class Event, class... Arguments>
    KEPStatus Tell(Event event, Arguments&&... arguments) const
    {
        const KEPRef<Observer> observer = _observer;
        return observer ? (observer.Get()->*event)(arguments...) : S_OK;
    }

private:
    KEPRef<Observer> _observer;
};
