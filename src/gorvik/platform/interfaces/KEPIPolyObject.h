#pragma once

#include "gorvik/platform/base/KEPRefCounted.h"
#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

/// A surface, a curve or a point.
///
/// Throughout these interfaces, a pointer that comes back through an out-parameter carries a reference for the caller,
/// and is null, with S_FALSE, when the object has no such thing. A pointer that is returned is borrowed.
class KEP_EXPORT KEPIPolyObject : public KEPPolyRefCounted {
public:
    enum PrecisionVertexPosition : int { eFloatPrecision = 0, eDoublePrecision = 1 };

    KEPIPolyObject(const KEPIPolyObject&) = delete;
    KEPIPolyObject& operator=(const KEPIPolyObject&) = delete;

    virtual KEPIPolySurface* CastToPolySurface() { return nullptr; }
    virtual const KEPIPolySurface* CastToPolySurface() const { return nullptr; }
    virtual KEPIPolyCurve* CastToPolyCurve() { return nullptr; }
    virtual const KEPIPolyCurve* CastToPolyCurve() const { return nullptr; }
    virtual KEPIPolyPoint* CastToPolyPoint() { return nullptr; }
    virtual const KEPIPolyPoint* CastToPolyPoint() const { return nullptr; }
    virtual bool IsEditable() const = 0;

protected:
    KEPIPolyObject() = default;
};

/// The body of a getter that has nothing to hand out: null and S_FALSE.
template <class T>
KEPStatus KEPHandOutNothing(T*& out)
{
    out = nullptr;
    return S_FALSE;
}

/// The body of an addition that is refused: id 0 and the status.
inline KEPStatus KEPRefuseAddition(int& id, KEPStatus status)
{
    id = 0;
    return status;
}
