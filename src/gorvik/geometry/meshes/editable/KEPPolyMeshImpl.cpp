/*
 * Makes and destroys the editable mesh, and answers for its casts, visitors, tools and support.
 * New gives each layer it makes a link back to the mesh. That link holds no claim on the mesh's
 * life, so the destructor has to cut it.
 */
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

#include "gorvik/geometry/meshes/editable/internal/KEPPolyMeshImplVertexLayers.h"
#include "gorvik/geometry/tools/surface/KEPPolyDefaultSurfaceTools.h"
#include "gorvik/geometry/tools/surface/KEPPolyDelegatingSurfaceConstTools.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

KEPPolyMeshImpl::KEPPolyMeshImpl() = default;

KEPPolyMeshImpl::~KEPPolyMeshImpl()
{
    // A caller may still hold the layer, which would otherwise reach into a destroyed mesh. Layers
    // that were never made are null.
    if (_positions)
        _positions->ForgetMesh();
    if (_normals)
        _normals->ForgetMesh();
    if (_uvs)
        _uvs->ForgetMesh();
}

KEPPolyMeshImpl* KEPPolyMeshImpl::New(PrecisionVertexPosition precision, bool withNormals, bool withUVs)
{
    // Held by a counted pointer while the layers are made, so that an exception releases the mesh.
    // Detach then passes the reference to the caller.
    auto mesh = KEPAdopt(New());
    if (precision == eFloatPrecision)
        mesh->_positions = KEPMake<KEPPolyMeshImplFloatPositionLayer>(*mesh);
    else if (precision == eDoublePrecision)
        mesh->_positions = KEPMake<KEPPolyMeshImplDoublePositionLayer>(*mesh);
    if (withNormals)
        mesh->AddVertexNormalLayer();
    if (withUVs)
        mesh->_uvs = KEPMake<KEPPolyMeshImplUVLayer>(*mesh);
    return mesh.Detach();
}

KEPPolyMeshImpl* KEPPolyMeshImpl::New(bool withNormals, bool withUVs, PrecisionVertexPosition precision)
{
    // Only the order of the arguments differs, and the place of the precision selects the
    // overload.
    return New(precision, withNormals, withUVs);
}

KEPPolyMeshImpl* KEPPolyMeshImpl::New()
{
    return new KEPPolyMeshImpl;
}

KEPPolyMeshImpl* KEPPolyMeshImpl::Cast(KEPIPolySurface* surface)
{
    // The cast itself gives null for a null surface and for another class.
    return dynamic_cast<KEPPolyMeshImpl*>(surface);
}

const KEPPolyMeshImpl* KEPPolyMeshImpl::Cast(const KEPIPolySurface* surface)
{
    return dynamic_cast<const KEPPolyMeshImpl*>(surface);
}

KEPStatus KEPPolyMeshImpl::Accept(KEPIPolySurface& surface, KEPPolySurfaceVisitor& visitor)
{
    return KEPPolyAcceptMesh(surface, visitor, *this);
}

KEPStatus KEPPolyMeshImpl::Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const
{
    return KEPPolyAcceptMesh(surface, visitor, *this);
}

const KEPIPolySurfaceConstTools* KEPPolyMeshImpl::GetConstTools() const
{
    return KEPPolyDelegatingSurfaceConstTools::GetInstance();
}

const KEPIPolySurfaceTools* KEPPolyMeshImpl::GetTools()
{
    return KEPPolyDefaultSurfaceTools::GetInstance();
}

KEPStatus KEPPolyMeshImpl::GetSupport(KEPIPolySurfaceSupport*& support) const
{
    return KEPHandOut(_support, support);
}

KEPStatus KEPPolyMeshImpl::SetSupport(KEPIPolySurfaceSupport* support)
{
    // The new reference is taken before the old one is dropped, so setting the same support again
    // does not destroy it. Observers are not told.
    _support = KEPShare(support);
    return S_OK;
}
