/*
 * Lets points and vectors be chained into a text output, a point going through the vector's
 * operator so that the two cannot differ in layout.
 */
#pragma once

#include "gorvik/platform/io/KEPZOLOutput.h"
#include "gorvik/platform/math/KEPMathPoint.h"
#include "gorvik/platform/math/KEPMathVector.h"

// Points and vectors are written as "(x, y, z)".

inline KEPZOLOutput& operator<<(KEPZOLOutput& output, const KEPMathVector& vector)
{
    return output << "(" << vector.x << ", " << vector.y << ", " << vector.z << ")";
}

inline KEPZOLOutput& operator<<(KEPZOLOutput& output, const KEPMathPoint& point)
{
    return output << KEPMathVector(point.x, point.y, point.z);
}
