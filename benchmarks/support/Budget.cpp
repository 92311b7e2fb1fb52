#include "benchmarks/support/Budget.h"

#include <chrono>

#include <malloc.h>

int ScaledSide(const benchmark::State& state, int wholeSide)
{
    return wholeSide / static_cast<int>(state.range(0));
}

int ScaledCount(const benchmark::State& state, int wholeCount)
{
    return wholeCount / static_cast<int>(state.range(0) * state.range(0));
}

void SetBudget(benchmark::State& state, double sorts)
{
    state.counters[BudgetCounters::Time] = sorts;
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
    return heap.uordblks + heap.hblkhd;
}

double SecondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
