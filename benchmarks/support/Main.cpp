/*
 * Runs the registered benchmarks and prints each time as a multiple of one sort of a million
 * integers, measured at the start of the same process. A run whose argument is "2" is the quarter
 * size: it prints nothing, and its time waits in the reporter until the next successful run of
 * another size is divided by it to give the growth. Budgets and extra figures arrive as counters
 * of the run. The exit code turns to 1 only for a benchmark that reported an error, while a missed
 * budget shows in the table alone.
 */
#include "benchmarks/support/Budget.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

namespace {

double MeasureOneSort()
{
    std::mt19937_64 random(1);
    std::vector<std::uint64_t> keys(1'000'000);
    double best = std::numeric_limits<double>::max();
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The generator goes in by reference because std::generate takes its callable by value: a
        // copy would leave the original where it was, and every attempt would sort the same keys.
        // Refilling stays outside the timed part, and is needed since the last attempt left the
        // keys sorted.
        std::generate(keys.begin(), keys.end(), std::ref(random));
        best = std::min(best, SecondsOf([&] { std::sort(keys.begin(), keys.end()); }));
    }
    return best;
}

/// Prints a Markdown table: the best repetition of each benchmark, its budget, and its growth from a quarter size.
class BudgetReporter final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override
    {
        // The library asks for the context before it reports runs, so the divisor is set by the
        // time ReportRuns needs it.
        _sortSeconds = MeasureOneSort();
        std::printf("One sort takes %.1f ms.\n\n", 1000 * _sortSeconds);
        std::printf("| %-58s | %8s | %14s | %6s |\n", "benchmark (sorts, unless named)", "measured", "budget",
                    "growth");
        std::printf("|%s|%s:|%s:|%s:|\n", Rule(60).c_str(), Rule(9).c_str(), Rule(15).c_str(), Rule(7).c_str());
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregates such as mean and median come in reports of their own and are left out, since
        // only single repetitions can be the best.
        if (runs.empty() || runs.front().run_type != Run::RT_Iteration)
            return;
        const Run& best = *std::min_element(runs.begin(), runs.end(), [](const Run& left, const Run& right) {
            return left.real_accumulated_time < right.real_accumulated_time;
        });
        // Time per iteration, in sorts: 0.5 s over 10 iterations with a sort of 0.05 s gives 1.
        const double sorts = best.real_accumulated_time / static_cast<double>(best.iterations) / _sortSeconds;
        if (best.error_occurred) {
            std::printf("| %-58s | failed: %s |\n", best.run_name.function_name.c_str(), best.error_message.c_str());
            _failed = true;
        } else if (best.run_name.args == "2") {
            _quarterSorts = sorts;
        } else {
            PrintRun(best, sorts);
        }
    }

    bool HasFailed() const { return _failed; }

private:
    static std::string Rule(std::size_t width) { return std::string(width, '-'); }

    static std::string Format(const char* format, double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }

    // The upper bound is looked up first, then the lower one, and meeting a bound exactly is
    // enough. A value of 3.2 against at most 3 gives "MISSED 3"; 25 against at least 20 gives ">=
    // 20". With neither counter the cell stays empty.
    static std::string DescribeBudget(const Run& run, double value, const std::string& most, const std::string& least)
    {
        if (const auto budget = run.counters.find(most); budget != run.counters.end())
            return Format(value <= budget->second ? "%g" : "MISSED %g", budget->second);
        if (const auto budget = run.counters.find(least); budget != run.counters.end())
            return Format(value >= budget->second ? ">= %g" : "MISSED >= %g", budget->second);
        return "";
    }

    static void PrintRow(const std::string& name, double value, const std::string& budget, const std::string& growth)
    {
        std::printf("| %-58s | %8.2f | %14s | %6s |\n", name.c_str(), value, budget.c_str(), growth.c_str());
        // Shows each row as soon as it is known, also when the output goes to a pipe.
        std::fflush(stdout);
    }

    /// The budget of the time, and "linear" when its growth is bounded too; each is MISSED when exceeded.
    std::string DescribeTimeBudget(const Run& run, double sorts) const
    {
        const std::string budget = DescribeBudget(run, sorts, BudgetCounters::Time, "");
        const auto linear = run.counters.find(BudgetCounters::Linear);
        if (linear == run.counters.end())
            return budget;
        // With 0.5 sorts at the quarter size and 2.2 now, the growth compared with the bound is
        // 4.4. A quarter time of zero means none was taken, and also keeps the division from being
        // made.
        const bool grewTooFast = _quarterSorts > 0 && sorts / _quarterSorts > linear->second;
        const std::string growth = grewTooFast ? "MISSED linear" : "linear";
        return budget.empty() ? growth : budget + ", " + growth;
    }

    void PrintRun(const Run& run, double sorts)
    {
        const std::string& name = run.run_name.function_name;
        PrintRow(name, sorts, DescribeTimeBudget(run, sorts),
                 _quarterSorts > 0 ? Format("x%.1f", sorts / _quarterSorts) : "");
        // Forgets the quarter size once used, so that a following benchmark without one is not
        // compared with this one.
        _quarterSorts = 0;
        for (const auto& [figure, counter] : run.counters) {
            if (!figure.starts_with('#'))
                PrintRow(
                    name + ", " + figure, counter,
                    DescribeBudget(run, counter, BudgetCounters::AtMost + figure, BudgetCounters::AtLeast + figure),
                    "");
        }
    }

    double _sortSeconds = 0;
    double _quarterSorts = 0;
    bool _failed = false;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.HasFailed() ? 1 : 0;
}
