/*
 * Default visitor dispatch for points: both Accept forms pass their point argument to VisitDefault
 * and return its status.
 */
#include "gorvik/platform/interfaces/KEPIPolyPoint.h"

#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

KEPStatus KEPIPolyPoint::Accept(KEPIPolyPoint& point, KEPPolyPointVisitor& visitor)
{
    return visitor.VisitDefault(point);
}

KEPStatus KEPIPolyPoint::Accept(const KEPIPolyPoint& point, KEPPolyPointConstVisitor& visitor) const
{
    return visitor.VisitDefault(point);
}
