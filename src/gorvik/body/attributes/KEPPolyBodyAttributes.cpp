/*
 * Answers questions about a body from a cache, and runs the expensive checks only when the cache
 * has no answer. The three check methods go through one helper, which takes the check and the pair
 * of flag accessors to use. The base attributes report that they have no id or sag, while the
 * default ones store them together with a support.
 */
#include "gorvik/body/attributes/KEPPolyBodyAttributes.h"

#include "gorvik/body/attributes/internal/KEPPolyBodyChecks.h"

namespace {

using enum KEPPolyBodyFlags::Flag;
using Flag = KEPPolyBodyFlags::Flag;

/// The remembered answer, or else the check's, which is then remembered.
KEPStatus Answer(const KEPPolyBody& body, KEPStatus (*check)(const KEPPolyBody&), KEPPolyBodyFlags& flags,
                 Flag (KEPPolyBodyFlags::*get)() const, void (KEPPolyBodyFlags::*set)(Flag))
{
    // A remembered error comes back as E_FAIL, since the flag has no room for the status that the
    // check gave.
    if (const Flag known = (flags.*get)(); known != eUnknown)
        return known == eTrue ? S_OK : (known == eFalse ? S_FALSE : E_FAIL);
    const KEPStatus status = check(body);
    (flags.*set)(status == S_OK ? eTrue : (status == S_FALSE ? eFalse : eError));
    return status;
}

} // namespace

KEPStatus KEPPolyBodyBaseAttributes::GetID(unsigned int& id) const
{
    id = 0;
    return S_FALSE;
}

KEPStatus KEPPolyBodyBaseAttributes::GetSag(double& sag) const
{
    sag = 0;
    return S_FALSE;
}

KEPStatus KEPPolyBodyBaseAttributes::GetDiagnosis(KEPPolyBodyDiagnosis*& diagnosis)
{
    diagnosis = &_diagnosis;
    return S_OK;
}

KEPStatus KEPPolyBodyBaseAttributes::GetGeoDiagnosis(KEPPolyBodyGeoDiagnosis*& diagnosis)
{
    diagnosis = &_geoDiagnosis;
    return S_OK;
}

KEPStatus KEPPolyBodyBaseAttributes::IsValid() const
{
    return Answer(*_body, KEPPolyRunFullCheck, _flags, &KEPPolyBodyFlags::GetValidityFlag,
                  &KEPPolyBodyFlags::SetValidityFlag);
}

KEPStatus KEPPolyBodyBaseAttributes::IsTopologicallyWatertight() const
{
    // A positive answer also sets the geometric flag to true, so IsGeometricallyWatertight then
    // answers without running its own test.
    return Answer(*_body, KEPPolyRunClosednessTest, _flags, &KEPPolyBodyFlags::GetTopologyWatertightness,
                  &KEPPolyBodyFlags::SetTopologyWatertightness);
}

KEPStatus KEPPolyBodyBaseAttributes::IsGeometricallyWatertight() const
{
    // A negative answer also settles the topological question as false.
    return Answer(*_body, KEPPolyRunGeometricClosednessTest, _flags, &KEPPolyBodyFlags::GetGeometryWatertightness,
                  &KEPPolyBodyFlags::SetGeometryWatertightness);
}

const _GUID KEPPolyBodyDefaultAttributes::_ClassID = {
    0xBB78C254, 0x71A1, 0x48EB, {0x82, 0x5E, 0x24, 0xE8, 0x8F, 0xA8, 0xE5, 0x2D}};

KEPPolyBodyDefaultAttributes* KEPPolyBodyDefaultAttributes::Cast(KEPIPolyBodyAttributes* attributes)
{
    // Compares class ids instead of using RTTI; a subclass that returns another id from GetClassID
    // is refused, even though it derives from this class.
    const bool isDefault = attributes && attributes->GetClassID() == _ClassID;
    return isDefault ? static_cast<KEPPolyBodyDefaultAttributes*>(attributes) : nullptr;
}

const KEPPolyBodyDefaultAttributes* KEPPolyBodyDefaultAttributes::Cast(const KEPIPolyBodyAttributes* attributes)
{
    return Cast(const_cast<KEPIPolyBodyAttributes*>(attributes));
}

KEPStatus KEPPolyBodyDefaultAttributes::GetID(unsigned int& id) const
{
    id = _id;
    return S_OK;
}

KEPStatus KEPPolyBodyDefaultAttributes::GetSag(double& sag) const
{
    sag = _sag;
    return S_OK;
}

KEPStatus KEPPolyBodyDefaultAttributes::SetSupport(KEPIPolyPrimitiveSupport* support)
{
    _support = KEPShare(support);
    return S_OK;
}

void KEPPolyBodyDefaultAttributes::SetDomainDimension(unsigned int dimension, bool present)
{
    // Once one dimension is present, the others read as false instead of unknown: after (3, true)
    // alone, dimension 2 gives eFalse.
    _flags.SetDomainDimension(dimension, present ? eTrue : eFalse);
}
