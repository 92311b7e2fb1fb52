/*
 * Turns the public Copy calls into one request and runs a KEPPolyBodyCopy on it. The overloads
 * differ just in the request fields they fill. DoCopy then supplies a target body if the caller
 * has none, tests whether it can be written to, and brackets the run with reports to two
 * observers: the one set on the copier, and the one that comes with the request and hears of that
 * single copy.
 */
#include "gorvik/operations/copy/KEPPolyBodyCopier.h"

#include "gorvik/body/attributes/KEPPolyBodyAttributes.h"
#include "gorvik/operations/copy/internal/KEPPolyBodyCopy.h"

namespace {

constexpr unsigned int MaxDomainDimension = 3;

KEPPolyBody* NewBodyLike(const KEPPolyBody& source)
{
    KEPPolyBody* body = KEPPolyBody::NewNative();
    const KEPIPolyBodyAttributes* from = source.GetAttributes();
    if (!from)
        return body;

    KEPPolyBodyNativeAttributes& to = *body->GetNativeAttributes();
    // An ID or sag that the source cannot give is skipped, which leaves the new body's own value.
    if (unsigned int id = 0; KEPSucceeded(from->GetID(id)))
        to.SetID(id);
    if (double sag = 0; KEPSucceeded(from->GetSag(sag)))
        to.SetSag(sag);
    // The bound is inclusive, so the flags for 0, 1, 2 and 3 are written. An answer other than 1
    // counts as false.
    for (unsigned int dimension = 0; dimension <= MaxDomainDimension; ++dimension)
        to.SetDomainDimension(dimension, from->DoesBodyContainDomainsOfDimension(dimension) == 1);
    return body;
}

} // namespace

KEPPolyBodyCopier::KEPPolyBodyCopier(MeshImplementation implementation) : _implementation(implementation)
{
    // _observer starts as null, so the test below can succeed just when Join has set it, and must
    // come after Join.
    _participant.Join(this);
    if (_observer)
        _observer->ReactToCreation();
}

KEPPolyBodyCopier::~KEPPolyBodyCopier()
{
    // The report goes first, because the observer may be deleted right after it.
    if (_observer)
        _observer->ReactToDeletion();
    if (_participant.Leave())
        delete _observer;
}

KEPStatus KEPPolyBodyCopier::Copy(const KEPPolyBody& source, KEPPolyBody*& copy, KEPMapOfPtrToPtr* cellMap,
                                  const KEPMathTransformation* transformation, Filter* filter)
{
    return DoCopy({.source = source, .transformation = transformation, .filter = filter, .cellMap = cellMap}, copy);
}

KEPStatus KEPPolyBodyCopier::Copy(const KEPPolyBody& source, const KEPIPolyBodyFrameLayers& frameLayers,
                                  unsigned int frame, KEPPolyBody*& copy, KEPMapOfPtrToPtr* cellMap,
                                  const KEPMathTransformation* transformation, Filter* filter)
{
    return DoCopy({.source = source,
                   .transformation = transformation,
                   .filter = filter,
                   .cellMap = cellMap,
                   .frameLayers = &frameLayers,
                   .frame = frame},
                  copy);
}

KEPStatus KEPPolyBodyCopier::Copy(const KEPPolyBody& source, const KEPMathTransformation* transformation,
                                  KEPPolyBody*& copy, KEPPolyBodyUnaryObserver* observer, Filter* filter)
{
    return DoCopy({.source = source, .transformation = transformation, .filter = filter, .observer = observer}, copy);
}

KEPStatus KEPPolyBodyCopier::DoCopy(const Request& request, KEPPolyBody*& copy)
{
    if (_observer) {
        _observer->ReactToSettings(_implementation);
        _observer->ReactToInput(request.source);
        _observer->ReactToCopyStart();
    }
    if (request.observer)
        request.observer->Begins(request.source, request.transformation);

    // From here on the caller holds the new body, whatever the outcome of the run.
    if (!copy)
        copy = NewBodyLike(request.source);
    // A body that the caller passed in can fail this test. No cell is then added to it, but the
    // closing reports below are still made.
    const bool isWritable = KEPPolyBodyDefaultAttributes::Cast(copy->GetAttributes()) != nullptr;
    const KEPStatus status = isWritable ? KEPPolyBodyCopy(request, _implementation, *copy).Run() : E_FAIL;

    if (_observer) {
        _observer->ReactToOutput(copy);
        _observer->ReactToCopyEnd();
    }
    // Result hands over the body after a failure too; the status comes with Ends.
    if (request.observer) {
        request.observer->Result(*copy, nullptr);
        request.observer->Ends(status);
    }
    return status;
}
