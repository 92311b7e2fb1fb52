/*
 * Forwards reads to a parent mesh and, when the orientation is turned, reverses the answers on the
 * way out. Two flags steer this: one keeps or turns the corner order, the other says whether
 * normals turn along with it. A single triangle is reversed on the spot, while iterators and
 * normal layers are wrapped in small classes that hold the parent's object and reverse each
 * successful read. Which of the two the caller gets, wrapper or parent's own object, is settled
 * when it is asked for.
 */
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"

#include "gorvik/geometry/supports/KEPPolyMathSurfaceSupport.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"
#include "gorvik/geometry/tools/surface/KEPPolyDelegatingSurfaceConstTools.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

#include <algorithm>

namespace {

/// Passes on the status of a read of the corners, and reverses them when it succeeded.
KEPStatus Reverse(KEPStatus status, int vertices[3])
{
    // The first corner keeps its place, so (4, 7, 9) becomes (4, 9, 7): the opposite winding from
    // the same start. After a failed read the array may hold nothing worth swapping.
    if (KEPSucceeded(status))
        std::swap(vertices[1], vertices[2]);
    return status;
}

/// Passes on the status of a read of the normal, and negates it when it succeeded.
KEPStatus Reverse(KEPStatus status, KEPMathVector& normal)
{
    if (KEPSucceeded(status))
        normal = -normal;
    return status;
}

class KEPPolyReversedSurfaceVertexNormalConstLayer final : public KEPIPolySurfaceVertexNormalConstLayer {
public:
    explicit KEPPolyReversedSurfaceVertexNormalConstLayer(KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals)
        : _normals(std::move(normals))
    {}

    using KEPIPolySurfaceVertexNormalConstLayer::Get;
    KEPStatus Get(int vertex, KEPMathVector& normal) const override
    {
        // The inner read is an argument, so it has filled the normal before Reverse, which takes
        // it by reference, negates it.
        return Reverse(_normals->Get(vertex, normal), normal);
    }
    KEPStatus HasUniqueNormal(KEPMathVector& normal) const override
    {
        return Reverse(_normals->HasUniqueNormal(normal), normal);
    }

private:
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> _normals;
};

class KEPPolyProxyReversedTriangleVertexIterator final : public KEPIPolyMeshTriangleVertexIterator {
public:
    explicit KEPPolyProxyReversedTriangleVertexIterator(KEPRef<KEPIPolyMeshTriangleVertexIterator> triangles)
        : _triangles(std::move(triangles))
    {}

    void Begin() override { _triangles->Begin(); }
    bool End() const override { return _triangles->End(); }
    void operator++() override { ++*_triangles; }
    // Each call reads the corners anew before the swap, so repeated calls at one position give the
    // same order.
    KEPStatus Get(int vertices[3]) const override { return Reverse(_triangles->Get(vertices), vertices); }

private:
    KEPRef<KEPIPolyMeshTriangleVertexIterator> _triangles;
};

} // namespace

KEPPolyProxyMesh::KEPPolyProxyMesh(const KEPPolyProxyMesh& other) : KEPPolyMeshView(other.GetParentMesh())
{
    // The copy shares the parent mesh but has flags of its own: turning one proxy later leaves the
    // other as it is.
    SetOrientation(other._isAsParent, other._areNormalsAlsoInverted);
}

KEPPolyProxyMesh* KEPPolyProxyMesh::Cast(KEPIPolySurface* surface)
{
    return const_cast<KEPPolyProxyMesh*>(Cast(static_cast<const KEPIPolySurface*>(surface)));
}

const KEPPolyProxyMesh* KEPPolyProxyMesh::Cast(const KEPIPolySurface* surface)
{
    // The static_cast below checks nothing at run time, so the type must be settled here. The null
    // test comes first because the visitor is given a reference.
    const bool isProxy = surface && KEPPolyMeshTypeVisitor::Type(*surface) == KEPPolyMeshTypeVisitor::eProxyMesh;
    return isProxy ? static_cast<const KEPPolyProxyMesh*>(surface) : nullptr;
}

void KEPPolyProxyMesh::SetOrientation(bool asParent, bool normalsAlsoInverted)
{
    _isAsParent = asParent;
    _areNormalsAlsoInverted = normalsAlsoInverted;
}

KEPStatus KEPPolyProxyMesh::GetTriangle(int triangle, int vertices[3]) const
{
    if (_isAsParent)
        return Parent().GetTriangle(triangle, vertices);
    // Reading into a local array leaves the caller's corners untouched when the parent fails.
    int corners[3] = {-1, -1, -1};
    const KEPStatus status = Reverse(Parent().GetTriangle(triangle, corners), corners);
    KEP_TRY(status);
    std::copy_n(corners, 3, vertices);
    return status;
}

KEPStatus KEPPolyProxyMesh::GetTriangleIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const
{
    if (_isAsParent)
        return Parent().GetTriangleIterator(iterator);
    // Cleared first, so that the caller holds null after the failure below. A success that brings
    // no iterator counts as a failure too, since the wrapper would call through it.
    iterator = nullptr;
    KEPRef<KEPIPolyMeshTriangleVertexIterator> triangles;
    if (KEPFailed(Parent().GetTriangleIterator(triangles.Out())) || !triangles)
        return E_FAIL;
    return KEPHandOut(KEPMake<KEPPolyProxyReversedTriangleVertexIterator>(triangles), iterator);
}

KEPStatus KEPPolyProxyMesh::GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const
{
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
    const KEPStatus status = Parent().GetVertexNormalLayer(normals.Out());
    // Triangles may be reversed while normals are not; the parent's own layer then goes out. A
    // missing layer is never wrapped, and the status is the parent's in either case.
    if (normals && HasOppositeNormals())
        normals = KEPMake<KEPPolyReversedSurfaceVertexNormalConstLayer>(normals);
    layer = normals.Detach();
    return status;
}

KEPStatus KEPPolyProxyMesh::GetSupport(KEPIPolySurfaceSupport*& support) const
{
    KEPRef<KEPPolyMathSurfaceSupport> mathSupport;
    // The status is not looked at: whether a support came back decides which one is handed out.
    GetConstTools()->GetMathSurfaceSupport(*this, mathSupport.Out());
    return mathSupport ? KEPHandOut(mathSupport, support) : Parent().GetSupport(support);
}

KEPStatus KEPPolyProxyMesh::Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const
{
    return KEPPolyAcceptMesh(surface, visitor, *this);
}

const KEPIPolySurfaceConstTools* KEPPolyProxyMesh::GetConstTools() const
{
    return KEPPolyDelegatingSurfaceConstTools::GetInstance();
}
