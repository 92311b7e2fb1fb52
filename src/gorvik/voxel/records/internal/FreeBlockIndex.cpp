/*
 * Finds free blocks by length or by position, from one bit per word and a tree of the longest free
 * length in each 64-word chunk. Set refreshes a chunk and then its ancestors; the searches go down
 * the tree, leftmost first for a length and rightmost first for a position. Lengths come from the
 * caller's words, so a block's header must be written before its bit is set.
 */
#include "gorvik/voxel/records/internal/FreeBlockIndex.h"

#include <algorithm>
#include <bit>

void FreeBlockIndex::Set(std::span<const int> words, int block, bool isFree)
{
    const int chunk = block / ChunkWords;
    Cover(chunk);
    const std::uint64_t bit = std::uint64_t(1) << block % ChunkWords;
    _starts[chunk] = isFree ? _starts[chunk] | bit : _starts[chunk] & ~bit;

    int node = NbChunks() + chunk;
    // The longest block may be the one removed, so the maximum is taken again over the starts that
    // remain.
    _longest[node] = 0;
    for (std::uint64_t bits = _starts[chunk]; bits != 0; bits &= bits - 1)
        _longest[node] = std::max(_longest[node], -words[chunk * ChunkWords + std::countr_zero(bits)]);
    for (node /= 2; node != 0; node /= 2) {
        const std::size_t left = 2 * static_cast<std::size_t>(node);
        _longest[node] = std::max(_longest[left], _longest[left + 1]);
    }
}

int FreeBlockIndex::FindFirst(std::span<const int> words, int length) const
{
    if (_longest[1] < length)
        return None;
    int node = 1;
    while (node < NbChunks())
        node = _longest[2 * static_cast<std::size_t>(node)] >= length ? 2 * node : 2 * node + 1;

    const int chunk = node - NbChunks();
    for (std::uint64_t bits = _starts[chunk]; bits != 0; bits &= bits - 1) {
        if (const int block = chunk * ChunkWords + std::countr_zero(bits); -words[block] >= length)
            return block;
    }
    return None;
}

int FreeBlockIndex::FindBefore(int word) const
{
    int chunk = std::min(word / ChunkWords, NbChunks() - 1);
    std::uint64_t bits = _starts[chunk];
    // Keeps the starts strictly before the word: for word 70, in chunk 1, the mask keeps words 64
    // to 69. A word beyond the last chunk leaves that chunk whole.
    if (chunk == word / ChunkWords)
        bits &= (std::uint64_t(1) << word % ChunkWords) - 1;

    if (bits == 0) {
        int node = NbChunks() + chunk;
        // Climbs until the node is a right child whose left sibling holds a free block.
        while (node > 1 && (node % 2 == 0 || _longest[node - 1] == 0))
            node /= 2;
        if (node == 1)
            return None;
        for (--node; node < NbChunks();)
            node = _longest[2 * node + 1] != 0 ? 2 * node + 1 : 2 * node;
        chunk = node - NbChunks();
        bits = _starts[chunk];
    }
    return (chunk + 1) * ChunkWords - 1 - std::countl_zero(bits);
}

void FreeBlockIndex::Cover(int chunk)
{
    if (chunk < NbChunks())
        return;
    const std::size_t count = std::bit_ceil(static_cast<std::size_t>(chunk) + 1);
    std::vector<int> longest(2 * count);
    // The old leaves are copied while NbChunks() still gives the old count, which is why _starts
    // is resized last.
    std::copy(_longest.begin() + NbChunks(), _longest.end(), longest.data() + count);
    for (std::size_t node = count - 1; node != 0; --node)
        longest[node] = std::max(longest[2 * node], longest[2 * node + 1]);
    _starts.resize(count);
    _longest = std::move(longest);
}
