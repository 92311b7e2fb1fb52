/*
 * Answers for all points through two stateless instances, each built at its first use and shared
 * from then on, and takes a point's id from its support.
 */
#include "gorvik/geometry/points/KEPPolyDefaultPointTools.h"

#include "gorvik/platform/interfaces/KEPIPolyPoint.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"

const KEPPolyDefaultPointConstTools& KEPPolyDefaultPointConstTools::GetInstance()
{
    static const KEPPolyDefaultPointConstTools instance;
    return instance;
}

KEPStatus KEPPolyDefaultPointConstTools::GetID(const KEPIPolyPoint& point, unsigned int& id) const
{
    KEPRef<KEPIPolySupport> support;
    // The status is not needed, since an empty reference already tells that there is no support.
    point.GetSupport(support.Out());
    return support ? support->GetID(id) : S_FALSE;
}

const KEPPolyDefaultPointTools& KEPPolyDefaultPointTools::GetInstance()
{
    static const KEPPolyDefaultPointTools instance;
    return instance;
}
