/*
 * Checks three containers against plain expectations: the array by counting the owners of a shared
 * object, the list and the tree by applying the same random edits to a standard container beside
 * them. Status codes and returned positions are compared at once, then the contents are walked.
 * The generators have a fixed seed, so a failing step can be reached again. The random loops use
 * ASSERT, since one difference would make the later steps meaningless.
 */
#include "gorvik/geometry/containers/KEPPolyDoublyLinkedList.h"
#include "gorvik/geometry/containers/KEPPolyRedBlackTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <map>
#include <random>

namespace {

static_assert(KEPPolyPagedArray<char[16]>::PageSize == 64 && KEPPolyPagedArray<char[72]>::PageSize == 8);

TEST(PagedArray, NeverMovesARecordAndReleasesThoseItCutsOff)
{
    const auto shared = std::make_shared<int>();
    KEPPolyPagedArray<std::shared_ptr<int>> array;
    EXPECT_EQ(array.PushBack(shared), 1);
    const auto* first = &array[0];
    while (array.Size() < 200)
        array.PushBack(shared);

    // A count above the size, 205, changes nothing. The others drop records, whose owners must go
    // at once: 70 kept plus the local pointer give a use count of 71.
    for (const auto& [count, kept] : {std::pair(205, 200), {199, 199}, {128, 128}, {70, 70}}) {
        array.Truncate(count);
        EXPECT_EQ(array.Size(), kept);
        EXPECT_EQ(shared.use_count(), kept + 1);
    }
    EXPECT_EQ(array.PushBack(), 71);
    EXPECT_EQ(&array[0], first);
    array.Truncate(0);
    EXPECT_EQ(array.SizeOf(), 0U);
}

TEST(LinkedList, FollowsAStandardListAndReusesTheLastErasedPosition)
{
    std::mt19937 random(1);
    KEPPolyIntDoublyLinkedList list;
    std::list<int> positions;
    std::vector<int> erased;
    const auto pick = [&](std::size_t range) {
        return std::next(positions.begin(), static_cast<long>(random() % range));
    };
    for (int step = 0; step < 3000; ++step) {
        const auto before = pick(positions.size() + 1);
        const int beforePosition = before == positions.end() ? 0 : *before;
        // An empty list forces an insertion, which keeps pick from dividing by zero in the
        // branches below.
        const auto choice = positions.empty() ? 0 : random() % 10;
        if (choice < 4) {
            // The position erased last is given out first; with none free, the new one lies just
            // past the capacity.
            const int expected = erased.empty() ? list.Capacity() + 1 : erased.back();
            ASSERT_EQ(list.Insert(beforePosition, -expected), expected);
            positions.insert(before, expected);
            std::erase(erased, expected);
        } else if (const auto chosen = pick(positions.size()); choice < 8) {
            erased.push_back(*chosen);
            positions.erase(chosen);
            ASSERT_EQ(list.Erase(erased.back()), positions.empty() ? 0 : positions.front());
            ASSERT_EQ(list.Erase(erased.back()), 0);
        } else if (choice == 8) {
            ASSERT_EQ(list.Move(*chosen, beforePosition), chosen == before ? E_FAIL : S_OK);
            positions.splice(before, positions, chosen);
        } else {
            // Copying there and back over a filled list must carry the free positions too, because
            // the next insertion still expects the same number.
            KEPPolyIntDoublyLinkedList occupied;
            occupied.PushBack(1);
            occupied = list;
            list = occupied;
        }

        std::list<int> forward, backward;
        for (int position = list.Begin(); position != 0; position = list.Next(position))
            forward.push_back(-list[position]);
        for (int position = list.RBegin(); position != 0; position = list.Prev(position))
            backward.push_front(position);
        ASSERT_EQ(forward, positions);
        ASSERT_EQ(backward, positions);
        ASSERT_EQ(list.Size(), std::ssize(positions));
    }
}

TEST(RedBlackTree, FollowsAStandardMapAndStaysBalanced)
{
    std::mt19937 random(1);
    KEPPolyIntIntRedBlackTree tree;
    std::map<int, int> model;
    for (int step = 0; step < 8000; ++step) {
        // Ascending keys first, which unbalance a plain tree; then a mix; then mostly erasures.
        const int key = step < 300 ? step - 150 : static_cast<int>(random() % 300) - 150;
        const int value = static_cast<int>(random() % 2);
        if (step < 300 || random() % 8000 > static_cast<unsigned int>(step)) {
            const auto [entry, isNew] = model.emplace(key, value);
            // emplace keeps the old value of a known key, and so must the tree: 1 over a stored 1
            // gives S_FALSE, 1 over 0 gives E_FAIL.
            ASSERT_EQ(tree.Insert(key, value), isNew ? S_OK : (entry->second == value ? S_FALSE : E_FAIL));
        } else {
            ASSERT_EQ(tree.Erase(key), model.erase(key) ? S_OK : S_FALSE);
        }
        ASSERT_EQ(tree.Find(key).End(), !model.contains(key));
        ASSERT_EQ(tree.Size(), std::ssize(model));
        // This is the height limit of a red-black tree: 300 ascending keys allow 16, where a plain
        // tree would reach 300.
        ASSERT_LE(tree.GetHeight(), 2 * std::log2(tree.Size() + 1));

        if (step % 100 == 0) {
            const KEPPolyIntIntRedBlackTree copy = tree;
            std::vector<std::pair<const int, int>> walked;
            for (auto entry = copy.Begin(); !entry.End(); ++entry)
                walked.emplace_back(entry.GetKey(), entry.GetValue());
            ASSERT_EQ(walked, std::vector(model.begin(), model.end()));
        }
    }
}

} // namespace
