#pragma once

#include "gorvik/body/cells/KEPPolyVertex.h"

#include <cstdint>
#include <vector>

/// Ends a chain of claims.
inline constexpr std::size_t KEPPolyNoClaim = SIZE_MAX;

/// How a body reader finds the vertex at a vertex of a face's surface, kept in one place because the writer plays it
/// through before it writes: among the claims on that surface vertex, chained from the newest, the oldest whose vertex
/// is on the face already, else the oldest one still waiting, which take(claim) then puts on the face. Only the claims
/// of the expected vertex count while it has one there. Null when none is found or the taking fails.
template <class Claim, class IsOnFace, class Take>
auto KEPPolyTakeClaimedVertex(std::vector<Claim>& claims, std::size_t newest, const KEPPolyVertex* expected,
                              IsOnFace&& isOnFace, Take&& take) -> decltype(claims.front().vertex)
{
    Claim* placed = nullptr;
    Claim* waiting = nullptr;
    for (std::size_t index = newest; index != KEPPolyNoClaim; index = claims[index].next) {
        Claim& claim = claims[index];
        if (expected && claim.vertex != expected)
            continue;
        if (isOnFace(claim.vertex))
            placed = &claim;
        else if (claim.isWaiting)
            waiting = &claim;
    }
    if (placed)
        return placed->vertex;
    if (!waiting)
        return expected ? KEPPolyTakeClaimedVertex(claims, newest, nullptr, isOnFace, take) : nullptr;
    return take(*waiting) ? waiting->vertex : nullptr;
}
