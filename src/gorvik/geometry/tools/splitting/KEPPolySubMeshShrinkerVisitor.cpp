/*
 * Turns a sub-mesh into a plain list of triangle ids and builds a new sub-mesh from such a list.
 * CompressSubMesh visits the surface, and the visit leaves the list in _form for it to hand over.
 * The list keeps no link to the parent, so the caller must give DecompressMesh a parent in which
 * the same ids mean the same triangles.
 */
#include "gorvik/geometry/tools/splitting/KEPPolySubMeshShrinkerVisitor.h"

#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolyTools.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

namespace {

class TriangleList final : public KEPPolySubMeshShrinkerVisitor::SubMeshCompressedForm {
public:
    explicit TriangleList(std::vector<int> triangles) : _triangles(std::move(triangles)) {}

    KEPStatus Decompress(const KEPIPolyMesh& parent, KEPIPolyMesh*& subMesh) const override
    {
        subMesh = nullptr;
        if (!KEPPolyTrianglesOf(parent))
            return E_FAIL;
        const auto view = KEPAdopt(KEPPolySubMesh::New(const_cast<KEPIPolyMesh&>(parent)));
        view->ReserveParentTriangles(static_cast<int>(_triangles.size()));
        for (const int triangle : _triangles)
            view->AddParentTriangle(triangle);
        return KEPHandOut(view, subMesh);
    }

private:
    std::vector<int> _triangles;
};

} // namespace

KEPStatus KEPPolyCompressMesh(const KEPIPolySurface& surface, void*& data)
{
    data = nullptr;
    const KEPIPolySurfaceConstTools* tools = surface.GetConstTools();
    return tools ? tools->CompressMesh(surface, data) : E_FAIL;
}

KEPStatus KEPPolySubMeshShrinkerVisitor::CompressSubMesh(const KEPIPolySurface& surface, SubMeshCompressedForm*& form)
{
    // Cleared first, because a surface that is not a sub-mesh never reaches ActualCompressSubMesh
    // and would otherwise hand out the form of an earlier call a second time.
    _form = nullptr;
    const KEPStatus status = Visit(surface);
    form = _form;
    return status;
}

KEPStatus KEPPolySubMeshShrinkerVisitor::CompressMesh(const KEPIPolyMesh& mesh, void*& data)
{
    return KEPPolyCompressMesh(mesh, data);
}

KEPStatus KEPPolySubMeshShrinkerVisitor::DecompressMesh(const void* data, const KEPIPolyMesh& parent,
                                                        KEPIPolyMesh*& subMesh)
{
    subMesh = nullptr;
    // The void pointer must have been made from a SubMeshCompressedForm pointer, since the cast
    // cannot check it.
    return data ? static_cast<const SubMeshCompressedForm*>(data)->Decompress(parent, subMesh) : E_FAIL;
}

KEPStatus KEPPolySubMeshShrinkerVisitor::DestroyCompressedData(void* data)
{
    delete static_cast<SubMeshCompressedForm*>(data);
    return S_FALSE;
}

KEPStatus KEPPolySubMeshShrinkerVisitor::ActualCompressSubMesh(const KEPPolySubMesh& subMesh,
                                                               SubMeshCompressedForm*& form)
{
    form = nullptr;
    KEPRef<KEPIPolyMeshTriangleIterator> iterator;
    // A getter that succeeds without an iterator ends here too, so a success status can come with
    // a null form.
    if (const KEPStatus status = subMesh.GetTriangleIterator(iterator.Out()); KEPFailed(status) || !iterator)
        return status;
    std::vector<int> triangles;
    triangles.reserve(subMesh.GetNbTriangles());
    for (const int triangle : KEPEach(iterator))
        triangles.push_back(triangle);
    form = new TriangleList(std::move(triangles));
    return S_OK;
}
