/*
 * Holds a vertex's first value inside its record and puts further ones in a vector made on demand.
 * Find and Unset go through Count first, so a record that is not set is not searched. Its default
 * key of 0 would otherwise match a lookup of key 0.
 */
#pragma once

#include "gorvik/geometry/containers/KEPPolyPagedArray.h"
#include "gorvik/platform/base/KEPList.h"

#include <algorithm>

/// Any number of values for each vertex from 1, each under its own key. A vertex's first value needs no allocation.
template <class Value>
class KEPPolyKeyedVertexValues {
public:
    /// Null when the vertex has nothing under the key.
    const Value* Find(int vertex, int key) const
    {
        // The pointer given back leads into the storage, so a later Set or Unset on the vertex can
        // invalidate it.
        const Entry* entry = Count(vertex) > 0 ? FindEntry(_records[vertex - 1], key) : nullptr;
        return entry ? &entry->value : nullptr;
    }

    int Count(int vertex) const
    {
        if (!_records.HasId(vertex) || !_records[vertex - 1].isSet)
            return 0;
        const auto& others = _records[vertex - 1].others;
        // Unset can leave the vector allocated but empty, so its size counts, not its presence.
        return 1 + (others ? static_cast<int>(others->size()) : 0);
    }

    /// E_FAIL beyond the largest vertex that was ever set.
    KEPStatus GetKeys(int vertex, KEPRawCollint& keys) const
    {
        keys.RemoveAll();
        for (int rank = 0; rank < Count(vertex); ++rank) {
            const Record& record = _records[vertex - 1];
            keys.Append(rank == 0 ? record.first.key : (*record.others)[rank - 1].key);
        }
        return _records.HasId(vertex) ? S_OK : E_FAIL;
    }

    KEPStatus Set(int vertex, int key, const Value& value)
    {
        if (vertex < 1)
            return E_FAIL;
        // The maximum keeps this from shrinking: with 10 records, vertex 3 leaves 10 and vertex 12
        // makes 12.
        _records.Resize(std::max(vertex, _records.Size()));
        Record& record = _records[vertex - 1];
        // Marks the record as set and tells whether it already was, so a fresh record takes any
        // key, 0 included, without a search.
        if (!std::exchange(record.isSet, true)) {
            record.first = {key, value};
        } else if (Entry* entry = FindEntry(record, key)) {
            entry->value = value;
        } else {
            if (!record.others)
                record.others = std::make_unique<std::vector<Entry>>();
            record.others->push_back({key, value});
        }
        return S_OK;
    }

    /// The last value takes the place of the first; any other is closed up on.
    KEPStatus Unset(int vertex, int key)
    {
        if (!Find(vertex, key))
            return E_FAIL;
        Record& record = _records[vertex - 1];
        if (Count(vertex) == 1) {
            // This clears isSet too. The vertex keeps its record, so GetKeys then gives no keys
            // but still S_OK.
            record = {};
        } else if (record.first.key == key) {
            // A count above 1 means that others exists and is not empty. Removing key 4 from 4, 7,
            // 9 leaves 9, 7, so the order of keys can change.
            record.first = record.others->back();
            record.others->pop_back();
        } else {
            std::erase_if(*record.others, [&](const Entry& entry) { return entry.key == key; });
        }
        return S_OK;
    }

private:
    struct Entry {
        int key = 0;
        Value value{};
    };

    struct Record {
        Entry first;
        bool isSet = false;
        std::unique_ptr<std::vector<Entry>> others;
    };

    // The result is const when the record is, which lets Find and Set share this search.
    template <class SomeRecord>
    static auto FindEntry(SomeRecord& record, int key) -> decltype(&record.first)
    {
        if (record.first.key == key)
            return &record.first;
        if (!record.others)
            return nullptr;
        const auto found = std::ranges::find(*record.others, key, &Entry::key);
        return found != record.others->end() ? &*found : nullptr;
    }

    KEPPolyPagedArray<Record> _records;
};
