#pragma once

#include "gorvik/platform/base/KEPAssert.h"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

/// A list whose positions run from 1 to Size. A removal keeps the order of the others.
/// A position outside the list is a failed assertion: reads give a default value and edits do nothing.
template <class T>
class KEPList {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    KEPList() = default;
    /// An empty list with room for that many elements.
    explicit KEPList(int capacity) { Reserve(capacity); }
    KEPList(const T* values, int count) : _values(values, values + (count > 0 ? count : 0)) {}
    KEPList(std::initializer_list<T> values) : _values(values) {}

    int Size() const { return static_cast<int>(_values.size()); }
    bool IsEmpty() const { return _values.empty(); }

    T& operator[](int position) { return KEP_ASSERT(IsPosition(position)) ? _values[position - 1] : Spare(); }
    const T& operator[](int position) const
    {
        return KEP_ASSERT(IsPosition(position)) ? _values[position - 1] : Spare();
    }

    /// The position of the first element equal to the value, 0 when there is none.
    int Locate(const T& value) const
    {
        for (std::size_t i = 0; i < _values.size(); ++i) {
            if (_values[i] == value)
                return static_cast<int>(i) + 1;
        }
        return 0;
    }

    void Append(T value) { _values.push_back(std::move(value)); }

    /// The value takes the position, which may be one past the end.
    void InsertAt(int position, T value)
    {
        if (KEP_ASSERT(position >= 1 && position <= Size() + 1))
            _values.insert(_values.begin() + (position - 1), std::move(value));
    }

    void RemovePosition(int position)
    {
        if (KEP_ASSERT(IsPosition(position)))
            _values.erase(_values.begin() + (position - 1));
    }

    /// Removes the first element equal to the value and answers the position it had, 0 when there is none.
    int RemoveValue(const T& value)
    {
        const int position = Locate(value);
        if (position != 0)
            RemovePosition(position);
        return position;
    }

    /// Keeps the storage, so that a list reused in a loop allocates once.
    void RemoveAll() { _values.clear(); }
    void Resize(int size) { _values.resize(size > 0 ? size : 0); }
    void Reserve(int capacity) { _values.reserve(capacity > 0 ? capacity : 0); }

    iterator begin() { return _values.begin(); }
    iterator end() { return _values.end(); }
    const_iterator begin() const { return _values.begin(); }
    const_iterator end() const { return _values.end(); }

    bool operator==(const KEPList&) const = default;

private:
    bool IsPosition(int position) const { return static_cast<std::size_t>(position) - 1 < _values.size(); }

    [[gnu::cold, gnu::noinline]] static T& Spare()
    {
        static thread_local T spare;
        return spare = T();
    }

    std::vector<T> _values;
};

/// A list of pointers that holds no reference on its elements.
template <class T>
using KEPListPtr = KEPList<T*>;

using KEPRawCollint = KEPList<int>;
using KEPRawCollfloat = KEPList<float>;
using KEPRawColldouble = KEPList<double>;
using KEPRawCollPV = KEPList<void*>;
