#pragma once

#include <cstdint>

// The program's global operator new and delete count what is allocated while a count is open, and can make one of
// those allocations fail. The library allocates through them too.

/// Opens a count: allocations are counted from here on, and the one of that rank (from 1) fails; 0 fails none.
void BeginCountedAllocations(std::int64_t failingRank = 0);
/// Closes the count. What was allocated while it was open and is released later is no longer counted.
void EndCountedAllocations();

/// Allocations made since the count was opened.
std::int64_t GetNbCountedAllocations();
/// Of those, the ones that have not been released.
std::int64_t GetNbLiveCountedAllocations();
/// Whether the failing allocation was reached.
bool HasFailedAllocation();
