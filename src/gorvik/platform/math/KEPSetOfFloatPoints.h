#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/math/KEPMathPoint.h"

#include <deque>

/// Decides which single-precision points count as one.
class KEP_EXPORT KEPCompareFloatPoints {
public:
    virtual ~KEPCompareFloatPoints() = default;

    /// 0 for equal points.
    virtual int Compare(const KEPMathPointf& left, const KEPMathPointf& right) const = 0;
    /// Equal points have the same hash.
    virtual unsigned int Hash(const KEPMathPointf& point) const = 0;
};

/// Gives equal points one identity: the address of the first of them, which lasts as long as the set.
class KEPSetOfFloatPoints {
public:
    /// The comparator stays the caller's. Without one, points are equal when their coordinates are.
    explicit KEPSetOfFloatPoints(int expectedSize = 0, const KEPCompareFloatPoints* comparator = nullptr)
        : _identities(expectedSize, Traits{comparator})
    {}
    KEPSetOfFloatPoints(const KEPSetOfFloatPoints&) = delete;
    KEPSetOfFloatPoints& operator=(const KEPSetOfFloatPoints&) = delete;

    int Size() const { return _identities.Size(); }

    const KEPMathPointf* Insert(const KEPMathPointf& point)
    {
        const auto [identity, isNew] = _identities.FindOrInsert(point, nullptr);
        if (isNew)
            identity = &_points.emplace_back(point);
        return identity;
    }

private:
    struct Traits {
        /// Adding zero turns a negative zero into a positive one.
        static std::array<std::uint32_t, 3> BitsOf(const KEPMathPointf& point)
        {
            return std::bit_cast<std::array<std::uint32_t, 3>>(
                std::array{point.x + 0.0F, point.y + 0.0F, point.z + 0.0F});
        }
        std::uint64_t Hash(const KEPMathPointf& point) const
        {
            return comparator ? comparator->Hash(point) : KEPKeyTraits::Hash(BitsOf(point));
        }
        bool Equal(const KEPMathPointf& left, const KEPMathPointf& right) const
        {
            return comparator ? comparator->Compare(left, right) == 0 : BitsOf(left) == BitsOf(right);
        }

        const KEPCompareFloatPoints* comparator;
    };

    KEPHashMap<KEPMathPointf, const KEPMathPointf*, Traits> _identities;
    std::deque<KEPMathPointf> _points;
};

using KEPMapOfPtrPtrToInt = KEPHashMap<std::pair<const void*, const void*>, int>;
