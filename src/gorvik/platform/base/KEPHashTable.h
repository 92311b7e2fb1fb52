#pragma once

#include "gorvik/platform/base/KEPStatus.h"

#include <array>
#include <bit>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

/// How a table hashes and compares its keys. The table mixes the hash, so it only has to tell keys apart.
/// This one takes integers, enumerations, pointers, and pairs and arrays of them.
struct KEPKeyTraits {
    template <class Key>
    static std::uint64_t Hash(const Key& key)
    {
        if constexpr (std::is_pointer_v<Key>) {
            return reinterpret_cast<std::uintptr_t>(key);
        } else if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>) {
            return static_cast<std::uint64_t>(key);
        } else if constexpr (requires { key.second; }) {
            return Join(Hash(key.first), Hash(key.second));
        } else {
            std::uint64_t hash = 0;
            for (const auto& element : key)
                hash = Join(hash, Hash(element));
            return hash;
        }
    }

    template <class Key>
    static bool Equal(const Key& left, const Key& right)
    {
        return left == right;
    }

    static std::uint64_t Join(std::uint64_t hash, std::uint64_t next)
    {
        return std::rotl(hash * 0xBF58476D1CE4E5B9, 29) + next;
    }
};

/// The storage of every map and set: a dense array of entries in insertion order and an open-addressed index into it.
/// During a walk, values may be written and entries removed. An insertion invalidates walks and pointers to entries.
template <class Key, class Entry, class Traits>
class KEPHashTable {
    template <class Table, class Value>
    class Cursor;

public:
    using value_type = Entry;
    using iterator = Cursor<KEPHashTable, std::conditional_t<std::is_same_v<Key, Entry>, const Entry, Entry>>;
    using const_iterator = Cursor<const KEPHashTable, const Entry>;

    KEPHashTable() = default;
    /// The size is only a hint.
    explicit KEPHashTable(int expectedSize, Traits traits = {}) : _traits(std::move(traits)) { Reserve(expectedSize); }

    KEPHashTable(const KEPHashTable& other)
        : _entries(other._entries),
          _slots(other._slots),
          _removed(other._removed),
          _size(other._size),
          _first(other._first),
          _shift(other._shift),
          _traits(other._traits)
    {
        _removed.reserve(_slots.size() / 2);
    }
    KEPHashTable(KEPHashTable&& other) noexcept : _traits(other._traits) { Swap(other); }
    KEPHashTable& operator=(KEPHashTable other) noexcept
    {
        Swap(other);
        return *this;
    }

    int Size() const { return static_cast<int>(_size); }
    bool IsEmpty() const { return _size == 0; }
    bool Contains(const Key& key) const { return FindEntry(key) != nullptr; }

    /// S_FALSE when the key is absent. It allocates nothing, so destructors may call it.
    KEPStatus Remove(const Key& key)
    {
        if (_size == 0)
            return S_FALSE;
        const std::size_t slot = Probe(key, Mix(key));
        if (_slots[slot] == 0)
            return S_FALSE;
        const std::size_t position = PositionIn(_slots[slot]);
        MarkRemoved(position);
        CloseSlot(slot);
        _entries[position] = Entry();
        return S_OK;
    }

    /// Keeps the storage, and costs no more than filling the table did.
    void RemoveAll()
    {
        if (_entries.empty())
            return;
        if (_entries.size() < _slots.size() / 32)
            ClearUsedSlots();
        else
            _slots.assign(_slots.size(), 0);
        _entries.clear();
        _removed.clear();
        _size = _first = 0;
    }

    void Reserve(int size)
    {
        if (size > 0 && static_cast<std::size_t>(size) > _slots.size() / 2) {
            _entries.reserve(size);
            Rebuild(size);
        }
    }

    /// The heap bytes that the table holds.
    std::size_t SizeOf() const
    {
        return _entries.capacity() * sizeof(Entry) + _slots.capacity() * sizeof(Slot) + _removed.capacity();
    }

    iterator begin() { return {this, _first}; }
    iterator end() { return {this, _entries.size()}; }
    const_iterator begin() const { return {this, _first}; }
    const_iterator end() const { return {this, _entries.size()}; }

protected:
    const Entry* FindEntry(const Key& key) const
    {
        if (_size == 0)
            return nullptr;
        const Slot found = _slots[Probe(key, Mix(key))];
        return found == 0 ? nullptr : &_entries[PositionIn(found)];
    }

