/*
 * Passes questions about a view on to the tools of the mesh it shows, and leaves other surfaces to
 * the base class. Poly::GetViewedMesh makes the choice in most methods: null means that the
 * surface is not a view. The parent's tools may be this same object, so a view of a view is
 * resolved one level per call. A proxy that reverses its parent gets a support of opposite
 * orientation and a normal layer that negates what it reads.
 */
#include "gorvik/geometry/tools/surface/KEPPolyDelegatingSurfaceConstTools.h"

#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/supports/KEPPolyMathSurfaceSupport.h"
#include "gorvik/geometry/tools/KEPPolyNativeKinds.h"
#include "gorvik/platform/base/KEPCompareElements.h"

namespace {

using Tools = KEPIPolySurfaceConstTools;

// The question is a pointer to a virtual member, so the override in the parent's own tools answers
// it, and it is asked about the parent, not the view. When there are no tools the arguments are
// not touched, which is why callers set their output pointers to null first.
template <class Question, class... Arguments>
KEPStatus Ask(const KEPIPolyMesh& parent, Question question, Arguments&... arguments)
{
    const Tools* tools = parent.GetConstTools();
    return tools ? (tools->*question)(parent, arguments...) : S_FALSE;
}

} // namespace

// The layer must not be null, since both getters use it without a check; GetVertexNormalLayer
// wraps only a layer that it did receive.
KEPPolyReversedVertexNormalConstLayer::KEPPolyReversedVertexNormalConstLayer(
    KEPRef<KEPIPolyVertexFloatNormalConstLayer> normals)
    : _normals(std::move(normals))
{}

KEPStatus KEPPolyReversedVertexNormalConstLayer::Get(int vertex, float& x, float& y, float& z) const
{
    return Reverse(_normals->Get(vertex, x, y, z), x, y, z);
}

KEPStatus KEPPolyReversedVertexNormalConstLayer::HasUniqueNormal(float& x, float& y, float& z) const
{
    return Reverse(_normals->HasUniqueNormal(x, y, z), x, y, z);
}

// The caller reads the layer in the first argument, and x, y and z are references, so they hold
// the layer's values when this body starts. A failure returns before the signs change. Otherwise
// (0.6, 0, 0.8) becomes (-0.6, 0, -0.8), and the layer's own status is kept.
KEPStatus KEPPolyReversedVertexNormalConstLayer::Reverse(KEPStatus status, float& x, float& y, float& z)
{
    KEP_TRY(status);
    x = -x;
    y = -y;
    z = -z;
    return status;
}

const KEPPolyDelegatingSurfaceConstTools* KEPPolyDelegatingSurfaceConstTools::GetInstance()
{
    // The address matters as well: the two refinement methods compare it with the parent's tools.
    static const KEPPolyDelegatingSurfaceConstTools tools;
    return &tools;
}

const KEPIPolySurfaceConstTools* KEPPolyGetDefaultSurfaceConstTools()
{
    return KEPPolyDelegatingSurfaceConstTools::GetInstance();
}

KEPStatus KEPPolyDelegatingSurfaceConstTools::GetMathSurface(const KEPIPolySurface& surface,
                                                             KEPPolyMathSurface*& mathSurface) const
{
    mathSurface = nullptr;
    if (const KEPIPolyMesh* parent = Poly::GetViewedMesh(surface))
        return Ask(*parent, &Tools::GetMathSurface, mathSurface);
    return KEPPolyDefaultSurfaceConstTools::GetMathSurface(surface, mathSurface);
}

KEPStatus KEPPolyDelegatingSurfaceConstTools::GetMathSurfaceSupport(const KEPIPolySurface& surface,
                                                                    KEPPolyMathSurfaceSupport*& support) const
{
    support = nullptr;
    // The test is for a proxy and not for any view, so a surface that is not a proxy is answered
    // from its own support.
    const KEPPolyProxyMesh* proxy = KEPPolyProxyMesh::Cast(&surface);
    if (!proxy)
        return KEPPolyDefaultSurfaceConstTools::GetMathSurfaceSupport(surface, support);
    if (proxy->GetOrientation())
        return Ask(proxy->GetParentMesh(), &Tools::GetMathSurfaceSupport, support);

    KEPRef<KEPPolyMathSurfaceSupport> ofParent;
    KEP_TRY(Ask(proxy->GetParentMesh(), &Tools::GetMathSurfaceSupport, ofParent.Out()));
    // Success alone does not prove that there is a support: a parent without tools gives S_FALSE
    // and leaves this null.
    if (!ofParent)
        return S_FALSE;
    // Zero comes first in the comparison to get the reverse of the parent's orientation; with the
    // arguments swapped the wrapper would face the parent's way.
    return KEPHandOut(KEPPolyWrapMathSurface(*ofParent, KEPCompareValues(0, ofParent->GetOrientation())), support);
}

