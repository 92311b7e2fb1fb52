/*
 * Lets code act on the concrete class of a surface, curve or point without casting to it. Visit
 * passes the visitor to the object's Accept, which is to call back the overload for its class with
 * the object given twice, as interface and as concrete class; KEPPolyAcceptMesh does this for
 * meshes. Each kind of object has one visitor for objects that may change and one for const
 * objects. The visitors hold no data, so a result other than the status has to be kept in the
 * derived visitor.
 */
#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

// Visit calls the VisitConcrete of the object's class. One that is not overridden falls to the VisitDefault of the
// object's interface, and that one to the VisitDefault of the base interface, which answers S_FALSE.

class KEP_EXPORT KEPPolySurfaceVisitor {
public:
    virtual ~KEPPolySurfaceVisitor() = default;
    // Not virtual: derived visitors change what is done for a class, not how the visit starts.
    // Overriding one VisitDefault or VisitConcrete hides the other overloads of that name in the
    // derived class, so calling those there needs a using declaration.
    KEPStatus Visit(KEPIPolySurface& surface);

    // Defined out of line, since converting to the base interface needs the full mesh classes,
    // which the .cpp includes.
    virtual KEPStatus VisitDefault(KEPIPolyTriQuadMesh& mesh);
    virtual KEPStatus VisitDefault(KEPIPolyMesh& mesh);
    // S_FALSE lets the caller tell a class that the visitor does not handle from a visit that
    // failed.
    virtual KEPStatus VisitDefault(KEPIPolySurface&) { return S_FALSE; }
    // The unnamed concrete parameter only selects the overload; the mesh is what travels on. If a
    // visitor overrides only VisitDefault(KEPIPolySurface&), a KEPPolyEditableMesh reaches it by
    // way of VisitDefault(KEPIPolyMesh&).
    virtual KEPStatus VisitConcrete(KEPIPolyMesh& mesh, KEPPolyEditableMesh&) { return VisitDefault(mesh); }
    virtual KEPStatus VisitConcrete(KEPIPolyMesh& mesh, KEPPolyCompactMesh&) { return VisitDefault(mesh); }
    virtual KEPStatus VisitConcrete(KEPIPolyMesh& mesh, KEPPolyMeshImpl&) { return VisitDefault(mesh); }
};

// Names three classes that KEPPolySurfaceVisitor has no overload for: KEPPolyProxyMesh,
// KEPPolySubMesh and KEPPolyCompactMeshConst.
class KEP_EXPORT KEPPolySurfaceConstVisitor {
public:
    virtual ~KEPPolySurfaceConstVisitor() = default;
    KEPStatus Visit(const KEPIPolySurface& surface);

    virtual KEPStatus VisitDefault(const KEPIPolyTriQuadMesh& mesh);
    virtual KEPStatus VisitDefault(const KEPIPolyMesh& mesh);
    virtual KEPStatus VisitDefault(const KEPIPolySurface&) { return S_FALSE; }
    /// Which library's tools the visitor serves: 0 for none in particular, 1 for this library's.
    virtual int GetToolsID() const { return 0; }
    virtual KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyEditableMesh&) { return VisitDefault(mesh); }
    virtual KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyProxyMesh&) { return VisitDefault(mesh); }
    virtual KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolySubMesh&) { return VisitDefault(mesh); }
    virtual KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyCompactMeshConst&)
    {
        return VisitDefault(mesh);
    }
    virtual KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyCompactMesh&) { return VisitDefault(mesh); }
    virtual KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyMeshImpl&) { return VisitDefault(mesh); }
};

// Curves have two levels of fallback: the surface vertex lines go through the VisitDefault of
// their own interface first, the other curves straight to that of KEPIPolyCurve.
class KEP_EXPORT KEPPolyCurveVisitor {
public:
    virtual ~KEPPolyCurveVisitor() = default;
    KEPStatus Visit(KEPIPolyCurve& curve);

    virtual KEPStatus VisitDefault(KEPIPolySurfaceVertexLine& line);
    virtual KEPStatus VisitDefault(KEPIPolyCurve&) { return S_FALSE; }
    virtual KEPStatus VisitConcrete(KEPIPolySurfaceVertexLine& line, KEPPolyEditableSurfaceVertexLine&)
    {
        return VisitDefault(line);
    }
    virtual KEPStatus VisitConcrete(KEPIPolySurfaceVertexLine& line, KEPPolyCompactSurfaceVertexLine&)
    {
        return VisitDefault(line);
    }
    virtual KEPStatus VisitConcrete(KEPIPolySurfaceVertexLine& line, KEPPolySurfaceVertexLine&)
    {
        return VisitDefault(line);
    }
    // From here on the object is known only as a KEPIPolyCurve, so an override of the vertex line
    // default does not see these classes.
    virtual KEPStatus VisitConcrete(KEPIPolyCurve& curve, KEPPolyMeshCurve&) { return VisitDefault(curve); }
    virtual KEPStatus VisitConcrete(KEPIPolyCurve& curve, KEPPolyEditableCurve&) { return VisitDefault(curve); }
    virtual KEPStatus VisitConcrete(KEPIPolyCurve& curve, KEPPolyLine&) { return VisitDefault(curve); }
};

