#pragma once

#include "gorvik/platform/io/KEPZOLOutput.h"
#include "gorvik/voxel/records/internal/FreeBlockIndex.h"

/// An array of words cut into blocks without gaps.
/// A used block holds its length, the number of payload bytes in use, and the payload.
/// A free block holds minus its length and the next free block, in increasing order; free blocks never touch.
class MemoryArea {
public:
    static constexpr int None = FreeBlockIndex::None;
    static constexpr int WordBytes = sizeof(int);
    static constexpr int HeaderWords = 2;
    static constexpr int SmallestBlock = 3;
    /// No area grows beyond this, so that its bytes can be counted in an int.
    static constexpr int LargestSize = 500'000'000;

    enum BlockState { eNoBlock, eFree, eUsed, eCorrupt };

    struct Move {
        int from;
        int to;
    };

    /// How a dump cuts payloads into ids, when they have no common length.
    static constexpr int LengthWordGrouping = 0;
    static constexpr int NoGrouping = -1;

    static constexpr int WordsFor(int bytes) { return (bytes + WordBytes - 1) / WordBytes; }

    explicit MemoryArea(int size);

    int GetSize() const { return static_cast<int>(_words.size()); }
    int GetFreeWords() const { return _freeWords; }
    /// The bytes of the free blocks, and those of the used blocks that hold no id.
    long long GetFreeBytes() const;

    int GetLength(int block) const { return std::abs(_words[block]); }
    int GetUsedBytes(int block) const { return _words[block + 1]; }
    void SetUsedBytes(int block, int bytes) { _words[block + 1] = bytes; }
    char* GetPayload(int block) { return reinterpret_cast<char*>(&_words[block + HeaderWords]); }
    BlockState GetBlockState(int index) const;

    int FindFirstFit(int length) const { return _index.FindFirst(_words, length); }
    /// Turns the front of a free block into an empty used one. A rest too short for a block goes with it.
    void AllocateBlock(int block, int length);
    void FreeBlock(int block);
    /// Grows the area until it ends in a free block of that length, and answers the block. None when that would reach
    /// the maximum size and is not forced.
    int Extend(int increment, int length, int maxSize, bool force);
    /// Slides the used blocks to the front and answers their moves, in increasing order.
    std::vector<Move> Compact();

    /// 0, or the code of the first fault, which is then reported on the shared output.
    int Check() const;
    void Dump(KEPZOLOutput& output, int grouping, int number) const;

private:
    enum Fault {
        eSound,
        eZeroHeader,
        eWrongFirstFree,
        eMissingFirstFree,
        eBadLink,
        eUnlinkedFreeBlock,
        eLinkPassed,
        eLinkNeverMet,
        eBlockPastEnd
    };

    int& LinkAfter(int freeBlock) { return freeBlock == None ? _FirstFreeBlock : _words[freeBlock + 1]; }
    void Link(int block, int length);
    void Unlink(int block);
    Fault FindFault() const;
    bool DumpUsedBlock(KEPZOLOutput& output, int block, int grouping) const;
    void DumpPayload(KEPZOLOutput& output, int block, int grouping) const;

    std::vector<int> _words;
    int _FirstFreeBlock = None;
    int _freeWords = 0;
    FreeBlockIndex _index;
};
