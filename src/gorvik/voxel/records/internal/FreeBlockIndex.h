#pragma once

#include <cstdint>
#include <span>
#include <vector>

/// Answers in logarithmic time what a walk along the free list of a memory area would.
/// `words` is the area's array, in which a free block starts with minus its length.
class FreeBlockIndex {
public:
    static constexpr int None = -1;

    /// Records that a free block starts at the word, or no longer does.
    void Set(std::span<const int> words, int block, bool isFree);
    /// The first free block of at least that length.
    int FindFirst(std::span<const int> words, int length) const;
    /// The last free block that starts before the word.
    int FindBefore(int word) const;

private:
    static constexpr int ChunkWords = 64;

    int NbChunks() const { return static_cast<int>(_starts.size()); }
    void Cover(int chunk);

    std::vector<std::uint64_t> _starts = {0}; ///< One bit a word; the number of chunks is a power of two.
    std::vector<int> _longest = {0, 0};       ///< A binary tree, rooted at 1, over the chunks' longest free blocks.
};
