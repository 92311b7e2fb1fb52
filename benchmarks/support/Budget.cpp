/*
 * Scales the inputs of the benchmarks, records budgets as counters beside the figures they bound,
 * and measures time, heap use and allocations.
 */
#include "benchmarks/support/Budget.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

// Relaxed order is enough, as the count guards no other data; being atomic, it loses no increment
// when threads allocate together.
std::atomic<std::size_t> allocations{0};

} // namespace

// Counts the allocations of the whole program, the library's included, and makes them as the standard ones do.
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    for (;;) {
        // malloc(0) may return null, which would pass for a failure, so an empty request takes one
        // byte.
        if (void* memory = std::malloc(size == 0 ? 1 : size))
            return memory;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        // The handler may free some memory, hence the retry; it may also throw.
        handler();
    }
}

int ScaledSide(const benchmark::State& state, int wholeSide)
{
    return wholeSide / static_cast<int>(state.range(0));
}

int ScaledCount(const benchmark::State& state, int wholeCount)
{
    // Divided by the square, to match a halved side: 200 x 200 becomes 100 x 100, and 40,000
    // becomes 10,000.
    return wholeCount / static_cast<int>(state.range(0) * state.range(0));
}

void SetBudget(benchmark::State& state, double sorts)
{
    state.counters[BudgetCounters::Time] = sorts;
}

void SetLinearGrowth(benchmark::State& state)
{
    state.counters[BudgetCounters::Linear] = LinearGrowth;
}

void ReportAtMost(benchmark::State& state, const std::string& name, double value, double budget)
{
    state.counters[name] = value;
    state.counters[BudgetCounters::AtMost + name] = budget;
}

void ReportAtLeast(benchmark::State& state, const std::string& name, double value, double budget)
{
    state.counters[name] = value;
    state.counters[BudgetCounters::AtLeast + name] = budget;
}

std::size_t HeapBytesInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks that malloc maps on their own are counted only in hblkhd.
    return heap.uordblks + heap.hblkhd;
}

std::size_t AllocationsSoFar()
{
    return allocations.load(std::memory_order_relaxed);
}

double SecondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
