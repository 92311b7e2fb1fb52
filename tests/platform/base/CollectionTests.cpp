/*
 * Checks the hash table and the list against plain standard containers and fixed results. Long
 * random edits compare a table after every step with a vector that keeps insertion order, once
 * with the usual hash and once with one that makes most keys collide. The list tests fix the rules
 * that callers depend on: positions count from one, 0 means not found, and a bad position is
 * reported and leaves the list unchanged.
 */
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
    // The cast keeps the remainder within 0 to 2 for negative keys as well; a signed -1 % 3 would
    // be -1 and give further hash values.
    static std::uint64_t Hash(int key) { return static_cast<unsigned int>(key) % 3; }
};

// Applies the same random edits to the map and to a vector of pairs, and compares lookup, status,
// order and size at each step. The key range also seeds the generator, so a failure can be
// repeated.
template <class Map>
void FollowRandomEdits(int keyRange)
{
    std::mt19937 random(keyRange);
    // The range 40 passes 5000 to the constructor, while 3 and 301 pass 0, so both a roomy and an
    // empty start are covered.
    Map map(keyRange % 2 == 0 ? 5000 : 0);
    std::vector<std::pair<int, int>> model;
    for (int step = 0; step < 4000; ++step) {
        // Gives keys on both sides of zero: a range of 3 yields -1, 0 and 1.
        const int key = static_cast<int>(random() % keyRange) - keyRange / 2;
        const auto known = std::ranges::find(model, key, &std::pair<int, int>::first);
        // Stored values are step numbers and never negative, so -1 can only mean that the key is
        // absent.
        ASSERT_EQ(map.GetOr(key, -1), known == model.end() ? -1 : known->second);
        // Of 500 choices, one clears the map, one replaces it by its copy, 298 insert and 200
        // remove.
        const auto choice = random() % 500;
        if (choice == 0) {
            map.RemoveAll();
            model.clear();
        } else if (choice == 1) {
            map = Map(map);
        } else if (choice < 300) {
            // Inserting a known key answers S_FALSE and keeps the first value, so the model
            // changes only for a new key.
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
        // Comparing sequences also checks the order: a key that was removed and inserted again
        // must come last.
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
        // Removes the entry that the walk would reach next. Key 0 removes 1, key 2 removes 3 and
        // key 4 removes 5, which leaves 0, 20 and 40.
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
    // The map is still alive here, so the removal itself must have destroyed the stored pointer.
    EXPECT_EQ(value.use_count(), 1);
}

TEST(List, CountsFromOneAndKeepsItsOrder)
{
    KEPRawCollint list{5, 6, 7, 6};
    // The answer is the position of the first 6, not a count: the other 6 stays, and a value that
    // is absent gives 0.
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
    // Position 0 lies outside the list, so the write is reported and must not reach the element 5.
    list[0] = 9;
    EXPECT_EQ(list[2], 0);
    list.RemovePosition(-1);
    // Position 3 is two past the only element, and the insertion is refused with a message of its
    // own.
    list.InsertAt(3, 1);
    EXPECT_THAT(list, ElementsAre(5));
    EXPECT_THAT(assertions.Messages(),
                ElementsAre("AssertionFailed:iPos > 0 && iPos <= _Size", "AssertionFailed:iPos > 0 && iPos <= _Size",
                            "AssertionFailed:iPos > 0 && iPos <= _Size", testing::StartsWith("AssertionFailed:")));
}

TEST(List, FindsCountsAndSwapsByPosition)
{
    KEPRawCollint list{3, 1, 3, 2, 3};
    EXPECT_EQ(list.Locate(3), 1);
    EXPECT_EQ(list.Locate(3, 2), 3);
    EXPECT_EQ(list.Locate(3, 6), 0);
    EXPECT_EQ(list.NbOccur(3), 3);
    EXPECT_EQ(list.NbOccur(7), 0);
    list.Swap(1, 4);
    list.Append(KEPRawCollint{8, 9});
    // The list is both source and target, so the append must stop at the seven elements it had
    // before and not follow its own growth.
    list.Append(list);
    EXPECT_THAT(list, ElementsAre(2, 1, 3, 3, 3, 8, 9, 2, 1, 3, 3, 3, 8, 9));
    // Removes five elements from position 3 on, the run 3, 3, 3, 8, 9. The count of 0 in the next
    // call removes nothing.
    list.RemovePosition(3, 5);
    list.RemovePosition(1, 0);
    EXPECT_THAT(list, ElementsAre(2, 1, 2, 1, 3, 3, 3, 8, 9));
    list.Size(3);
    int array[4] = {-1, -1, -1, -1};
    // The array has more room than the list has elements, so three are copied and the last -1
    // stays. A negative room copies nothing.
    EXPECT_EQ(list.FillArray(array, 4), 3);
    EXPECT_THAT(array, ElementsAre(2, 1, 2, -1));
    EXPECT_EQ(list.FillArray(array, -2), 0);
    list.RemoveAll(KEPCollec::eFreeMemory);
    list.Append(4);
    EXPECT_THAT(list, ElementsAre(4));
}

TEST(List, RemovesNullsDuplicatesAndTheElementsOfAnother)
{
    int a = 0, b = 0, c = 0;
    KEPRawCollPV pointers{&b, nullptr, &a, &b, nullptr, &c, &a, &b};
    EXPECT_EQ(pointers.RemoveNulls(), 2);
    KEPRawCollPV removed;
    // The first of equal elements stays, and the later ones are handed over in the order in which
    // they were met.
    EXPECT_EQ(pointers.RemoveDuplicates(&removed), 3);
    EXPECT_THAT(pointers, ElementsAre(&b, &a, &c));
    EXPECT_THAT(removed, ElementsAre(&b, &a, &b));
    EXPECT_EQ(pointers.RemoveDuplicates(), 0);

    KEPRawCollint values{5, 1, 4, 1, 5, 9};
    // Here the answer counts the elements removed: both 1s and the 9. The 7 is not in the list and
    // adds nothing.
    EXPECT_EQ(values.Remove(KEPRawCollint{1, 9, 7}), 3);
    EXPECT_THAT(values, ElementsAre(5, 4, 5));
}

TEST(List, SortsStablyAndComparesAndIntersectsLists)
{
    using Pair = std::pair<int, char>;
    KEPList<Pair> pairs{{2, 'a'}, {1, 'b'}, {2, 'c'}, {0, 'd'}, {1, 'e'}};
    // The comparison looks at the numbers alone, so the letters show whether equal elements keep
    // their order.
    pairs.QuickSort([](const Pair& left, const Pair& right) { return left.first - right.first; });
    EXPECT_THAT(pairs, ElementsAre(Pair{0, 'd'}, Pair{1, 'b'}, Pair{1, 'e'}, Pair{2, 'a'}, Pair{2, 'c'}));

    const auto compare = [](int left, int right) { return left - right; };
    struct Case {
        KEPRawCollint first, second;
        int order;
    };
    // The first difference decides before the length does, so {4} comes after {3, 9}; if one list
    // begins the other, the shorter comes first.
    for (const auto& [first, second, order] : {Case{{1, 2}, {1, 2}, 0}, Case{{1, 2}, {1, 3}, -1},
                                               Case{{1, 2, 0}, {1, 2}, 1}, Case{{}, {0}, -1}, Case{{4}, {3, 9}, 1}})
        EXPECT_EQ(KEPRawCollint::Compare(first, second, compare), order);

    KEPRawCollint first{4, 2, 7, 2, 9};
    KEPRawCollint common;
    // The result follows the order of the first list and holds each common value once: 2 and 9,
    // although 2 occurs twice.
    KEPRawCollint::Intersection(first, KEPRawCollint{9, 2, 5}, common);
    EXPECT_THAT(common, ElementsAre(2, 9));
    // The target is also both inputs, so it must not be emptied before they are read. What remains
    // is the list without its repeated 2.
    KEPRawCollint::Intersection(first, first, first);
    EXPECT_THAT(first, ElementsAre(4, 2, 7, 9));
}

} // namespace
