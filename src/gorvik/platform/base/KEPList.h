#pragma once

#include "gorvik/platform/base/KEPAssert.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

/// How a list that is emptied treats its storage.
struct KEPCollec {
    enum MemoryHandling : int {
        eKeepMemory = 0, ///< the storage stays, for a list that fills again
        eFreeMemory = 1, ///< the storage is given back
    };
};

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
    /// Sets the size: new positions hold default values, positions beyond it are dropped.
    void Size(int size) { Resize(size); }
    bool IsEmpty() const { return _values.empty(); }

    T& operator[](int position) { return CheckPosition(position) ? _values[position - 1] : Spare(); }
    const T& operator[](int position) const { return CheckPosition(position) ? _values[position - 1] : Spare(); }

    /// The position of the first element equal to the value from the start position on, 0 when there is none.
    int Locate(const T& value, int start = 1) const
    {
        for (std::size_t i = start > 1 ? static_cast<std::size_t>(start) - 1 : 0; i < _values.size(); ++i) {
            if (_values[i] == value)
                return static_cast<int>(i) + 1;
        }
        return 0;
    }

    /// How many elements equal the value.
    int NbOccur(const T& value) const { return static_cast<int>(std::ranges::count(_values, value)); }

    void Append(T value) { _values.push_back(std::move(value)); }
    /// Appends the other list's elements in their order; a list may append itself.
    void Append(const KEPList& other)
    {
        const std::size_t count = other._values.size();
        _values.reserve(_values.size() + count);
        for (std::size_t i = 0; i < count; ++i)
            _values.push_back(other._values[i]);
    }

    /// The value takes the position, which may be one past the end.
    void InsertAt(int position, T value)
    {
        if (KEP_ASSERT(position >= 1 && position <= Size() + 1))
            _values.insert(_values.begin() + (position - 1), std::move(value));
    }

    void RemovePosition(int position)
    {
        if (CheckPosition(position))
            _values.erase(_values.begin() + (position - 1));
    }
    /// Removes count elements from the position on; a range that leaves the list is a failed assertion.
    void RemovePosition(int position, int count)
    {
        if (count == 0)
            return;
        if (KEP_ASSERT(count > 0 && IsPosition(position) && count <= Size() - position + 1))
            _values.erase(_values.begin() + (position - 1), _values.begin() + (position - 1 + count));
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
    void RemoveAll(KEPCollec::MemoryHandling memory)
    {
        if (memory == KEPCollec::eFreeMemory)
            std::vector<T>().swap(_values);
        else
            _values.clear();
    }

    /// Removes the default values (the null pointers of a pointer list) and answers how many went.
    int RemoveNulls() { return static_cast<int>(std::erase(_values, T())); }

    /// Keeps the first of equal elements, in order; the others are appended to the removed list when there is
    /// one. Answers how many went. The elements need an order (std::less).
    int RemoveDuplicates(KEPList* removed = nullptr)
    {
        std::vector<std::size_t> byValue(_values.size());
        for (std::size_t i = 0; i < byValue.size(); ++i)
            byValue[i] = i;
        std::ranges::stable_sort(byValue, std::less<T>(), [this](std::size_t i) -> const T& { return _values[i]; });
        std::vector<bool> isRepeat(_values.size(), false);
        for (std::size_t i = 1; i < byValue.size(); ++i)
            isRepeat[byValue[i]] = !std::less<T>()(_values[byValue[i - 1]], _values[byValue[i]]);
        return KeepUnless(isRepeat, removed);
    }

    /// Removes every element that the other list holds, and answers how many went.
    int Remove(const KEPList& other)
    {
        std::vector<T> unwanted(other._values);
        std::ranges::sort(unwanted, std::less<T>());
        std::vector<bool> isUnwanted(_values.size(), false);
        for (std::size_t i = 0; i < _values.size(); ++i)
            isUnwanted[i] = std::ranges::binary_search(unwanted, _values[i], std::less<T>());
        return KeepUnless(isUnwanted, nullptr);
    }

    void Swap(int first, int second)
    {
        if (CheckPosition(first) && CheckPosition(second))
            std::swap(_values[first - 1], _values[second - 1]);
    }

    /// Sorts by a comparison that answers a negative number when its left element goes first; equal elements
    /// keep their order.
    template <class Comparison>
    void QuickSort(Comparison compare)
    {
        std::ranges::stable_sort(_values,
                                 [&compare](const T& left, const T& right) { return compare(left, right) < 0; });
    }

    /// Copies the first elements into the array, at most count of them, and answers how many it copied.
    int FillArray(T* array, int count) const
    {
        const int copied = std::clamp(count, 0, Size());
        std::copy_n(_values.begin(), copied, array);
        return copied;
    }
    void Resize(int size) { _values.resize(size > 0 ? size : 0); }
    void Reserve(int capacity) { _values.reserve(capacity > 0 ? capacity : 0); }

    iterator begin() { return _values.begin(); }
    iterator end() { return _values.end(); }
    const_iterator begin() const { return _values.begin(); }
    const_iterator end() const { return _values.end(); }

    bool operator==(const KEPList&) const = default;

    /// The result receives, once each and in the first list's order, the elements that both lists hold.
    /// The result may be either list.
    static void Intersection(const KEPList& first, const KEPList& second, KEPList& result)
    {
        std::vector<T> inSecond(second._values);
        std::ranges::sort(inSecond, std::less<T>());
        KEPList common;
        for (const T& value : first._values) {
            if (std::ranges::binary_search(inSecond, value, std::less<T>()))
                common.Append(value);
        }
        common.RemoveDuplicates();
        result = std::move(common);
    }

    /// Compares two lists element by element with a comparison of elements, then by size: a negative number,
    /// 0 or a positive number when the first list goes before, with or after the second.
    template <class Comparison>
    static int Compare(const KEPList& first, const KEPList& second, Comparison compare)
    {
        const std::size_t common = std::min(first._values.size(), second._values.size());
        for (std::size_t i = 0; i < common; ++i) {
            if (const int order = compare(first._values[i], second._values[i]); order != 0)
                return order < 0 ? -1 : 1;
        }
        return first.Size() < second.Size() ? -1 : (first.Size() > second.Size() ? 1 : 0);
    }

private:
    /// Drops the marked elements, keeping the others in order, and hands the dropped ones to a list if asked.
    int KeepUnless(const std::vector<bool>& isDropped, KEPList* dropped)
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _values.size(); ++i) {
            if (!isDropped[i]) {
                if (kept != i)
                    _values[kept] = std::move(_values[i]);
                ++kept;
            } else if (dropped) {
                dropped->Append(_values[i]);
            }
        }
        const int count = static_cast<int>(_values.size() - kept);
        _values.resize(kept);
        return count;
    }

    bool IsPosition(int position) const { return static_cast<std::size_t>(position) - 1 < _values.size(); }
    /// A position outside the list is reported with the condition text that callers of the platform's lists know.
    bool CheckPosition(int position) const
    {
        return KEPCheckAssertion(IsPosition(position), "AssertionFailed:iPos > 0 && iPos <= _Size", __FILE_NAME__,
                                 __LINE__);
    }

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
