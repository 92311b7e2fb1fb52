#pragma once

#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

/// Reduces a sub-mesh to the list of its triangles, from which it can be made again over its parent.
class KEP_EXPORT KEPPolySubMeshShrinkerVisitor : public KEPPolySurfaceConstVisitor {
public:
    class KEP_EXPORT SubMeshCompressedForm {
    public:
        virtual ~SubMeshCompressedForm() = default;
        /// A new sub-mesh for the caller; E_FAIL when the parent cannot list its triangles.
        virtual KEPStatus Decompress(const KEPIPolyMesh& parent, KEPIPolyMesh*& subMesh) const = 0;
    };

    /// The caller disposes of the form with DestroyCompressedData. E_INVALIDARG for a surface that is not a sub-mesh.
    KEPStatus CompressSubMesh(const KEPIPolySurface& surface, SubMeshCompressedForm*& form);

    /// Compresses through the mesh's own tools.
    static KEPStatus CompressMesh(const KEPIPolyMesh& mesh, void*& data);
    /// E_FAIL for null data.
    static KEPStatus DecompressMesh(const void* data, const KEPIPolyMesh& parent, KEPIPolyMesh*& subMesh);
    /// Always S_FALSE. Null is ignored.
    static KEPStatus DestroyCompressedData(void* data);

    using KEPPolySurfaceConstVisitor::VisitConcrete;
    using KEPPolySurfaceConstVisitor::VisitDefault;
    KEPStatus VisitDefault(const KEPIPolySurface&) override { return E_INVALIDARG; }
    KEPStatus VisitConcrete(const KEPIPolyMesh&, const KEPPolySubMesh& subMesh) override
    {
        return ActualCompressSubMesh(subMesh, _form);
    }

protected:
    static KEPStatus ActualCompressSubMesh(const KEPPolySubMesh& subMesh, SubMeshCompressedForm*& form);

private:
    SubMeshCompressedForm* _form = nullptr; ///< Made by the last visit, for the caller.
};

/// Asks the surface's const tools for its compressed form; E_FAIL when it has no tools.
KEP_EXPORT KEPStatus KEPPolyCompressMesh(const KEPIPolySurface& surface, void*& data);