KEPStatus KEPPolyDelegatingSurfaceConstTools::IsPlanar(const KEPIPolySurface& surface) const
{
    const KEPIPolyMesh* parent = Poly::GetViewedMesh(surface);
    return parent ? Ask(*parent, &Tools::IsPlanar) : KEPPolyDefaultSurfaceConstTools::IsPlanar(surface);
}

// If the parent has no tools the id is not written, and only S_FALSE tells the caller so.
KEPStatus KEPPolyDelegatingSurfaceConstTools::GetID(const KEPIPolySurface& surface, unsigned int& id) const
{
    const KEPIPolyMesh* parent = Poly::GetViewedMesh(surface);
    return parent ? Ask(*parent, &Tools::GetID, id) : KEPPolyDefaultSurfaceConstTools::GetID(surface, id);
}

KEPStatus
KEPPolyDelegatingSurfaceConstTools::GetVertexPositionLayer(const KEPIPolySurface& surface,
                                                           KEPIPolyVertexFloatPositionConstLayer*& layer) const
{
    layer = nullptr;
    if (const KEPIPolyMesh* parent = Poly::GetViewedMesh(surface))
        return Ask(*parent, &Tools::GetVertexPositionLayer, layer);
    return KEPPolyDefaultSurfaceConstTools::GetVertexPositionLayer(surface, layer);
}

KEPStatus KEPPolyDelegatingSurfaceConstTools::GetVertexNormalLayer(const KEPIPolySurface& surface,
                                                                   KEPIPolyVertexFloatNormalConstLayer*& layer) const
{
    const KEPIPolyMesh* parent = Poly::GetViewedMesh(surface);
    if (!parent)
        return KEPPolyDefaultSurfaceConstTools::GetVertexNormalLayer(surface, layer);

    KEPRef<KEPIPolyVertexFloatNormalConstLayer> normals;
    const KEPStatus status = Ask(*parent, &Tools::GetVertexNormalLayer, normals.Out());
    // Each level of proxies makes its own test. With two nested proxies that both have opposite
    // normals, the layer is wrapped twice and (0, 0, 1) comes out as (0, 0, 1) again. A view that
    // is not a proxy passes the parent's layer on unchanged.
    if (const KEPPolyProxyMesh* proxy = KEPPolyProxyMesh::Cast(&surface);
        normals && proxy && proxy->HasOppositeNormals())
        normals = KEPMake<KEPPolyReversedVertexNormalConstLayer>(normals);
    layer = normals.Detach();
    return status;
}

KEPStatus KEPPolyDelegatingSurfaceConstTools::PushSurfaceForRefinement(const KEPIPolySurface& surface) const
{
    const KEPIPolyMesh* parent = Poly::GetViewedMesh(surface);
    const Tools* tools = parent ? parent->GetConstTools() : nullptr;
    // The view itself is passed here, not the parent. If the parent's tools were this object, the
    // call would come back with the same surface and never end, so that case gives S_FALSE.
    return tools && tools != this ? tools->PushSurfaceForRefinement(surface) : S_FALSE;
}

KEPStatus KEPPolyDelegatingSurfaceConstTools::ReleaseSurfaceFromRefinementEngine(const KEPIPolySurface& surface) const
{
    const KEPIPolyMesh* parent = Poly::GetViewedMesh(surface);
    if (!parent)
        return KEPPolyDefaultSurfaceConstTools::ReleaseSurfaceFromRefinementEngine(surface);
    const Tools* tools = parent->GetConstTools();
    // The same guard against endless recursion as in PushSurfaceForRefinement. A view whose parent
    // has no other tools gives S_FALSE, whereas a surface that is not a view gets the base class's
    // S_OK.
    return tools && tools != this ? tools->ReleaseSurfaceFromRefinementEngine(surface) : S_FALSE;
}
