/*
 * Stores each record as one block and moves it to a larger block when an added id no longer fits.
 * AddId computes a minimum and a preferred length, and Relocate saves the payload, frees the old
 * block and looks for a new one. The search takes a block that fits as it is, and failing that
 * compacts an area, grows one or adds one. Compaction renumbers blocks, so the callback has to
 * update the records held elsewhere before they are used again.
 */
#include "gorvik/voxel/records/internal/KEPPolyRecordManager.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int WordBytes = MemoryArea::WordBytes;
constexpr int MinAreaSize = 500;
constexpr int GrowthFactor = 3;
constexpr int SpareWords = 10;
constexpr int AreaIncrement = 4096;
/// An area is compacted before another is grown only when this many blocks would fit in its gaps.
constexpr long long WorthwhileCompaction = 100;
constexpr long long LargestRecordBytes = 1 << 30;

// These codes start after the faults of MemoryArea, which end at 8, so one number tells them all
// apart.
enum RecordFault { eSound = 0, eNoSuchArea = 9, eOutsideArea = 10, eNotABlock = 11 };

int BlockLengthFor(long long payloadBytes)
{
    // The cap comes before the cast, so a large byte count cannot overflow the int.
    return MemoryArea::WordsFor(static_cast<int>(std::min(payloadBytes, LargestRecordBytes))) + MemoryArea::HeaderWords;
}

} // namespace

KEPPolyRecordManager::KEPPolyRecordManager(int commonIdLength, MoveCallback onMoves)
    : _commonIdLength(std::max(commonIdLength, 0)), _onMoves(std::move(onMoves))
{}

void KEPPolyRecordManager::SetCommonIdLength(int length)
{
    // The stored bytes do not say which layout they have, so the length is fixed as soon as an
    // area exists.
    if (_areas.empty())
        _commonIdLength = std::max(length, 0);
}

bool KEPPolyRecordManager::AddId(std::span<const char> id, Record& record)
{
    const long long used = GetUsedBytes(record);
    const int idBytes = _commonIdLength > 0 ? _commonIdLength : static_cast<int>(id.size());
    const int prefixBytes = _commonIdLength > 0 ? 0 : WordBytes;
    if (used + prefixBytes + idBytes > LargestRecordBytes)
        return false;

    // With ids of 8 bytes, no common length and 10 initial ids, a new record needs WordsFor(12) +
    // 2 = 5 words and prefers WordsFor(80) + 2 + 1 = 23. Once it holds 120 bytes and must move, it
    // needs 35 and prefers 52 * 3 + 1 = 157, so that moves become rarer as it grows.
    const int minimum = BlockLengthFor(used + prefixBytes + idBytes);
    if (record.area == 0 || minimum > Area(record.area).GetLength(record.block)) {
        const int roomy = BlockLengthFor(used + static_cast<long long>(std::max(_initialNbIds, 1)) * idBytes);
        const int preferred = (record.area == 0 ? roomy : roomy * GrowthFactor) + prefixBytes / WordBytes;
        // The id may itself lie in an area that is about to move.
        _addedId.assign(id.begin(), id.end());
        id = _addedId;
        // The size check above keeps minimum within the upper bound, as clamp requires.
        if (!Relocate(record, std::clamp(preferred, minimum, BlockLengthFor(LargestRecordBytes)), minimum))
            return false;
    }

    // The area is looked up only now, because relocating may change the record's area or
    // reallocate _areas.
    MemoryArea& area = Area(record.area);
    // Padding to whole words keeps the next length word aligned. It always fits, since block
    // lengths are counted in words too.
    const int storedBytes = _commonIdLength > 0 ? idBytes : MemoryArea::WordsFor(idBytes) * WordBytes;
    char* entry = area.GetPayload(record.block) + used;
    char* bytes = std::copy_n(reinterpret_cast<const char*>(&idBytes), prefixBytes, entry);
    // A longer id is cut to idBytes; a shorter one, and the padding, are filled with zeros. The
    // length word keeps the unpadded length.
    std::fill(std::copy_n(id.data(), std::min<std::size_t>(id.size(), idBytes), bytes), bytes + storedBytes, 0);
    area.SetUsedBytes(record.block, static_cast<int>(used) + prefixBytes + storedBytes);
    return true;
}

