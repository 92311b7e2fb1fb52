#pragma once

#include "gorvik/voxel/records/internal/MemoryArea.h"

#include <functional>
#include <optional>

/// Keeps lists of ids, the records, in the blocks of a few memory areas.
/// Ids of a common length follow each other; others are each led by a length word and padded to whole words.
class KEPPolyRecordManager {
public:
    /// An area number fits in one byte.
    static constexpr int MaxNbAreas = 255;

    /// Where a record lies. Areas count from 1; area 0 is a record without ids.
    struct Record {
        int area = 0;
        int block = 0;
    };

    /// Told of the records of an area that a compaction has moved.
    using MoveCallback = std::function<void(int area, std::span<const MemoryArea::Move> moves)>;

    KEPPolyRecordManager(int commonIdLength, MoveCallback onMoves);

    /// 0 when ids have any length.
    int GetCommonIdLength() const { return _commonIdLength; }
    /// Ignored once ids are stored.
    void SetCommonIdLength(int length);
    void SetInitialNbIds(int count) { _initialNbIds = count; }
    void SetMaxAreaSize(int words) { _maxAreaSize = std::max(words, 0); }

    /// Appends an id, cut or padded with zeros to the common length, and moves the record when it must.
    /// False when there is no room; the record then keeps the ids it had.
    bool AddId(std::span<const char> id, Record& record);
    /// The id at a byte offset of the record, which starts at 0 and is moved past the id. Null data at the end.
    std::span<char> NextId(Record record, int& offset);
    /// Null data when the record has no id of that rank, counted from 0.
    std::span<char> GetId(Record record, int rank);
    int GetNbIds(Record record);

    long long GetSizeInMemory() const;
    long long GetFreeBytes() const;

    /// Both answer 0 or the code of a fault.
    int Check() const;
    int CheckRecord(Record record) const;
    void DumpAreas(KEPZOLOutput& output) const;

private:
    static constexpr int DefaultMaxAreaSize = 1'024'000;
    static constexpr int DefaultInitialNbIds = 10;

    /// The areas that could make room when no block fits, 0 for none.
    struct Candidates {
        int toCompact = 0;
        int freeWords = 0;
        int toGrow = 0;
        int roomToGrow = 0;
    };

    int GetNbAreas() const { return static_cast<int>(_areas.size()); }
    MemoryArea& Area(int number) { return _areas[number - 1]; }
    int GetUsedBytes(Record record) { return record.area == 0 ? 0 : Area(record.area).GetUsedBytes(record.block); }

    bool Relocate(Record& record, int preferred, int minimum);
    std::optional<Record> FindFreeBlock(int preferred, int minimum);
    /// The sizes are the preferred one and, when it is smaller, the minimum.
    std::optional<Record> MakeFreeBlock(std::span<const int> sizes, const Candidates& best);
    /// Takes the area as the one to compact when it has the most free words so far, or else as the one to grow when it
    /// has the most room.
    void Weigh(int area, int minimum, Candidates& best);
    std::optional<Record> Fit(int area, int length);
    std::optional<Record> CompactAndFit(int area, int length);
    std::optional<Record> Extend(int area, int length, bool force);

    int _commonIdLength;
    int _maxAreaSize = DefaultMaxAreaSize;
    int _initialNbIds = DefaultInitialNbIds;
    std::vector<MemoryArea> _areas;
    MoveCallback _onMoves;
    std::vector<char> _movedPayload;
    std::vector<char> _addedId;
};