    /// The entry of the key, made by makeEntry when there is none, and whether it is new.
    template <class MakeEntry>
    std::pair<Entry&, bool> FindOrAddEntry(const Key& key, MakeEntry makeEntry)
    {
        const std::uint64_t hash = Mix(key);
        std::size_t slot = 0;
        if (!_slots.empty()) {
            slot = Probe(key, hash);
            if (_slots[slot] != 0)
                return {_entries[PositionIn(_slots[slot])], false};
        }
        // Made before anything moves: the key or the value may refer to an entry of this table.
        Entry entry = makeEntry();
        if (_entries.size() >= _slots.size() / 2) {
            Rebuild(_size + _size / 2 + 1);
            slot = FindFreeSlot(hash);
        }
        _entries.push_back(std::move(entry));
        _slots[slot] = MakeSlot(hash, _entries.size() - 1);
        ++_size;
        return {_entries.back(), true};
    }

private:
    // A slot is 0 when free. Else its low bits are the entry's position plus 1, and the bits that the size of the
    // index leaves over repeat some of the hash, so that a probe seldom reads an entry in vain.
    using Slot = std::uint32_t;

    template <class Table, class Value>
    class Cursor {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<Value>;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Cursor() = default;
        Cursor(Table* table, std::size_t position) : _table(table), _position(position) {}

        Value& operator*() const { return _table->_entries[_position]; }
        Value* operator->() const { return &**this; }
        Cursor& operator++()
        {
            _position = _table->SkipRemoved(_position + 1);
            return *this;
        }
        Cursor operator++(int) { return std::exchange(*this, ++Cursor(*this)); }
        bool operator==(const Cursor&) const = default;

    private:
        Table* _table = nullptr;
        std::size_t _position = 0;
    };

    static const Key& KeyOf(const Entry& entry)
    {
        if constexpr (std::is_same_v<Key, Entry>)
            return entry;
        else
            return entry.key;
    }

    std::uint64_t Mix(const Key& key) const { return _traits.Hash(key) * 0x9E3779B97F4A7C15; }
    Slot Mask() const { return static_cast<Slot>(_slots.size() - 1); }
    std::size_t Home(std::uint64_t hash) const { return hash >> _shift; }
    Slot Tag(std::uint64_t hash) const { return static_cast<Slot>(hash >> 8) & ~Mask(); }
    Slot MakeSlot(std::uint64_t hash, std::size_t position) const
    {
        return Tag(hash) | static_cast<Slot>(position + 1);
    }
    std::size_t PositionIn(Slot slot) const { return (slot & Mask()) - 1; }

    /// The slot that holds the key, or the free one where it belongs.
    std::size_t Probe(const Key& key, std::uint64_t hash) const
    {
        const Slot tag = Tag(hash);
        for (std::size_t slot = Home(hash);; slot = (slot + 1) & Mask()) {
            const Slot found = _slots[slot];
            if (found == 0 || ((found & ~Mask()) == tag && _traits.Equal(KeyOf(_entries[PositionIn(found)]), key)))
                return slot;
        }
    }

    std::size_t FindFreeSlot(std::uint64_t hash) const
    {
        std::size_t slot = Home(hash);
        while (_slots[slot] != 0)
            slot = (slot + 1) & Mask();
        return slot;
    }

    /// Frees a slot and moves back those that probed past it.
    void CloseSlot(std::size_t hole)
    {
        for (std::size_t slot = (hole + 1) & Mask(); _slots[slot] != 0; slot = (slot + 1) & Mask()) {
            const std::size_t home = Home(Mix(KeyOf(_entries[PositionIn(_slots[slot])])));
            if (((slot - home) & Mask()) >= ((slot - hole) & Mask())) {
                _slots[hole] = _slots[slot];
                hole = slot;
            }
        }
        _slots[hole] = 0;
    }

    /// Every used slot is in the run that starts at the home of some key.
    void ClearUsedSlots()
    {
        for (const Entry& entry : std::as_const(*this)) {
            for (std::size_t slot = Home(Mix(KeyOf(entry))); _slots[slot] != 0; slot = (slot + 1) & Mask())
                _slots[slot] = 0;
        }
    }

    void MarkRemoved(std::size_t position)
    {
        if (position >= _removed.size())
            _removed.resize(_entries.size());
        _removed[position] = 1;
        --_size;
        _first = SkipRemoved(_first);
    }

    std::size_t SkipRemoved(std::size_t position) const
    {
        while (position < _removed.size() && _removed[position])
            ++position;
        return position;
    }