// Adds the three Const classes, for vertex lines, mesh curves and lines, to those that
// KEPPolyCurveVisitor names.
class KEP_EXPORT KEPPolyCurveConstVisitor {
public:
    virtual ~KEPPolyCurveConstVisitor() = default;
    KEPStatus Visit(const KEPIPolyCurve& curve);

    virtual KEPStatus VisitDefault(const KEPIPolySurfaceVertexLine& line);
    virtual KEPStatus VisitDefault(const KEPIPolyCurve&) { return S_FALSE; }
    // Only the const visitors have this number; a visitor that does not override it gives 0.
    virtual int GetToolsID() const { return 0; }
    virtual KEPStatus VisitConcrete(const KEPIPolySurfaceVertexLine& line, const KEPPolyEditableSurfaceVertexLine&)
    {
        return VisitDefault(line);
    }
    virtual KEPStatus VisitConcrete(const KEPIPolySurfaceVertexLine& line, const KEPPolyCompactSurfaceVertexLineConst&)
    {
        return VisitDefault(line);
    }
    virtual KEPStatus VisitConcrete(const KEPIPolySurfaceVertexLine& line, const KEPPolyCompactSurfaceVertexLine&)
    {
        return VisitDefault(line);
    }
    virtual KEPStatus VisitConcrete(const KEPIPolySurfaceVertexLine& line, const KEPPolySurfaceVertexLine&)
    {
        return VisitDefault(line);
    }
    virtual KEPStatus VisitConcrete(const KEPIPolyCurve& curve, const KEPPolyMeshCurveConst&)
    {
        return VisitDefault(curve);
    }
    virtual KEPStatus VisitConcrete(const KEPIPolyCurve& curve, const KEPPolyMeshCurve&) { return VisitDefault(curve); }
    virtual KEPStatus VisitConcrete(const KEPIPolyCurve& curve, const KEPPolyEditableCurve&)
    {
        return VisitDefault(curve);
    }
    virtual KEPStatus VisitConcrete(const KEPIPolyCurve& curve, const KEPPolyLineConst&) { return VisitDefault(curve); }
    virtual KEPStatus VisitConcrete(const KEPIPolyCurve& curve, const KEPPolyLine&) { return VisitDefault(curve); }
};

// Points have a single interface, so each class falls back in one step, and overriding
// VisitDefault catches every class that has no override of its own.
class KEP_EXPORT KEPPolyPointVisitor {
public:
    virtual ~KEPPolyPointVisitor() = default;
    KEPStatus Visit(KEPIPolyPoint& point);

    virtual KEPStatus VisitDefault(KEPIPolyPoint&) { return S_FALSE; }
    virtual KEPStatus VisitConcrete(KEPIPolyPoint& point, KEPPolySurfaceVertex&) { return VisitDefault(point); }
    virtual KEPStatus VisitConcrete(KEPIPolyPoint& point, KEPPolyCurveVertex&) { return VisitDefault(point); }
    virtual KEPStatus VisitConcrete(KEPIPolyPoint& point, KEPPolyMeshPoint&) { return VisitDefault(point); }
    virtual KEPStatus VisitConcrete(KEPIPolyPoint& point, KEPPolyCurvePoint&) { return VisitDefault(point); }
    virtual KEPStatus VisitConcrete(KEPIPolyPoint& point, KEPPolyPoint&) { return VisitDefault(point); }
};

// Names the same five classes as KEPPolyPointVisitor; a class added to one is not thereby known to
// the other.
class KEP_EXPORT KEPPolyPointConstVisitor {
public:
    virtual ~KEPPolyPointConstVisitor() = default;
    KEPStatus Visit(const KEPIPolyPoint& point);

    virtual KEPStatus VisitDefault(const KEPIPolyPoint&) { return S_FALSE; }
    virtual int GetToolsID() const { return 0; }
    virtual KEPStatus VisitConcrete(const KEPIPolyPoint& point, const KEPPolySurfaceVertex&)
    {
        return VisitDefault(point);
    }
    virtual KEPStatus VisitConcrete(const KEPIPolyPoint& point, const KEPPolyCurveVertex&)
    {
        return VisitDefault(point);
    }
    virtual KEPStatus VisitConcrete(const KEPIPolyPoint& point, const KEPPolyMeshPoint&) { return VisitDefault(point); }
    virtual KEPStatus VisitConcrete(const KEPIPolyPoint& point, const KEPPolyCurvePoint&)
    {
        return VisitDefault(point);
    }
    virtual KEPStatus VisitConcrete(const KEPIPolyPoint& point, const KEPPolyPoint&) { return VisitDefault(point); }
};

/// The Accept of every concrete mesh: visits `surface`, which is `concrete` seen through its interface, as a triangle
/// mesh of that class. E_FAIL when the surface is no triangle mesh; otherwise the visit's status.
template <class Surface, class Visitor, class Concrete>
KEPStatus KEPPolyAcceptMesh(Surface& surface, Visitor& visitor, Concrete& concrete)
{
    // Deduced, so that one template can serve both the const and the other surface visitor.
    auto* mesh = surface.CastToTriMesh();
    // The overload is chosen at compile time from the declared type of concrete, so an Accept must
    // pass its object as its own class, not as a base. The virtual call then finds the visitor's
    // override. Without a triangle mesh the visitor is not called at all.
    return mesh ? visitor.VisitConcrete(*mesh, concrete) : E_FAIL;
}
