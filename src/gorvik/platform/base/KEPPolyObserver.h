#pragma once

#include "gorvik/platform/base/KEPRef.h"
#include "gorvik/platform/base/KEPRefCounted.h"

/// The base of observers that form a chain; T is the observer interface that derives from it.
/// The chain's owner holds a reference on the first observer, and each observer one on the next.
template <class T>
class KEP_EXPORT KEPPolyObserver : public KEPRefCounted {
public:
    KEPPolyObserver(const KEPPolyObserver&) = delete;
    KEPPolyObserver& operator=(const KEPPolyObserver&) = delete;

    /// Appends the observer to the chain that starts at first, and takes a reference on it.
    /// E_INVALIDARG for null, and for an observer that is in the chain or whose next links lead into it.
    static KEPStatus Register(T*& first, T* observer)
    {
        if (!observer)
            return E_INVALIDARG;
        if (!first) {
            first = KEPShare(observer).Detach();
            return S_OK;
        }
        T* last = first;
        while (last->Next())
            last = last->Next();
        // Chains that meet anywhere share their last observer.
        if (observer->IsAlreadyRegistered(last))
            return E_INVALIDARG;
        last->_next = KEPShare(observer);
        observer->_previous = last;
        return S_OK;
    }

    /// Takes the observer out of the chain and releases it. Does nothing when it is not there.
    static void Unregister(T*& first, T* observer)
    {
        T* previous = nullptr;
        T* current = first;
        while (current && current != observer)
            previous = std::exchange(current, current->Next());
        if (!current)
            return;

        KEPRef<T> next = std::move(observer->_next);
        if (next && next->_previous == observer)
            next->_previous = previous;
        observer->_previous = nullptr;
        if (previous)
            previous->_next = std::move(next);
        else
            KEPAdopt(std::exchange(first, next.Detach())).Reset();
    }

    /// Whether the observer is this one or follows it.
    bool IsAlreadyRegistered(const KEPPolyObserver* observer) const
    {
        for (const KEPPolyObserver* current = this; current; current = current->Next()) {
            if (current == observer)
                return true;
        }
        return false;
    }

    T* Next() const { return _next.Get(); }
    T* Prev() const { return static_cast<T*>(_previous); }

protected:
    KEPPolyObserver() = default;

    ~KEPPolyObserver() override
    {
        if (_next && _next->_previous == this)
            _next->_previous = nullptr;
    }

private:
    KEPPolyObserver* _previous = nullptr;
    KEPRef<T> _next;
};

/// The owner's end of a chain of observers. Null and repeated observers are ignored.
template <class T>
class KEPPolyObserverChain {
public:
    KEPPolyObserverChain() = default;
    KEPPolyObserverChain(const KEPPolyObserverChain&) = delete;
    KEPPolyObserverChain& operator=(const KEPPolyObserverChain&) = delete;
    ~KEPPolyObserverChain() { KEPAdopt(_first).Reset(); }

    void Register(T* observer) { KEPPolyObserver<T>::Register(_first, observer); }
    void Unregister(T* observer) { KEPPolyObserver<T>::Unregister(_first, observer); }

    T* First() const { return _first; }

    /// Calls the event on every observer, first to last.
    template <class Event, class... Arguments>
    void Tell(Event event, Arguments&&... arguments) const
    {
        for (KEPRef<T> observer = KEPShare(_first); observer; observer = KEPShare(observer->Next()))
            (observer.Get()->*event)(arguments...);
    }

private:
    T* _first = nullptr;
};
