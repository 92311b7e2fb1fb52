#include "gorvik/platform/base/KEPEnvironment.h"
#include "gorvik/platform/base/KEPPolySetOfMutex.h"
#include "gorvik/platform/base/KEPString.h"

#include <gtest/gtest.h>

namespace {

TEST(DynamicFunction, FindsOnlyWhatIsExported)
{
    EXPECT_EQ(KEPZOLDynamicFunction("KEPGorvik", "_Z9KEPGetEnvPKc"), reinterpret_cast<void*>(&KEPGetEnv));
    EXPECT_EQ(KEPZOLDynamicFunction("KEPGorvik", "NoSuchFunction"), nullptr);
    EXPECT_EQ(KEPZOLDynamicFunction("NoSuchLibrary", "malloc"), nullptr);
}

TEST(SetOfMutex, ExcludesOnOneKeyOnlyAndIsRecursive)
{
    KEPPolySetOfMutex locks;
    int counter = 0;
    locks.Lock(&locks);
    const auto count = [&] {
        for (int step = 0; step < 2000; ++step) {
            locks.Lock(&counter);
            locks.Lock(&counter);
            locks.Unlock(&counter);
            const int seen = counter;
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
    for (std::string_view refused : {"", "+", "+-1", "/7", "99999999999"})
        EXPECT_FALSE(KEPTakeNumber(refused, integer)) << refused;
}

} // namespace