bool KEPPolyRecordManager::Relocate(Record& record, int preferred, int minimum)
{
    // Refuse before the record is freed: with this much room left, a block can always be made.
    if (GetNbAreas() == MaxNbAreas && _areas.back().GetSize() + preferred > MemoryArea::LargestSize)
        return false;

    _movedPayload.clear();
    if (record.area != 0) {
        // The payload is copied out before the block is freed, because linking, compacting or
        // growing may overwrite or move those words. Freeing first lets the search reuse the old
        // space, and keeps this record out of the moves passed to the callback.
        const char* payload = Area(record.area).GetPayload(record.block);
        _movedPayload.assign(payload, payload + GetUsedBytes(record));
        Area(record.area).FreeBlock(record.block);
    }
    record = FindFreeBlock(preferred, minimum).value(); // NOLINT(bugprone-unchecked-optional-access): see above.

    MemoryArea& area = Area(record.area);
    const int available = area.GetLength(record.block);
    // In a free block of 500 words, a preferred 23 becomes 33 with the spare words. If exactly 23
    // are available, a minimum of 5 is used instead and becomes 15, which leaves a remainder free.
    const int length = preferred < available ? preferred : minimum;
    area.AllocateBlock(record.block, length + SpareWords < available ? length + SpareWords : length);
    std::ranges::copy(_movedPayload, area.GetPayload(record.block));
    return true;
}

std::optional<KEPPolyRecordManager::Record> KEPPolyRecordManager::FindFreeBlock(int preferred, int minimum)
{
    const int twoSizes[] = {preferred, minimum};
    const std::span<const int> sizes(twoSizes, preferred > minimum ? 2 : 1);
    Candidates best;
    // The preferred length is tried in all the areas before the minimum is tried in any.
    for (const int length : sizes) {
        for (int area = 1; area <= GetNbAreas(); ++area) {
            if (const auto block = Fit(area, length))
                return block;
            Weigh(area, minimum, best);
        }
    }
    return MakeFreeBlock(sizes, best);
}

std::optional<KEPPolyRecordManager::Record> KEPPolyRecordManager::MakeFreeBlock(std::span<const int> sizes,
                                                                                const Candidates& best)
{
    const int preferred = sizes.front();
    const int minimum = sizes.back();
    // A preferred length of 23 needs more than 2300 free words here. The constant is a long long,
    // so the product cannot overflow for large records.
    if (best.toCompact != 0 && best.freeWords > WorthwhileCompaction * preferred) {
        if (const auto block = CompactAndFit(best.toCompact, preferred))
            return block;
    }

    if (best.toGrow != 0) {
        for (const int length : sizes) {
            if (length > best.roomToGrow)
                continue;
            // Growth that would just reach the maximum size is refused unless forced, and only the
            // last, smallest size is forced.
            if (const auto block = Extend(best.toGrow, length, length == sizes.back()))
                return block;
        }
    }

    if (best.toCompact != 0) {
        // Compaction gathers all the free words into one block at the end, so their total tells
        // beforehand whether the length will fit.
        if (best.freeWords > preferred) {
            if (const auto block = CompactAndFit(best.toCompact, preferred))
                return block;
        }
        if (best.freeWords > minimum) {
            if (const auto block = CompactAndFit(best.toCompact, minimum))
                return block;
        }
    }

    // No area can be added, so the last one grows past _maxAreaSize. Relocate has already checked
    // that it stays within LargestSize.
    if (GetNbAreas() == MaxNbAreas)
        return Extend(MaxNbAreas, preferred, true);
    _areas.emplace_back(std::max(MinAreaSize, preferred));
    return Fit(GetNbAreas(), preferred);
}

void KEPPolyRecordManager::Weigh(int area, int minimum, Candidates& best)
{
    // Each size weighs every area again, so the second makes the area to compact a candidate to grow as well: an area
    // grows rather than being compacted, unless its free words would hold many records.
    const int freeWords = Area(area).GetFreeWords();
    const int room = _maxAreaSize - Area(area).GetSize();
    if (freeWords > std::max(minimum, best.freeWords)) {
        best.toCompact = area;
        best.freeWords = freeWords;
    } else if (room > std::max(minimum, best.roomToGrow)) {
        best.toGrow = area;
        best.roomToGrow = room;
    }
}

