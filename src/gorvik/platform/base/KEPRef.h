#pragma once

#include "gorvik/platform/base/KEPStatus.h"

#include <concepts>
#include <cstddef>
#include <utility>

/// Holds one reference on anything that has AddRef and Release.
/// Make one with KEPAdopt (from a New), KEPShare (from a borrowed pointer), KEPMake or Out.
template <class T>
class KEPRef {
public:
    KEPRef() = default;
    KEPRef(std::nullptr_t) {}
    KEPRef(const KEPRef& other) : KEPRef(Share(other._object)) {}
    KEPRef(KEPRef&& other) noexcept : _object(other.Detach()) {}

    template <class Derived>
        requires std::convertible_to<Derived*, T*>
    KEPRef(KEPRef<Derived> other) noexcept : _object(other.Detach())
    {}

    ~KEPRef() { Reset(); }

    /// Takes the new reference before it drops the old one.
    KEPRef& operator=(KEPRef other) noexcept
    {
        std::swap(_object, other._object);
        return *this;
    }

    static KEPRef Adopt(T* object)
    {
        KEPRef ref;
        ref._object = object;
        return ref;
    }

    static KEPRef Share(T* object)
    {
        if (object)
            object->AddRef();
        return Adopt(object);
    }

    T* Get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }

    void Reset()
    {
        if (T* object = Detach())
            object->Release();
    }

    /// Empties the holder and lends it as the out-parameter of a call that hands out a reference.
    T*& Out()
    {
        Reset();
        return _object;
    }

    /// Gives the reference away.
    [[nodiscard]] T* Detach() { return std::exchange(_object, nullptr); }

    bool operator==(const KEPRef&) const = default;
    bool operator==(const T* object) const { return _object == object; }

private:
    T* _object = nullptr;
};

/// Takes over the reference that the caller was given.
template <class T>
[[nodiscard]] KEPRef<T> KEPAdopt(T* object)
{
    return KEPRef<T>::Adopt(object);
}

/// Takes a reference of its own.
template <class T>
[[nodiscard]] KEPRef<T> KEPShare(T* object)
{
    return KEPRef<T>::Share(object);
}

/// Makes a counted object that has a public constructor.
template <class T, class... Arguments>
[[nodiscard]] KEPRef<T> KEPMake(Arguments&&... arguments)
{
    return KEPAdopt(new T(std::forward<Arguments>(arguments)...));
}

/// The body of a getter: S_OK with a new reference for the caller, or S_FALSE with null.
template <class T, class Interface>
KEPStatus KEPHandOut(T* object, Interface*& out)
{
    out = KEPShare(object).Detach();
    return out ? S_OK : S_FALSE;
}

template <class T, class Interface>
KEPStatus KEPHandOut(const KEPRef<T>& object, Interface*& out)
{
    return KEPHandOut(object.Get(), out);
}
