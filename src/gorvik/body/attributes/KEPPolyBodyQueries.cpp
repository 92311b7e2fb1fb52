/*
 * Answers questions about a body by passing them on to its attributes object. The getters go
 * through Ask, which calls the attribute method it is given, while the point, wire, skin and solid
 * tests go through HasOnlyDimension, which compares the recorded flags dimension by dimension.
 * Nothing here computes geometry or changes the cells, so an answer is as good as what the
 * attributes hold.
 */
#include "gorvik/body/attributes/KEPPolyBodyQueries.h"

#include "gorvik/body/attributes/KEPPolyBodyAttributes.h"
#include "gorvik/body/cells/KEPPolyBody.h"

namespace {

template <class Question, class Answer>
KEPStatus Ask(const KEPPolyBody& body, Question question, Answer& answer)
{
    // This overload fills a mutable pointer even from a const body, so the question may be a
    // non-const method. Its status can be dropped because a null pointer says the same.
    KEPIPolyBodyAttributes* attributes = nullptr;
    body.GetAttributes(attributes);
    return attributes ? (attributes->*question)(answer) : S_FALSE;
}

KEPStatus HasOnlyDimension(const KEPPolyBody& body, KEPPolyBodyFlags::Dimension only)
{
    const KEPIPolyBodyAttributes* attributes = body.GetAttributes();
    if (!attributes)
        return S_FALSE;
    // The comparison is exact, so a flag that is neither eTrue nor eFalse also fails. For eWire, a
    // body with eTrue for both wire and skin matches at wire but fails at skin, which gives
    // S_FALSE.
    bool matches = true;
    for (unsigned int dimension = KEPPolyBodyFlags::ePoint; dimension <= KEPPolyBodyFlags::eSolid; ++dimension) {
        const int expected = dimension == only ? KEPPolyBodyFlags::eTrue : KEPPolyBodyFlags::eFalse;
        matches &= attributes->DoesBodyContainDomainsOfDimension(dimension) == expected;
    }
    return matches ? S_OK : S_FALSE;
}

} // namespace

KEPPolyBody* KEPPolyCreatePolyBodyForNativeGorvik()
{
    return KEPPolyBody::NewNative();
}

KEPStatus KEPPolyGetID(const KEPPolyBody& body, unsigned int& id)
{
    return Ask(body, &KEPIPolyBodyAttributes::GetID, id);
}

KEPStatus KEPPolyGetSag(const KEPPolyBody& body, double& sag)
{
    return Ask(body, &KEPIPolyBodyAttributes::GetSag, sag);
}

KEPStatus KEPPolyGetSupport(const KEPPolyBody& body, KEPIPolyPrimitiveSupport*& support)
{
    return Ask(body, &KEPIPolyBodyAttributes::GetSupport, support);
}

KEPStatus KEPPolyGetTolerance(const KEPPolyBody& body, const KEPTolerance*& tolerance)
{
    return Ask(body, &KEPIPolyBodyAttributes::GetTolerance, tolerance);
}

KEPPolyBodyDiagnosis* KEPPolyGetDiagnosis(const KEPPolyBody& body)
{
    // The null is what the caller gets for a body without attributes, since Ask then leaves the
    // variable alone and its status is dropped.
    KEPPolyBodyDiagnosis* diagnosis = nullptr;
    Ask(body, &KEPIPolyBodyAttributes::GetDiagnosis, diagnosis);
    return diagnosis;
}

KEPPolyBodyGeoDiagnosis* KEPPolyGetGeoDiagnosis(const KEPPolyBody& body)
{
    KEPPolyBodyGeoDiagnosis* diagnosis = nullptr;
    Ask(body, &KEPIPolyBodyAttributes::GetGeoDiagnosis, diagnosis);
    return diagnosis;
}

KEPStatus KEPPolyIsStreamable(const KEPPolyBody& body, const KEPMathStream& stream)
{
    const KEPIPolyBodyAttributes* attributes = body.GetAttributes();
    return attributes && attributes->IsStreamable(stream) ? S_OK : S_FALSE;
}

KEPStatus KEPPolyIsPointBody(const KEPPolyBody& body)
{
    return HasOnlyDimension(body, KEPPolyBodyFlags::ePoint);
}

KEPStatus KEPPolyIsWireBody(const KEPPolyBody& body)
{
    return HasOnlyDimension(body, KEPPolyBodyFlags::eWire);
}

KEPStatus KEPPolyIsSkinBody(const KEPPolyBody& body)
{
    return HasOnlyDimension(body, KEPPolyBodyFlags::eSkin);
}

KEPStatus KEPPolyIsSolidBody(const KEPPolyBody& body)
{
    return HasOnlyDimension(body, KEPPolyBodyFlags::eSolid);
}
