/*
 * Holds its own position and stores a new one before telling the observer, which therefore reads
 * the moved point.
 */
#include "gorvik/geometry/points/KEPPolyPoint.h"

KEPPolyPoint* KEPPolyPoint::New(const KEPMathPoint& position)
{
    return new KEPPolyPoint(position);
}

KEPStatus KEPPolyPoint::GetPosition(KEPMathPoint& position) const
{
    position = _position;
    return S_OK;
}

KEPStatus KEPPolyPoint::SetPosition(const KEPMathPoint& position)
{
    _position = position;
    return TellMoved(position);
}
