/*
 * Times the same inserts and lookups on std::unordered_map and on KEPMapOfIntToInt, and reports
 * the ratio of the two times.
 */
#include "gorvik/platform/base/KEPHashTable.h"

#include "benchmarks/support/Budget.h"

#include <algorithm>
#include <random>
#include <unordered_map>

namespace {

void HashTableInsertAndFind(benchmark::State& state)
{
    std::mt19937 random(1);
    std::vector<int> keys(ScaledCount(state, 1'000'000));
    // With std::ref the shuffle goes on from where the keys end; a copied generator would make it
    // draw the same numbers again.
    std::generate(keys.begin(), keys.end(), std::ref(random));
    std::vector<int> sought = keys;
    std::shuffle(sought.begin(), sought.end(), random);

    const double standardSeconds = SecondsOf([&] {
        std::unordered_map<int, int> map;
        for (const int key : keys)
            map.emplace(key, key);
        // Every sought key was inserted above, so find never gives end() here.
        for (const int key : sought)
            benchmark::DoNotOptimize(map.find(key)->second);
    });
    for (auto _ : state) {
        const double seconds = SecondsOf([&] {
            KEPMapOfIntToInt map;
            for (const int key : keys)
                map.Insert(key, key);
            for (const int key : sought)
                benchmark::DoNotOptimize(*map.Find(key));
        });
        ReportAtLeast(state, "speed-up on the standard map", standardSeconds / seconds, 2);
    }
}
GORVIK_BENCHMARK(HashTableInsertAndFind);

} // namespace
