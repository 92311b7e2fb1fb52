#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/base/KEPList.h"

#include "tests/support/Assertions.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>

using testing::ElementsAre;

namespace {

/// Sends all keys to three places, so that every operation crosses long runs of slots.
struct CollidingTraits : KEPKeyTraits {
    static std::uint64_t Hash(int key) { return static_cast<unsigned int>(key) % 3; }
};

template <class Map>
void FollowRandomEdits(int keyRange)
{
    std::mt19937 random(keyRange);
    Map map(keyRange % 2 == 0 ? 5000 : 0);
    std::vector<std::pair<int, int>> model;
    for (int step = 0; step < 4000; ++step) {
        const int key = static_cast<int>(random() % keyRange) - keyRange / 2;
        const auto known = std::ranges::find(model, key, &std::pair<int, int>::first);
        ASSERT_EQ(map.GetOr(key, -1), known == model.end() ? -1 : known->second);
        const auto choice = random() % 500;
        if (choice == 0) {
            map.RemoveAll();
            model.clear();
        } else if (choice == 1) {
            map = Map(map);
        } else if (choice < 300) {
            ASSERT_EQ(map.Insert(key, step), known == model.end() ? S_OK : S_FALSE);
            if (known == model.end())
                model.emplace_back(key, step);
        } else {
            ASSERT_EQ(map.Remove(key), known == model.end() ? S_FALSE : S_OK);
            if (known != model.end())
                model.erase(known);
        }

        std::vector<std::pair<int, int>> walked;
        for (const auto& [walkedKey, value] : map)
            walked.emplace_back(walkedKey, value);
        ASSERT_EQ(walked, model);
        ASSERT_EQ(map.Size(), std::ssize(model));
    }
}

TEST(HashTable, KeepsInsertionOrderAndFirstValuesThroughRandomEdits)
{
    for (const int keyRange : {3, 40, 301}) {
        FollowRandomEdits<KEPMapOfIntToInt>(keyRange);
        FollowRandomEdits<KEPHashMap<int, int, CollidingTraits>>(keyRange);
    }
}

TEST(HashTable, AllowsWritesAndRemovalsDuringAWalk)
{
    KEPMapOfIntToInt map;
    for (int key = 0; key < 6; ++key)
        map[key] = key;
    for (auto& [key, value] : map) {
        value *= 10;
        map.Remove(key + 1);
    }
    std::vector<int> values;
    for (const auto& entry : map)
        values.push_back(entry.value);
    EXPECT_THAT(values, ElementsAre(0, 20, 40));
}

TEST(HashTable, TakesNullKeysAndReleasesWhatItRemoves)
{
    KEPSetOfPtr pointers;
    EXPECT_EQ(pointers.Insert(nullptr), S_OK);
    EXPECT_TRUE(pointers.Contains(nullptr));

    const auto value = std::make_shared<int>();
    KEPHashMap<std::pair<int, int>, std::shared_ptr<int>> map;
    map.Insert({1, 2}, value);
    EXPECT_FALSE(map.Contains({2, 1}));
    map.Remove({1, 2});
    EXPECT_EQ(value.use_count(), 1);
}

TEST(List, CountsFromOneAndKeepsItsOrder)
{
    KEPRawCollint list{5, 6, 7, 6};
    EXPECT_EQ(list.RemoveValue(6), 2);
    EXPECT_EQ(list.RemoveValue(9), 0);
    list.InsertAt(1, 4);
    list[2] = 50;
    EXPECT_THAT(list, ElementsAre(4, 50, 7, 6));
}

TEST(List, ReportsAPositionOutsideItAndStaysIntact)
{
    const AssertionRecorder assertions;
    KEPRawCollint list{5};
    list[0] = 9;
    EXPECT_EQ(list[2], 0);
    list.RemovePosition(-1);
    list.InsertAt(3, 1);
    EXPECT_THAT(list, ElementsAre(5));
    EXPECT_THAT(assertions.Messages(),
                testing::AllOf(testing::SizeIs(4), testing::Each(testing::StartsWith("AssertionFailed:"))));
}

} // namespace
