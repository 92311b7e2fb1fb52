/*
 * Compares each triangle's unit normal with the unit direction to the viewer, read afresh from the
 * mesh at each call.
 */
#include "gorvik/geometry/tools/splitting/KEPPolyTrianglePartitionDefiners.h"

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

KEPPolySilhouettePartition::KEPPolySilhouettePartition(const KEPIPolyMesh& mesh, const double* view, bool isPerspective,
                                                       double tolerance)
    : _mesh(&mesh),
      _view(view ? KEPMathVector(view[0], view[1], view[2]) : KEPMathVector()),
      _tolerance(tolerance),
      _isPerspective(isPerspective)
{}

int KEPPolySilhouettePartition::GetPartitionValue(int triangle) const
{
    KEPMathPoint a;
    KEPMathPoint b;
    KEPMathPoint c;
    if (KEPFailed(_mesh->GetTrianglePoints(triangle, a, b, c)))
        return 0;
    KEPMathVector normal = (b - a).Cross(c - a);
    if (!normal.Normalize())
        return 0;

    // In perspective the direction depends on the triangle: from an eye at (0, 0, 10), a centroid
    // at (0, 0, 4) gives (0, 0, 6), which normalizes to (0, 0, 1).
    KEPMathVector toViewer = _isPerspective ? _view - (a.ToVector() + b.ToVector() + c.ToVector()) / 3 : _view;
    if (!toViewer.Normalize())
        toViewer = {1, 0, 0};
    const double cosine = normal.Dot(toViewer);
    if (cosine > _tolerance)
        return 1;
    return cosine < -_tolerance ? -1 : 0;
}
