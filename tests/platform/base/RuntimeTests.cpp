/*
 * Covers the lookup of exported functions, locks chosen by address, and the reading and writing of
 * numbers. The lock test lets two threads count together under one key while another key stays
 * locked. The number tests take a value off the front of a text, and compare the fixed form with
 * std::to_chars over special, random and tie values.
 */
#include "gorvik/platform/base/KEPEnvironment.h"
#include "gorvik/platform/base/KEPPolySetOfMutex.h"
#include "gorvik/platform/base/KEPString.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace {

TEST(DynamicFunction, FindsOnlyWhatIsExported)
{
    // The second argument is the mangled C++ name of KEPGetEnv(const char*), as the symbol table
    // spells it.
    EXPECT_EQ(KEPZOLDynamicFunction("KEPGorvik", "_Z9KEPGetEnvPKc"), reinterpret_cast<void*>(&KEPGetEnv));
    EXPECT_EQ(KEPZOLDynamicFunction("KEPGorvik", "NoSuchFunction"), nullptr);
    // The function malloc exists in this process, but the library asked for does not, so the
    // lookup must not fall back to other libraries.
    EXPECT_EQ(KEPZOLDynamicFunction("NoSuchLibrary", "malloc"), nullptr);
}

TEST(SetOfMutex, ExcludesOnOneKeyOnlyAndIsRecursive)
{
    KEPPolySetOfMutex locks;
    int counter = 0;
    // This key stays locked until the other thread has been joined. If one lock served all keys,
    // that thread would wait for it forever and the join would never return.
    locks.Lock(&locks);
    const auto count = [&] {
        for (int step = 0; step < 2000; ++step) {
            locks.Lock(&counter);
            locks.Lock(&counter);
            // After two locks and one unlock the key must still be held, because the counter is
            // read and written below.
            locks.Unlock(&counter);
            const int seen = counter;
            // Yielding between the read and the write gives the other thread every chance to break
            // in; a faulty lock would then lose counts and end below 4000.
            std::this_thread::yield();
            counter = seen + 1;
            locks.Unlock(&counter);
        }
    };
    std::thread other(count);
    count();
    other.join();
    locks.Unlock(&locks);
    EXPECT_EQ(counter, 4000);
}

TEST(Numbers, AreTakenOffTheFrontOfAText)
{
    std::string_view text = "+1.5e2/7";
    double real = 0;
    int integer = 0;
    EXPECT_TRUE(KEPTakeNumber(text, real));
    EXPECT_EQ(real, 150);
    EXPECT_EQ(text, "/7");
    // Refused are a text without digits, a sign alone, two signs, a text that does not begin with
    // a number, and a value beyond the range of int.
    for (std::string_view refused : {"", "+", "+-1", "/7", "99999999999"})
        EXPECT_FALSE(KEPTakeNumber(refused, integer)) << refused;
}

/// The fixed form is built apart from the standard one for speed; it must give the same text for every number.
TEST(Numbers, AreWrittenInFixedFormAsTheStandardWritesThem)
{
    std::mt19937_64 random(17);
    // Several of these are exact ties, where the rounding rule shows: 2.5 without decimals gives
    // 2, and 0.375 with two gives 0.38. Others lie near the ends of the range of double.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  0.125,
                                  0.375,
                                  1e-300,
                                  5e-324,
                                  1e19,
                                  1.8e19,
                                  4e30,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < 20000; ++i) {
        // Random bits reach every kind of double, among them subnormal numbers, infinities and
        // NaN.
        values.push_back(std::bit_cast<double>(random()));
        // Values near one, as coordinates are, and halves at every decimal that the fast form can meet.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 140) - 130));
        // An odd number over a power of two ends in the digit 5, so it is a tie when written with
        // one decimal fewer than it has: 3 / 8 is 0.375.
        values.push_back(std::ldexp(static_cast<double>(random() % 1000) * 2 + 1, -static_cast<int>(random() % 30)));
    }
    for (const double value : values) {
        for (const int decimals : {0, 1, 2, 6, 17, 19, 20, 22, 23, 40}) {
            // The largest double has 309 digits before the point; with a sign, the point and 40
            // decimals that makes 351 characters.
            char expected[400];
            const char* end =
                std::to_chars(std::begin(expected), std::end(expected), value, std::chars_format::fixed, decimals).ptr;
            std::string written;
            KEPAppendFixed(written, value, decimals);
            ASSERT_EQ(written, std::string_view(expected, end)) << decimals << " decimals";
        }
    }
}

} // namespace
