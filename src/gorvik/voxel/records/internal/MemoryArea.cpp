/*
 * Allocates, frees, grows and compacts blocks within one array of words. The free list, the count
 * of free words and the index describe the same blocks, so Link and Unlink change all three
 * together, and Compact resets them before linking its single free block. Blocks are offsets into
 * the array: they stay valid when it grows, but compaction may change them, and payload pointers
 * may not outlast either.
 */
#include "gorvik/voxel/records/internal/MemoryArea.h"

#include <algorithm>

MemoryArea::MemoryArea(int size)
{
    if (size < SmallestBlock)
        return;
    _words.resize(size);
    Link(0, size);
}

void MemoryArea::Link(int block, int length)
{
    _words[block] = -length;
    // The exchange makes the preceding link point to this block and hands its old target to this
    // block as the next one.
    _words[block + 1] = std::exchange(LinkAfter(_index.FindBefore(block)), block);
    _freeWords += length;
    _index.Set(_words, block, true);
}

void MemoryArea::Unlink(int block)
{
    LinkAfter(_index.FindBefore(block)) = _words[block + 1];
    _freeWords -= GetLength(block);
    _index.Set(_words, block, false);
}

void MemoryArea::AllocateBlock(int block, int length)
{
    const int rest = GetLength(block) - length;
    if (rest < 0)
        return;
    Unlink(block);
    // Taking 10 words of a free block of 12 would leave 2, too few for a block, so all 12 are
    // used. A rest of 3 stays free.
    if (rest >= SmallestBlock)
        Link(block + length, rest);
    else
        length += rest;
    _words[block] = length;
    SetUsedBytes(block, 0);
}

void MemoryArea::FreeBlock(int block)
{
    int end = block + GetLength(block);
    if (end < GetSize() && _words[end] < 0) {
        // Unlink leaves the header in place, so the length can still be read on the next line.
        Unlink(end);
        end += GetLength(end);
    }
    if (const int previous = _index.FindBefore(block); previous != None && previous + GetLength(previous) == block) {
        Unlink(previous);
        block = previous;
    }
    Link(block, end - block);
}

int MemoryArea::Extend(int increment, int length, int maxSize, bool force)
{
    const int lastFree = _index.FindBefore(GetSize());
    const bool endsFree = lastFree != None && lastFree + GetLength(lastFree) == GetSize();
    if (endsFree && GetLength(lastFree) >= length)
        return lastFree;

    // With 500 words, a free block of 20 at 480 and a length of 100, the size becomes 580, or 4676
    // if an increment of 4096 stays below the maximum.
    const int block = endsFree ? lastFree : GetSize();
    int size = block + length;
    if ((size >= maxSize && !force) || size > LargestSize)
        return None;
    if (size + increment < std::min(maxSize, LargestSize))
        size += increment;

    _words.resize(size);
    // Unlinked while its header still holds the old length, so that _freeWords drops by the right
    // amount.
    if (endsFree)
        Unlink(block);
    Link(block, size - block);
    return block;
}

std::vector<MemoryArea::Move> MemoryArea::Compact()
{
    std::vector<Move> moves;
    if (_FirstFreeBlock == None)
        return moves;

    // Blocks before the first free one stay put and are not reported. From there `end` lies before
    // each used block met, so copying forward is correct even when the ranges overlap.
    int end = _FirstFreeBlock;
    for (int block = end; block < GetSize();) {
        const int length = GetLength(block);
        if (_words[block] > 0) {
            std::copy(&_words[block], &_words[block] + length, &_words[end]);
            moves.push_back({block, end});
            end += length;
        }
        block += length;
    }
    _index = {};
    _FirstFreeBlock = None;
    _freeWords = 0;
    Link(end, GetSize() - end);
    return moves;
}

MemoryArea::BlockState MemoryArea::GetBlockState(int index) const
{
    if (index < 0 || index >= GetSize())
        return eNoBlock;
    // The last free block before the index is a known block start, which spares a walk from the
    // front.
    int block = std::max(_index.FindBefore(index), 0);
    while (block < index && _words[block] != 0)
        block += GetLength(block);
    if (block > index)
        return eNoBlock;
    if (_words[block] == 0)
        return eCorrupt;
    return _words[block] < 0 ? eFree : eUsed;
}

long long MemoryArea::GetFreeBytes() const
{
    long long bytes = 0;
    for (int block = 0; block < GetSize(); block += GetLength(block))
        bytes += WordBytes * GetLength(block) - (_words[block] > 0 ? GetUsedBytes(block) : 0);
    return bytes;
}

MemoryArea::Fault MemoryArea::FindFault() const
{
    int expectedFree = _FirstFreeBlock;
    bool metFree = false;
    for (int block = 0; block < GetSize(); block += GetLength(block)) {
        if (_words[block] == 0)
            return eZeroHeader;
        // Comparing with the words left avoids adding a corrupt length to the offset, which could
        // overflow.
        if (GetLength(block) > GetSize() - block)
            return eBlockPastEnd;
        if (metFree && expectedFree != None && block > expectedFree)
            return eLinkPassed;
        if (_words[block] > 0)
            continue;
        if (block != expectedFree)
            return metFree ? eUnlinkedFreeBlock : eWrongFirstFree;
        metFree = true;
        expectedFree = _words[block + 1];
        // Links must increase, so one that points back or past the end is reported before it is
        // followed.
        if (expectedFree != None && (expectedFree <= block || expectedFree >= GetSize()))
            return eBadLink;
    }
    if (expectedFree == None)
        return eSound;
    return metFree ? eLinkNeverMet : eMissingFirstFree;
}

int MemoryArea::Check() const
{
    const int fault = FindFault();
    if (fault != eSound) {
        KEPZOLOutput::GetOut() << "Memory area check -> ko=" << fault << '\n';
        Dump(KEPZOLOutput::GetOut(), NoGrouping, None);
    }
    return fault;
}
