/*
 * Names the concrete class behind a surface, curve or point interface by sending a visitor to it.
 * Each query builds a fresh finder, whose VisitConcrete overload for the object's class records an
 * enumerator that is then read back. The static Type functions return that enumerator alone, while
 * the GetType methods also pass on the status of the visit. No state survives between queries.
 */
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"

#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

namespace {

template <class Visitor, class Type>
class TypeFinder : public Visitor {
public:
    int GetToolsID() const override { return 1; }

    // Stays eUnknown when the visit reaches none of the finder's overloads, which is how a foreign
    // class shows itself.
    Type type = Type::eUnknown;

protected:
    // Records and reports success in one expression, so each overload is a single return.
    KEPStatus Found(Type found)
    {
        type = found;
        return S_OK;
    }
};

// The overloads differ only in their second parameter, the concrete class, and the object itself
// is not read. A further mesh class needs its own enumerator and overload here to be recognized.
class MeshTypeFinder final : public TypeFinder<KEPPolySurfaceConstVisitor, KEPPolyMeshTypeVisitor::MeshType> {
    using enum KEPPolyMeshTypeVisitor::MeshType;
    using Mesh = const KEPIPolyMesh;

    KEPStatus VisitConcrete(Mesh&, const KEPPolyMeshImpl&) override { return Found(eMeshImpl); }
    KEPStatus VisitConcrete(Mesh&, const KEPPolyCompactMesh&) override { return Found(eCompactMesh); }
    KEPStatus VisitConcrete(Mesh&, const KEPPolySubMesh&) override { return Found(eSubMesh); }
    KEPStatus VisitConcrete(Mesh&, const KEPPolyProxyMesh&) override { return Found(eProxyMesh); }
    KEPStatus VisitConcrete(Mesh&, const KEPPolyCompactMeshConst&) override { return Found(eCompactMeshConst); }
    KEPStatus VisitConcrete(Mesh&, const KEPPolyEditableMesh&) override { return Found(eEditableMesh); }
};

class CurveTypeFinder final : public TypeFinder<KEPPolyCurveConstVisitor, KEPPolyCurveTypeVisitor::CurveType> {
    using enum KEPPolyCurveTypeVisitor::CurveType;
    using Curve = const KEPIPolyCurve;
    using Line = const KEPIPolySurfaceVertexLine;

    KEPStatus VisitConcrete(Curve&, const KEPPolyLine&) override { return Found(eLine); }
    KEPStatus VisitConcrete(Curve&, const KEPPolyLineConst&) override { return Found(eLineConst); }
    KEPStatus VisitConcrete(Curve&, const KEPPolyMeshCurve&) override { return Found(eMeshCurve); }
    KEPStatus VisitConcrete(Curve&, const KEPPolyMeshCurveConst&) override { return Found(eMeshCurveConst); }
    KEPStatus VisitConcrete(Curve&, const KEPPolyEditableCurve&) override { return Found(eEditableCurve); }
    // Surface vertex lines arrive with their own interface as first parameter, not as plain
    // curves. The override must keep that type to match the visitor's function.
    KEPStatus VisitConcrete(Line&, const KEPPolySurfaceVertexLine&) override { return Found(eSurfaceVertexLine); }
    KEPStatus VisitConcrete(Line&, const KEPPolyCompactSurfaceVertexLine&) override
    {
        return Found(eCompactSurfaceVertexLine);
    }
    KEPStatus VisitConcrete(Line&, const KEPPolyCompactSurfaceVertexLineConst&) override
    {
        return Found(eCompactSurfaceVertexLineConst);
    }
    KEPStatus VisitConcrete(Line&, const KEPPolyEditableSurfaceVertexLine&) override
    {
        return Found(eEditableSurfaceVertexLine);
    }
};

// Does for points what the other finders do for surfaces and curves; the five classes named here
// are the ones it can tell apart.
class PointTypeFinder final : public TypeFinder<KEPPolyPointConstVisitor, KEPPolyPointTypeVisitor::PointType> {
    using enum KEPPolyPointTypeVisitor::PointType;
    using Point = const KEPIPolyPoint;

    KEPStatus VisitConcrete(Point&, const KEPPolyPoint&) override { return Found(ePoint); }
    KEPStatus VisitConcrete(Point&, const KEPPolyCurvePoint&) override { return Found(eCurvePoint); }
    KEPStatus VisitConcrete(Point&, const KEPPolyMeshPoint&) override { return Found(eMeshPoint); }
    KEPStatus VisitConcrete(Point&, const KEPPolyCurveVertex&) override { return Found(eCurveVertex); }
    KEPStatus VisitConcrete(Point&, const KEPPolySurfaceVertex&) override { return Found(eSurfaceVertex); }
};

// Type is deduced from the caller's variable. It is written whatever the status says, so after a
// visit that found nothing the caller reads eUnknown and not an old value.
template <class Finder, class Object, class Type>
KEPStatus FindType(const Object& object, Type& type)
{
    Finder finder;
    const KEPStatus status = finder.Visit(object);
    // The cast is needed for meshes, whose GetType hands out an unsigned int; for curves and
    // points it changes nothing.
    type = static_cast<Type>(finder.type);
    return status;
}

template <class Finder, class Object>
auto TypeOf(const Object& object)
{
    Finder finder;
    // The status is dropped here: a visit that finds nothing shows only as eUnknown.
    finder.Visit(object);
    return finder.type;
}

} // namespace

KEPPolyMeshTypeVisitor::MeshType KEPPolyMeshTypeVisitor::Type(const KEPIPolySurface& surface)
{
    return TypeOf<MeshTypeFinder>(surface);
}

// The one GetType here that answers with a plain number; compare it with the values of MeshType.
KEPStatus KEPPolyMeshTypeVisitor::GetType(const KEPIPolySurface& surface, unsigned int& type) const
{
    return FindType<MeshTypeFinder>(surface, type);
}

KEPPolyCurveTypeVisitor::CurveType KEPPolyCurveTypeVisitor::Type(const KEPIPolyCurve& curve)
{
    return TypeOf<CurveTypeFinder>(curve);
}

KEPStatus KEPPolyCurveTypeVisitor::GetType(const KEPIPolyCurve& curve, CurveType& type) const
{
    return FindType<CurveTypeFinder>(curve, type);
}

KEPPolyPointTypeVisitor::PointType KEPPolyPointTypeVisitor::Type(const KEPIPolyPoint& point)
{
    return TypeOf<PointTypeFinder>(point);
}

KEPStatus KEPPolyPointTypeVisitor::GetType(const KEPIPolyPoint& point, PointType& type) const
{
    return FindType<PointTypeFinder>(point, type);
}
