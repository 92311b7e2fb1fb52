#pragma once

#include "gorvik/platform/base/KEPHashTable.h"

/// A place in a map that several steps can share. It starts on the first entry; an insertion invalidates it.
template <class Map>
class KEPMapIterator {
public:
    explicit KEPMapIterator(const Map& map) : _map(&map), _position(map.begin()) {}

    void Begin() { _position = _map->begin(); }
    bool End() const { return _position == _map->end(); }
    void operator++() { ++_position; }
    const typename Map::value_type& operator*() const { return *_position; }
    const typename Map::value_type* operator->() const { return &*_position; }

private:
    const Map* _map;
    typename Map::const_iterator _position;
};

using KEPMapOfIntToIntIterator = KEPMapIterator<KEPMapOfIntToInt>;