    /// Drops the removed entries and makes an index for at least that many live ones.
    [[gnu::noinline]] void Rebuild(std::size_t size)
    {
        std::vector<Slot> slots(std::bit_ceil(size < 4 ? 8 : 2 * size));
        // The index holds at most half as many entries as it has slots.
        _removed.reserve(slots.size() / 2);
        _slots = std::move(slots);
        _shift = 64 - std::countr_zero(_slots.size());
        if (!_removed.empty())
            DropRemoved();
        for (std::size_t position = 0; position < _entries.size(); ++position) {
            const std::uint64_t hash = Mix(KeyOf(_entries[position]));
            _slots[FindFreeSlot(hash)] = MakeSlot(hash, position);
        }
    }

    void DropRemoved()
    {
        std::size_t kept = 0;
        for (std::size_t position = _first; position < _entries.size(); position = SkipRemoved(position + 1), ++kept) {
            if (kept != position)
                _entries[kept] = std::move(_entries[position]);
        }
        _entries.resize(kept);
        _removed.clear();
        _first = 0;
    }

    void Swap(KEPHashTable& other) noexcept
    {
        _entries.swap(other._entries);
        _slots.swap(other._slots);
        _removed.swap(other._removed);
        std::swap(_size, other._size);
        std::swap(_first, other._first);
        std::swap(_shift, other._shift);
        std::swap(_traits, other._traits);
    }

    std::vector<Entry> _entries;
    std::vector<Slot> _slots; ///< A power of two, at most half of them used.
    /// By position; the entries past its end are live. It has room for as many entries as the index can hold, so that
    /// a removal cannot fail.
    std::vector<std::uint8_t> _removed;
    std::size_t _size = 0;
    std::size_t _first = 0; ///< The first live entry.
    int _shift = 0;
    [[no_unique_address]] Traits _traits;
};

/// An entry of a map. The key must not be changed.
template <class Key, class Value>
struct KEPHashEntry {
    Key key{};
    Value value{};
};

/// A map that takes any key and is walked in insertion order: `for (auto& [key, value] : map)`.
template <class Key, class Value, class Traits = KEPKeyTraits>
class KEPHashMap : public KEPHashTable<Key, KEPHashEntry<Key, Value>, Traits> {
    using Entry = KEPHashEntry<Key, Value>;

public:
    using KEPHashTable<Key, Entry, Traits>::KEPHashTable;

    /// The value of the key, null when it is absent.
    const Value* Find(const Key& key) const
    {
        const Entry* entry = this->FindEntry(key);
        return entry ? &entry->value : nullptr;
    }
    Value* Find(const Key& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }

    /// A copy of the key's value, or the fallback when it is absent.
    Value GetOr(const Key& key, Value fallback = {}) const
    {
        const Value* value = Find(key);
        return value ? *value : fallback;
    }

    /// S_FALSE when the key is already there; it then keeps its first value.
    KEPStatus Insert(const Key& key, Value value)
    {
        return FindOrInsert(key, std::move(value)).second ? S_OK : S_FALSE;
    }

    /// The key's value, which is the given one when the key is new, and whether it is.
    std::pair<Value&, bool> FindOrInsert(const Key& key, Value value)
    {
        const auto [entry, isNew] = this->FindOrAddEntry(key, [&] { return Entry{key, std::move(value)}; });
        return {entry.value, isNew};
    }

    /// The key's value, made by default when the key is new.
    Value& operator[](const Key& key)
    {
        return this->FindOrAddEntry(key, [&] { return Entry{key, Value()}; }).first.value;
    }
};

/// A set that takes any key and is walked in insertion order.
template <class Key, class Traits = KEPKeyTraits>
class KEPHashSet : public KEPHashTable<Key, Key, Traits> {
public:
    using KEPHashTable<Key, Key, Traits>::KEPHashTable;

    /// The stored key that equals this one, null when there is none.
    const Key* Find(const Key& key) const { return this->FindEntry(key); }

    /// S_FALSE when the key is already there.
    KEPStatus Insert(const Key& key)
    {
        return this->FindOrAddEntry(key, [&] { return key; }).second ? S_OK : S_FALSE;
    }
};

using KEPSetOfInt = KEPHashSet<int>;
using KEPSetOfPtr = KEPHashSet<const void*>;
using KEPMapOfIntToInt = KEPHashMap<int, int>;
using KEPMapOfIntIntToInt = KEPHashMap<std::pair<int, int>, int>;
using KEPMapOfPtrToInt = KEPHashMap<const void*, int>;
