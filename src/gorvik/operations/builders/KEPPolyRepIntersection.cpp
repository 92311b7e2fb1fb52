/*
 * Passes two operands to an intersection function that is found by name at run time. The short
 * form sets both options to 0 and drops the two counts.
 */
#include "gorvik/operations/builders/KEPPolyRepIntersection.h"

#include "gorvik/platform/base/KEPEnvironment.h"

KEPStatus RepIntersectionFunction(void* first, void* second, void** result)
{
    int count = 0, extra = 0;
    return RepIntersectionCustomFunction(first, second, 0, 0, nullptr, result, &count, &extra);
}

KEPStatus RepIntersectionCustomFunction(void* first, void* second, int firstOption, int secondOption, void*,
                                        void** result, int* count, int* extra)
{
    if (!count)
        return E_FAIL;
    *count = 0;
    if (!first || !second || !result || *result)
        return E_FAIL;

    using Operator = KEPStatus(void*, void*, int, int, void**, int*, int*);
    // The operator takes seven arguments: the unused fifth one is not handed on.
    auto* intersect = KEPFindFunction<Operator>("Welmor", "KEPPolyVisuIntersectOperFunction");
    return intersect ? intersect(first, second, firstOption, secondOption, result, count, extra) : E_FAIL;
}