std::optional<KEPPolyRecordManager::Record> KEPPolyRecordManager::Fit(int area, int length)
{
    const int block = Area(area).FindFirstFit(length);
    return block == MemoryArea::None ? std::nullopt : std::optional(Record{area, block});
}

std::optional<KEPPolyRecordManager::Record> KEPPolyRecordManager::CompactAndFit(int area, int length)
{
    // Compact has finished when the callback runs, and the callback runs even if no block moved.
    // _onMoves must therefore hold a function.
    _onMoves(area, Area(area).Compact());
    return Fit(area, length);
}

std::optional<KEPPolyRecordManager::Record> KEPPolyRecordManager::Extend(int area, int length, bool force)
{
    Area(area).Extend(AreaIncrement, length, _maxAreaSize, force);
    return Fit(area, length);
}

std::span<char> KEPPolyRecordManager::NextId(Record record, int& offset)
{
    // A record of area 0 has no used bytes, so it returns here before an area is looked up.
    if (offset >= GetUsedBytes(record))
        return {};
    char* entry = Area(record.area).GetPayload(record.block) + offset;
    if (_commonIdLength > 0) {
        offset += _commonIdLength;
        return {entry, entry + _commonIdLength};
    }
    int length = 0;
    std::memcpy(&length, entry, WordBytes);
    // An id of 5 bytes takes its length word and two more, so the offset moves by 12 while the
    // span covers 5 bytes.
    offset += (1 + MemoryArea::WordsFor(length)) * WordBytes;
    return {entry + WordBytes, entry + WordBytes + length};
}

std::span<char> KEPPolyRecordManager::GetId(Record record, int rank)
{
    int offset = 0;
    // With a common length the rank is checked before it becomes an offset. Otherwise the walk
    // below finds the end by itself, in time proportional to the rank.
    if (rank < 0 || (_commonIdLength > 0 && rank >= GetNbIds(record)))
        return {};
    if (_commonIdLength > 0)
        offset = rank * _commonIdLength;
    else
        while (rank > 0 && NextId(record, offset).data())
            --rank;
    return NextId(record, offset);
}

int KEPPolyRecordManager::GetNbIds(Record record)
{
    if (_commonIdLength > 0)
        return GetUsedBytes(record) / _commonIdLength;
    int count = 0;
    // The loop tests the pointer and not the size, because an id of length 0 is still an id.
    for (int offset = 0; NextId(record, offset).data();)
        ++count;
    return count;
}

long long KEPPolyRecordManager::GetSizeInMemory() const
{
    constexpr long long OwnBytes = 8;
    constexpr long long AreaBytes = 32;
    long long bytes = OwnBytes;
    for (const MemoryArea& area : _areas)
        bytes += AreaBytes + static_cast<long long>(WordBytes) * area.GetSize();
    return bytes;
}

long long KEPPolyRecordManager::GetFreeBytes() const
{
    long long bytes = 0;
    for (const MemoryArea& area : _areas)
        bytes += area.GetFreeBytes();
    return bytes;
}

int KEPPolyRecordManager::Check() const
{
    for (int position = 0; position < GetNbAreas(); ++position) {
        if (const int fault = _areas[position].Check()) {
            // Positions count from 0, so area #0 here is area 1 in a record.
            KEPZOLOutput::GetOut() << " Memory area #" << position << " gave ko=" << fault << '\n';
            return fault;
        }
    }
    return eSound;
}

int KEPPolyRecordManager::CheckRecord(Record record) const
{
    if (record.area < 1 || record.area > GetNbAreas())
        return eNoSuchArea;
    const MemoryArea& area = _areas[record.area - 1];
    if (record.block < 0 || record.block >= area.GetSize())
        return eOutsideArea;
    // A free block is accepted as well as a used one; an index inside a block, or a zero header,
    // is not.
    const MemoryArea::BlockState state = area.GetBlockState(record.block);
    return state == MemoryArea::eFree || state == MemoryArea::eUsed ? eSound : eNotABlock;
}

void KEPPolyRecordManager::DumpAreas(KEPZOLOutput& output) const
{
    for (int position = 0; position < GetNbAreas(); ++position) {
        output << " -------------------------------------\n _AreaList[" << position << "] :\n\n";
        _areas[position].Dump(output, _commonIdLength, position);
    }
}
