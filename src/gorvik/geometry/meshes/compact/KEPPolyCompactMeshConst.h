#pragma once

#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshBase.h"

/// The read-only compact mesh. It is empty until the builder that Initialize hands out is filled and finalized.
/// Layers can still be added to it.
class KEP_EXPORT KEPPolyCompactMeshConst final : public KEPPolyCompactMeshBase<KEPPolyMeshBaseConst> {
public:
    static KEPPolyCompactMeshConst* New() { return new KEPPolyCompactMeshConst; }

    /// Null when the surface is null or of another class.
    static KEPPolyCompactMeshConst* Cast(KEPIPolySurface* surface);
    static const KEPPolyCompactMeshConst* Cast(const KEPIPolySurface* surface);

    /// A builder that the caller owns, made as by KEPPolyCompactMesh::New. Null once one has been handed out.
    KEPPolyCompactMesh* Initialize(PrecisionVertexPosition precision, int nbVertices, int nbTriangles, bool withNormals,
                                   bool withUVs);
    /// Takes over the builder's storage, trimmed, after the layers added here, then releases the builder and nulls
    /// the pointer.
    /// S_FALSE, with nothing done, for anything but the builder that Initialize handed out.
    KEPStatus Finalize(KEPPolyCompactMesh*& builder);

    /// The bytes of the mesh and its arrays, without the added layers.
    unsigned int SizeOf() const;

    using KEPIPolyMesh::Accept;
    KEPStatus Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const override;

private:
    KEPPolyCompactMeshConst() = default;
    ~KEPPolyCompactMeshConst() override = default;

    const KEPPolyCompactMesh* _pendingBuilder = nullptr; ///< Only compared: it is the caller's.
};
