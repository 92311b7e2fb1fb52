/*
 * Works out default answers from what a subclass gives through GetPolyBody() and GetPolyVertex().
 */
#include "gorvik/bvh/attributes/KEPPolyBVHAttribute.h"

#include "gorvik/bvh/internal/KEPPolyBVHGeometry.h"
#include "gorvik/platform/interfaces/KEPIPolyBodyAttributes.h"

namespace {

constexpr int MaxDimension = 3;

const KEPIPolyBodyAttributes* AttributesOf(const KEPPolyBody* body)
{
    return body ? body->GetAttributes() : nullptr;
}

} // namespace

int KEPPolyBVHAttribute::GetBodyDimension() const
{
    const KEPIPolyBodyAttributes* attributes = HasPolyBody() ? AttributesOf(GetPolyBody()) : nullptr;
    // Counting up makes the lowest dimension win: a body with domains of dimensions 1 and 3 gives
    // 1.
    for (int dimension = 0; attributes && dimension <= MaxDimension; ++dimension) {
        if (attributes->DoesBodyContainDomainsOfDimension(dimension) == 1)
            return dimension;
    }
    return -1;
}

KEPIPolyPoint* KEPPolyBVHAttribute::GetPolyPoint(int vertex) const
{
    return KEPPolyPointOf(GetPolyVertex(vertex));
}

double KEPPolyBVHAttribute::GetSag() const
{
    if (!HasPolyBody())
        return -1;
    const KEPIPolyBodyAttributes* attributes = AttributesOf(GetPolyBody());
    double sag = 0;
    // A sag that cannot be read counts as 0, like missing attributes; -1 is kept for when
    // HasPolyBody() is false.
    return attributes && KEPSucceeded(attributes->GetSag(sag)) ? sag : 0;
}
