#include "gorvik/geometry/meshes/records/KEPPolyVertexRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

using Ids = std::vector<int>;

/// What a list of facets must give: a facet is added last, and the last one fills the gap that a removal leaves.
void RemoveFrom(Ids& list, int facet)
{
    const auto found = std::ranges::find(list.rbegin(), list.rend(), facet);
    if (found == list.rend())
        return;
    *found = list.back();
    list.pop_back();
}

/// The most room that a list can have made since it last gave room back, when it grows by half each time.
std::size_t MostArrayBytes(std::size_t longest)
{
    return sizeof(int) * (longest + longest / 2 + 1);
}

/// Grows a list past the length at which it keeps places and shrinks it below the one at which it lets them go,
/// again and again, with renumberings on the way, and compares it after every step with a plain list.
class SwingingList {
public:
    explicit SwingingList(unsigned int seed) : _random(seed) {}

    void Step()
    {
        if (_model.size() >= _target && _isGrowing)
            Turn(false, Pick(0, 7));
        else if (_model.size() <= _target && !_isGrowing)
            Turn(true, Pick(33, 120));

        const int roll = Pick(0, 99);
        if (roll < 1)
            Renumber();
        else if (roll < 3)
            Remove(_nextId + Pick(0, 5));
        else if (_model.empty() || roll < (_isGrowing ? 70 : 30))
            Add();
        else
            Remove(_model[static_cast<std::size_t>(Pick(0, static_cast<int>(_model.size()) - 1))]);
    }

    void Check() const
    {
        ASSERT_TRUE(std::ranges::equal(_record.Facets(), _model));
        // A table of places costs more than the array itself: a long list has one, a short one none.
        const std::size_t arrayBytes = MostArrayBytes(_longest);
        if (_model.size() > 32) {
            ASSERT_GT(_record.SizeOf(), arrayBytes);
        } else if (_model.size() <= 8) {
            ASSERT_LE(_record.SizeOf(), arrayBytes);
        }
    }

    int Turns() const { return _turns; }

private:
    int Pick(int first, int last) { return std::uniform_int_distribution(first, last)(_random); }

    void Turn(bool isGrowing, int target)
    {
        _isGrowing = isGrowing;
        _target = static_cast<std::size_t>(target);
        ++_turns;
    }

    void Add()
    {
        _record.Add(_nextId);
        _model.push_back(_nextId++);
        _longest = std::max(_longest, _model.size());
    }

    void Remove(int facet)
    {
        _record.Remove(facet);
        RemoveFrom(_model, facet);
    }

    /// Every id, listed or not, gets another one.
    void Renumber()
    {
        Ids newIds(static_cast<std::size_t>(_nextId));
        std::iota(newIds.begin() + 1, newIds.end(), 1);
        std::shuffle(newIds.begin() + 1, newIds.end(), _random);
        _record.Renumber(newIds);
        for (int& facet : _model)
            facet = newIds[static_cast<std::size_t>(facet)];
        const std::size_t count = _model.size();
        // The room left over is given back: a short list keeps its facets inline, a longer one in an array of its size
        // with a table beside it only when it is long.
        if (count <= 8) {
            ASSERT_EQ(_record.SizeOf(), count > 6 ? sizeof(int) * count : 0);
        } else if (count <= 32) {
            ASSERT_EQ(_record.SizeOf(), sizeof(int) * count);
        }
        _longest = count;
    }

    std::mt19937 _random;
    KEPPolyVertexRecord _record;
    Ids _model;
    int _nextId = 1;
    bool _isGrowing = true;
    std::size_t _target = 40;
    std::size_t _longest = 0;
    int _turns = 0;
};

TEST(VertexRecord, AgreesWithAPlainListWhileItGrowsAndShrinksPastBothBounds)
{
    for (unsigned int seed = 1; seed <= 8; ++seed) {
        SwingingList list(seed);
        for (int step = 0; step < 6'000; ++step) {
            list.Step();
            ASSERT_NO_FATAL_FAILURE(list.Check()) << "seed " << seed << ", step " << step;
        }
        EXPECT_GT(list.Turns(), 20) << "seed " << seed;
    }
}

TEST(VertexRecord, ALongListThatIsShortAgainHoldsNoMoreThanItsArray)
{
    KEPPolyVertexRecord record;
    for (int facet = 1; facet <= 100; ++facet)
        record.Add(facet);
    const std::size_t longBytes = record.SizeOf();
    for (int facet = 1; facet <= 92; ++facet)
        record.Remove(facet);
    ASSERT_EQ(record.Facets().size(), 8u);
    EXPECT_LE(record.SizeOf(), MostArrayBytes(100));
    EXPECT_LT(record.SizeOf(), longBytes / 2);

    // Back and forth across one bound: the table comes back only past the upper one.
    for (int facet = 101; facet <= 124; ++facet)
        record.Add(facet);
    EXPECT_LE(record.SizeOf(), MostArrayBytes(100));
    record.Add(125);
    EXPECT_GT(record.SizeOf(), MostArrayBytes(100));
    for (int facet = 125; facet >= 110; --facet)
        record.Remove(facet);
    EXPECT_GT(record.SizeOf(), MostArrayBytes(100));
}

} // namespace
