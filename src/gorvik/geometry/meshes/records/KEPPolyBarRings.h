#pragma once

#include "gorvik/platform/base/KEPList.h"

#include <ranges>
#include <span>

/// Keeps the facets that share a bar linked in a ring. A facet that is alone on its bar links to 0.
///
/// Topology derives from this class and gives `std::span<const int> FacetsOf(vertex)` and
/// `const int* FindLink(facet, a, b)`, which is null when the facet lacks the bar. Facet ids may have either sign.
template <class Topology>
class KEPPolyBarRings {
public:
    /// Where a ring is entered: a facet, 0 when the bar has none, and the facet that follows it.
    struct Entry {
        int facet = 0;
        int next = 0;
    };

    /// The last facet with that bar in the shorter of the two vertices' lists. Both must be defined.
    Entry EnterRing(int a, int b) const
    {
        const std::span<const int> ofA = Self().FacetsOf(a);
        const std::span<const int> ofB = Self().FacetsOf(b);
        const std::span<const int> facets = ofB.size() < ofA.size() ? ofB : ofA;
        for (const int facet : std::ranges::reverse_view(facets)) {
            if (const int* link = Self().FindLink(facet, a, b))
                return {facet, *link};
        }
        return {};
    }

    /// The facet must have the bar.
    int NextInRing(int facet, int a, int b) const { return *Self().FindLink(facet, a, b); }

    void ListRing(int a, int b, KEPRawCollint& facets) const
    {
        facets.RemoveAll();
        const Entry entry = EnterRing(a, b);
        if (entry.facet != 0)
            facets.Append(entry.facet);
        for (int facet = entry.next; facet != 0 && facet != entry.facet; facet = NextInRing(facet, a, b))
            facets.Append(facet);
    }

protected:
    /// Puts a facet that its vertices do not list yet after the ring's entry, and answers the link it must keep.
    int JoinRing(int facet, int a, int b)
    {
        const Entry entry = EnterRing(a, b);
        if (entry.facet == 0)
            return 0;
        Link(entry.facet, a, b) = facet;
        return entry.next != 0 ? entry.next : entry.facet;
    }

    /// Closes the ring behind the facet, whose own link is next.
    void LeaveRing(int facet, int next, int a, int b)
    {
        if (next == 0)
            return;
        const int previous = PreviousInRing(facet, next, a, b);
        Link(previous, a, b) = previous == next ? 0 : next;
    }

    /// Gives the facet's place in the ring to another, which must then keep next as its link.
    void ReplaceInRing(int facet, int next, int a, int b, int successor)
    {
        if (next != 0)
            Link(PreviousInRing(facet, next, a, b), a, b) = successor;
    }

private:
    const Topology& Self() const { return static_cast<const Topology&>(*this); }
    int& Link(int facet, int a, int b) { return const_cast<int&>(*Self().FindLink(facet, a, b)); }

    int PreviousInRing(int facet, int next, int a, int b) const
    {
        int previous = next;
        while ((next = NextInRing(previous, a, b)) != facet)
            previous = next;
        return previous;
    }
};
