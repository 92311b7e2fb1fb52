#pragma once

#include "gorvik/platform/base/KEPHashTable.h"

#include <algorithm>
#include <utility>
#include <vector>

/// Ids by id, 0 for an id that has none. The usual ids, from 0 to about twice the count given, are found in an array;
/// the others, negative or far apart, in a hash map.
class KEPPolyIdTable {
public:
    explicit KEPPolyIdTable(int nbIds) : _usual(2 * static_cast<std::size_t>(std::max(nbIds, 0)) + 1) {}

    int GetOr(int id) const { return IsUsual(id) ? _usual[id] : GetOther(id); }
    /// Whether the id had none, or 0.
    bool Set(int id, int value) { return IsUsual(id) ? std::exchange(_usual[id], value) == 0 : SetOther(id, value); }

private:
    bool IsUsual(int id) const { return static_cast<std::size_t>(id) < _usual.size(); }
    [[gnu::noinline]] int GetOther(int id) const { return _others.GetOr(id); }
    [[gnu::noinline]] bool SetOther(int id, int value)
    {
        const bool isNew = !_others.Contains(id);
        _others[id] = value;
        return isNew;
    }

    std::vector<int> _usual;
    KEPMapOfIntToInt _others;
};
