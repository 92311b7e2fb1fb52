/*
 * Starts each visit and holds the fallbacks that need the full interface classes. Visit hands the
 * visitor to the object's Accept, and a VisitDefault for a derived interface passes the object on
 * to the one for its base.
 */
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

#include "gorvik/platform/interfaces/KEPIPolyCurve.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/interfaces/KEPIPolyPoint.h"
#include "gorvik/platform/interfaces/KEPIPolyTriQuadMesh.h"

KEPStatus KEPPolySurfaceVisitor::Visit(KEPIPolySurface& surface)
{
    return surface.Accept(surface, *this);
}

KEPStatus KEPPolySurfaceVisitor::VisitDefault(KEPIPolyTriQuadMesh& mesh)
{
    // The cast picks the overload for the base interface. Without it the call would choose this
    // same overload and recurse without end; the same holds for the other casts below.
    return VisitDefault(static_cast<KEPIPolySurface&>(mesh));
}

KEPStatus KEPPolySurfaceVisitor::VisitDefault(KEPIPolyMesh& mesh)
{
    // A triangle mesh goes straight to the surface default, not by way of the KEPIPolyTriQuadMesh
    // one.
    return VisitDefault(static_cast<KEPIPolySurface&>(mesh));
}

KEPStatus KEPPolySurfaceConstVisitor::Visit(const KEPIPolySurface& surface)
{
    return surface.Accept(surface, *this);
}

KEPStatus KEPPolySurfaceConstVisitor::VisitDefault(const KEPIPolyTriQuadMesh& mesh)
{
    return VisitDefault(static_cast<const KEPIPolySurface&>(mesh));
}

KEPStatus KEPPolySurfaceConstVisitor::VisitDefault(const KEPIPolyMesh& mesh)
{
    return VisitDefault(static_cast<const KEPIPolySurface&>(mesh));
}

KEPStatus KEPPolyCurveVisitor::Visit(KEPIPolyCurve& curve)
{
    return curve.Accept(curve, *this);
}

KEPStatus KEPPolyCurveVisitor::VisitDefault(KEPIPolySurfaceVertexLine& line)
{
    return VisitDefault(static_cast<KEPIPolyCurve&>(line));
}

KEPStatus KEPPolyCurveConstVisitor::Visit(const KEPIPolyCurve& curve)
{
    return curve.Accept(curve, *this);
}

KEPStatus KEPPolyCurveConstVisitor::VisitDefault(const KEPIPolySurfaceVertexLine& line)
{
    return VisitDefault(static_cast<const KEPIPolyCurve&>(line));
}

KEPStatus KEPPolyPointVisitor::Visit(KEPIPolyPoint& point)
{
    return point.Accept(point, *this);
}

KEPStatus KEPPolyPointConstVisitor::Visit(const KEPIPolyPoint& point)
{
    return point.Accept(point, *this);
}
