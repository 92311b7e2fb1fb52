#pragma once

#include "gorvik/platform/base/KEPAssert.h"

#include <bit>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

/// The darts, or the cells of one kind, that a body owns, oldest first. A deletion leaves a hole instead of shifting
/// the others, and the holes are closed once they are the majority. A walk does not survive a deletion.
template <class T>
class KEPPolyBodyList {
    using Places = std::vector<std::unique_ptr<T>>;

public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(typename Places::const_iterator place, typename Places::const_iterator end) : _place(place), _end(end)
        {
            while (_place != _end && !*_place)
                ++_place;
        }
        T* operator*() const { return _place->get(); }
        Iterator& operator++() { return *this = Iterator(_place + 1, _end); }
        Iterator operator++(int) { return std::exchange(*this, Iterator(_place + 1, _end)); }
        bool operator==(const Iterator&) const = default;

    private:
        typename Places::const_iterator _place, _end;
    };

    Iterator begin() const { return {_places.begin(), _places.end()}; }
    Iterator end() const { return {_places.end(), _places.end()}; }
    int Size() const { return static_cast<int>(_places.size() - _nbHoles); }
    bool Contains(const T& element) const
    {
        return element._place < _places.size() && _places[element._place].get() == &element;
    }
    /// A number of the element below GetNbIndices, which no other element of the list has, for tables that stand
    /// beside the list. It holds until the list changes.
    static std::size_t IndexOf(const T& element) { return element._place; }
    std::size_t GetNbIndices() const { return _places.size(); }

    /// Positions run from 1. Null above the size; one below 1 is also a failed assertion.
    T* At(int position) const
    {
        if (!KEP_ASSERT(position >= 1) || position > Size())
            return nullptr;
        return _places[_nbHoles == 0 ? position - 1 : PlaceOf(position)].get();
    }

    T& Append(std::unique_ptr<T> element)
    {
        if (_places.size() == _holes.size() * BlockSize)
            AddBlock();
        element->_place = static_cast<unsigned int>(_places.size());
        return *_places.emplace_back(std::move(element));
    }

    /// The element must be in the list.
    void Delete(T& element)
    {
        const std::size_t place = element._place;
        _places[place].reset();
        for (std::size_t node = place / BlockSize + 1; node <= _holes.size(); node += Span(node))
            ++_holes[node - 1];
        if (++_nbHoles > _places.size() / 2)
            CloseHoles();
    }

    /// Deletes from the last to the first.
    void DeleteAll()
    {
        while (!_places.empty())
            _places.pop_back();
        _holes.clear();
        _nbHoles = 0;
    }

private:
    static constexpr std::size_t BlockSize = 16;

    /// The number of blocks whose holes a node of the tree counts: its own, and those just before it.
    static std::size_t Span(std::size_t node) { return node & -node; }

    void AddBlock()
    {
        const std::size_t node = _holes.size() + 1;
        unsigned int holes = 0;
        for (std::size_t step = 1; step < Span(node); step *= 2)
            holes += _holes[node - step - 1];
        _holes.push_back(holes);
    }

    std::size_t PlaceOf(std::size_t position) const
    {
        std::size_t block = 0;
        for (std::size_t step = std::bit_floor(_holes.size()); step != 0; step /= 2) {
            if (block + step > _holes.size())
                continue;
            if (const std::size_t elements = step * BlockSize - _holes[block + step - 1]; elements < position) {
                position -= elements;
                block += step;
            }
        }
        std::size_t place = block * BlockSize;
        while (!_places[place] || --position != 0)
            ++place;
        return place;
    }

    void CloseHoles()
    {
        std::erase(_places, nullptr);
        for (std::size_t place = 0; place < _places.size(); ++place)
            _places[place]->_place = static_cast<unsigned int>(place);
        _holes.assign((_places.size() + BlockSize - 1) / BlockSize, 0);
        _nbHoles = 0;
    }

    Places _places;
    /// A binary indexed tree over blocks of places, which finds a position among the holes in logarithmic time.
    std::vector<unsigned int> _holes;
    std::size_t _nbHoles = 0;
};
