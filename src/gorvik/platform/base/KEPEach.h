#pragma once

#include <utility>

/// The range that KEPEach makes. Holder is a reference to the iterator, or the iterator or its owner by value.
template <class Holder>
class KEPIteratorRange {
public:
    struct Sentinel {};

    template <class Iterator>
    struct Cursor {
        Iterator* iterator;

        decltype(auto) operator*() const { return **iterator; }
        void operator++() { ++*iterator; }
        bool operator!=(Sentinel) const { return iterator && !iterator->End(); }
    };

    explicit KEPIteratorRange(Holder&& holder) : _holder(std::forward<Holder>(holder)) {}

    auto begin()
    {
        if constexpr (requires { _holder.End(); })
            return Start(&_holder);
        else
            return Start(_holder ? &*_holder : nullptr);
    }

    Sentinel end() const { return {}; }

private:
    template <class Iterator>
    static Cursor<Iterator> Start(Iterator* iterator)
    {
        if (iterator)
            iterator->Begin();
        return {iterator};
    }

    Holder _holder;
};

/// Makes a range of an iterator that has Begin, End, ++ and *, or of any pointer to one (null: an empty range).
/// The walk restarts the iterator. A temporary is kept alive for the loop: `for (auto* edge : KEPEach(Walk(face)))`.
template <class Holder>
KEPIteratorRange<Holder> KEPEach(Holder&& iterator)
{
    return KEPIteratorRange<Holder>(std::forward<Holder>(iterator));
}
