#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

// Times are reported in sorts: one sort is std::sort of a million random 64-bit keys, timed in the same run.

/// Registers a benchmark that runs at a quarter of its size and then whole, so that its growth can be reported.
#define GORVIK_BENCHMARK(function) BENCHMARK(function)->Arg(2)->Arg(1)->Iterations(1)->Repetitions(3)->UseRealTime()

/// The side of a square input whose whole side is given: halved in the quarter-size run.
int ScaledSide(const benchmark::State& state, int wholeSide);
/// A number of elements whose whole count is given: divided by four in the quarter-size run.
int ScaledCount(const benchmark::State& state, int wholeCount);

/// States the time, in sorts, that the whole-size run may take.
void SetBudget(benchmark::State& state, double sorts);
/// States that the time grows linearly with the input: at most LinearGrowth times that of the quarter-size run.
void SetLinearGrowth(benchmark::State& state);
/// Linear work takes about four times as long on four times the input; quadratic work, sixteen times.
inline constexpr double LinearGrowth = 6;
/// Reports a figure other than the time, such as "bytes a triangle", with the most it may be.
void ReportAtMost(benchmark::State& state, const std::string& name, double value, double budget);
/// Reports a figure, such as a speed-up, with the least it may be.
void ReportAtLeast(benchmark::State& state, const std::string& name, double value, double budget);

std::size_t HeapBytesInUse();
/// The allocations that the program has made through operator new since it started.
std::size_t AllocationsSoFar();
double SecondsNow();

/// The seconds that a piece of work takes.
template <class Work>
double SecondsOf(Work&& work)
{
    const double start = SecondsNow();
    work();
    return SecondsNow() - start;
}

/// The allocations that a piece of work makes.
template <class Work>
std::size_t AllocationsOf(Work&& work)
{
    const std::size_t before = AllocationsSoFar();
    work();
    return AllocationsSoFar() - before;
}

/// How budgets travel from a benchmark to the report, as names of counters.
namespace BudgetCounters {
inline const std::string Time = "#sorts";
inline const std::string Linear = "#linear";
inline const std::string AtMost = "#at most ";
inline const std::string AtLeast = "#at least ";
} // namespace BudgetCounters
