#pragma once

#include "gorvik/platform/base/KEPRef.h"

/// Holds a private copy of a counted object that has Clone: copying the holder copies the object.
template <class T>
class KEPCloned {
public:
    explicit KEPCloned(const T* source = nullptr) : _object(KEPAdopt(source ? source->Clone() : nullptr)) {}
    /// Keeps an object that nobody else holds.
    explicit KEPCloned(KEPRef<T> object) : _object(std::move(object)) {}
    KEPCloned(const KEPCloned& other) : KEPCloned(other.Get()) {}
    KEPCloned& operator=(const KEPCloned& other)
    {
        if (this != &other)
            _object = KEPCloned(other)._object;
        return *this;
    }

    T* Get() const { return _object.Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    KEPRef<T> _object;
};
