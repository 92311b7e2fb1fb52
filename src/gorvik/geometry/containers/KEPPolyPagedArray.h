#pragma once

#include "gorvik/platform/base/KEPStatus.h"

#include <bit>
#include <cassert>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

/// A growable array whose records never move: they live in pages of about a kilobyte at most.
/// Slots count from 0 and are not checked; users keep the record of id n in slot n - 1.
template <class Record>
class KEPPolyPagedArray {
public:
    static constexpr unsigned int PageShift = std::bit_width(512 / sizeof(Record));
    static constexpr unsigned int PageSize = 1U << PageShift;

    KEPPolyPagedArray() = default;
    KEPPolyPagedArray(const KEPPolyPagedArray& other)
    {
        for (int slot = 0; slot < other._size; ++slot)
            PushBack(other[slot]);
    }
    KEPPolyPagedArray(KEPPolyPagedArray&& other) noexcept
        : _pages(std::move(other._pages)), _size(std::exchange(other._size, 0))
    {}
    KEPPolyPagedArray& operator=(KEPPolyPagedArray other) noexcept
    {
        _pages.swap(other._pages);
        std::swap(_size, other._size);
        return *this;
    }

    int Size() const { return _size; }
    /// Whether the 1-based id has a record.
    bool HasId(int id) const { return static_cast<unsigned int>(id) - 1 < static_cast<unsigned int>(_size); }

    Record& operator[](int slot) { return const_cast<Record&>(std::as_const(*this)[slot]); }
    const Record& operator[](int slot) const
    {
        assert(slot >= 0 && slot < _size);
        const auto index = static_cast<unsigned int>(slot);
        return _pages[index >> PageShift][index & (PageSize - 1)];
    }

    /// Answers the new size, which is the record's id, or 0 when no id is left.
    int PushBack(Record record = {})
    {
        if (_size == std::numeric_limits<int>::max())
            return 0;
        if (static_cast<std::size_t>(_size >> PageShift) == _pages.size())
            AddPage();
        (*this)[_size++] = std::move(record);
        return _size;
    }

    /// Appends default records, or truncates, to reach the size.
    void Resize(int size)
    {
        Truncate(size);
        while (_size < size)
            PushBack();
    }

    /// Drops the records from that count on, with what they own, and frees the pages that no longer hold any.
    KEPStatus Truncate(int count)
    {
        if (count >= _size)
            return S_OK;
        const unsigned int kept = count > 0 ? count : 0;
        for (unsigned int slot = kept; slot % PageSize != 0; ++slot)
            _pages[slot >> PageShift][slot % PageSize] = Record();
        _pages.resize((kept + PageSize - 1) >> PageShift);
        _pages.shrink_to_fit();
        _size = static_cast<int>(kept);
        return S_OK;
    }

    /// Doubles the room of the page table, which starts at two pages.
    KEPStatus GrowPageTable()
    {
        _pages.reserve(_pages.capacity() == 0 ? 2 : 2 * _pages.capacity());
        return S_OK;
    }

    /// The heap bytes that the pages and their table hold.
    std::size_t SizeOf() const
    {
        return _pages.capacity() * sizeof(Record*) + _pages.size() * PageSize * sizeof(Record);
    }

private:
    [[gnu::noinline]] void AddPage()
    {
        if (_pages.size() == _pages.capacity())
            GrowPageTable();
        _pages.push_back(std::make_unique<Record[]>(PageSize));
    }

    std::vector<std::unique_ptr<Record[]>> _pages;
    int _size = 0;
};
