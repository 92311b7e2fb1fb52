/*
 * Replaces the global operator new and delete so that a test can count allocations and make one of
 * them fail. The forms of new go through Allocate, which puts a header with the open run's number
 * before the block, and the forms of delete go through Release, which reads that header back. Both
 * work on one global count without a lock; opening a count resets it, and closing it stops the
 * counting.
 */
#include "tests/allocation/CountedAllocations.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

/// Kept just before every block that the program hands out.
struct alignas(std::max_align_t) BlockHeader {
    void* allocation;  ///< What to give back to the C runtime.
    std::uint64_t run; ///< The count that was open when the block was made, or 0.
};

struct Count {
    std::uint64_t run = 0; ///< The open count, 0 when none is.
    // Survives the close, so that the next count gets a number that no earlier block carries.
    std::uint64_t lastRun = 0;
    std::int64_t failingRank = 0;
    std::int64_t nbAllocations = 0;
    std::int64_t nbLive = 0;
    bool hasFailed = false;
};

/// The library starts no thread, and the test runs one at a time.
Count count;

void* Allocate(std::size_t size, std::size_t alignment, bool mayThrow)
{
    // The failing request is counted too. The test is for equality, so with rank 3 the third
    // request fails and the fourth goes through, and rank 0 matches nothing because the first
    // request is already 1.
    if (count.run && ++count.nbAllocations == count.failingRank) {
        count.hasFailed = true;
        if (mayThrow)
            throw std::bad_alloc();
        return nullptr;
    }

    alignment = std::max(alignment, alignof(BlockHeader));
    // The header takes whole steps of the alignment before the block.
    const std::size_t offset = (sizeof(BlockHeader) + alignment - 1) / alignment * alignment;
    // Rounded up because aligned_alloc takes a multiple of the alignment. With a 16-byte header,
    // 10 bytes aligned to 64 give an offset of 64 and a total of 128, with the header in bytes 48
    // to 63. A size of 0 still gets a block of its own.
    const std::size_t total = (offset + size + alignment - 1) / alignment * alignment;
    void* allocation = alignment == alignof(BlockHeader) ? std::malloc(total) : std::aligned_alloc(alignment, total);
    if (!allocation) {
        if (mayThrow)
            throw std::bad_alloc();
        return nullptr;
    }
    auto* block = static_cast<std::byte*>(allocation) + offset;
    new (block - sizeof(BlockHeader)) BlockHeader{allocation, count.run};
    if (count.run)
        ++count.nbLive;
    return block;
}

void Release(void* block) noexcept
{
    if (!block)
        return;
    // The header ends where the block starts, whatever the alignment, so no form of delete has to
    // pass on its size or alignment.
    const auto* header = reinterpret_cast<const BlockHeader*>(static_cast<std::byte*>(block) - sizeof(BlockHeader));
    // Blocks made outside a count carry 0 and are passed over, even when both numbers are 0. A
    // block of an earlier run carries another number and leaves nbLive alone.
    if (header->run && header->run == count.run)
        --count.nbLive;
    std::free(header->allocation);
}

} // namespace

void BeginCountedAllocations(std::int64_t failingRank)
{
    const std::uint64_t run = count.lastRun + 1;
    count = {.run = run, .lastRun = run, .failingRank = failingRank};
}

void EndCountedAllocations()
{
    // Only the run is cleared, so the results can be read until the next count is opened.
    count.run = 0;
}

std::int64_t GetNbCountedAllocations()
{
    return count.nbAllocations;
}

std::int64_t GetNbLiveCountedAllocations()
{
    return count.nbLive;
}

bool HasFailedAllocation()
{
    return count.hasFailed;
}

// Default visibility, so that the library binds to them.
#define COUNTED_ALLOCATION __attribute__((visibility("default")))

COUNTED_ALLOCATION void* operator new(std::size_t size)
{
    // Allocate raises an alignment of 0 to that of the header.
    return Allocate(size, 0, true);
}
COUNTED_ALLOCATION void* operator new[](std::size_t size)
{
    return Allocate(size, 0, true);
}
COUNTED_ALLOCATION void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0, false);
}
COUNTED_ALLOCATION void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0, false);
}
COUNTED_ALLOCATION void* operator new(std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<std::size_t>(alignment), true);
}
COUNTED_ALLOCATION void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<std::size_t>(alignment), true);
}
COUNTED_ALLOCATION void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment), false);
}
COUNTED_ALLOCATION void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment), false);
}

COUNTED_ALLOCATION void operator delete(void* block) noexcept
{
    Release(block);
}
COUNTED_ALLOCATION void operator delete[](void* block) noexcept
{
    Release(block);
}
COUNTED_ALLOCATION void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}
COUNTED_ALLOCATION void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}
COUNTED_ALLOCATION void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
COUNTED_ALLOCATION void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
COUNTED_ALLOCATION void operator delete(void* block, std::align_val_t) noexcept
{
    Release(block);
}
COUNTED_ALLOCATION void operator delete[](void* block, std::align_val_t) noexcept
{
    Release(block);
}
COUNTED_ALLOCATION void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    Release(block);
}
COUNTED_ALLOCATION void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    Release(block);
}
COUNTED_ALLOCATION void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(block);
}
COUNTED_ALLOCATION void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(block);
}
