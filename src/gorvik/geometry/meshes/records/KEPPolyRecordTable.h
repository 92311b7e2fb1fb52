#pragma once

#include "gorvik/geometry/containers/KEPPolyPagedArray.h"

/// Records under ids that count from 1 and stay valid. A removed id is handed out again, the last one first.
///
/// The free ids are chained through their own records, which give `IsDefined()`, `Free(nextFree)` and `NextFree()`.
template <class Record>
class KEPPolyRecordTable {
public:
    int Count() const { return _count; }
    int MaxId() const { return _records.Size(); }
    bool IsDefined(int id) const { return _records.HasId(id) && (*this)[id].IsDefined(); }

    /// The id is not checked.
    Record& operator[](int id) { return _records[id - 1]; }
    const Record& operator[](int id) const { return _records[id - 1]; }
    /// Null when the id is not defined.
    const Record* Find(int id) const { return IsDefined(id) ? &(*this)[id] : nullptr; }

    /// The first defined id above this one and not above the bound; 0 when there is none.
    int NextDefined(int id, int bound) const
    {
        while (id < bound) {
            if (IsDefined(++id))
                return id;
        }
        return 0;
    }

    /// Answers the record's id, or 0 when no id is left.
    int Add(Record record)
    {
        int id = _firstFree;
        if (id != 0) {
            _firstFree = (*this)[id].NextFree();
            (*this)[id] = std::move(record);
        } else {
            id = _records.PushBack(std::move(record));
        }
        _count += id != 0;
        return id;
    }

    void Remove(int id)
    {
        (*this)[id].Free(std::exchange(_firstFree, id));
        --_count;
    }

    /// Closes the gaps, keeping the order. Answers the new id for each old one: 0 for 0 and for those that were free.
    std::vector<int> Compact()
    {
        std::vector<int> newIds(static_cast<std::size_t>(MaxId()) + 1);
        int last = 0;
        for (int id = 0; (id = NextDefined(id, MaxId())) != 0;) {
            newIds[id] = ++last;
            if (last != id)
                (*this)[last] = std::move((*this)[id]);
        }
        _records.Truncate(last);
        _firstFree = 0;
        return newIds;
    }

private:
    KEPPolyPagedArray<Record> _records;
    int _count = 0;
    int _firstFree = 0;
};
