#pragma once

#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"

#include <span>

/// Copies the tangent and the W of a curve vertex, where both curves have them.
void KEPPolyCopyCurveVertexData(const KEPIPolyCurve& source, int vertex, KEPIPolyCurve& target, int targetVertex);
/// A new line on the same surface, through these vertices of the line in that order, with their tangents and W values.
KEPRef<KEPPolySurfaceVertexLine> KEPPolyMakeLineThrough(KEPIPolySurfaceVertexLine& line, std::span<const int> vertices);
