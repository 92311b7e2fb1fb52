#pragma once

#include "gorvik/platform/base/KEPBaseUnknown.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

class KEPIPolyBody;

inline constexpr _GUID IID_KEPIPolyFactory = {
    0x7B20C402, 0x19AF, 0x4D35, {0xB4, 0x0E, 0x6A, 0x93, 0x27, 0xC1, 0x5F, 0x02}};

/// Makes meshes for callers that do not link to the mesh classes.
class KEP_EXPORT KEPIPolyFactory : public KEPBaseUnknown {
public:
    static const KEPMetaClass* MetaObject();
    const KEPMetaClass* GetMetaObject() const override { return MetaObject(); }

    /// These three hold for the meshes that are made afterwards.
    virtual KEPStatus DoCreateMeshWithVertexNormals(bool withNormals) = 0;
    virtual KEPStatus DoCreateMeshWithVertexUVs(bool withUVs) = 0;
    virtual KEPStatus DoCreateMeshWithVertexCell(bool withCell) = 0;

    /// Both make an empty editable mesh for the caller to release.
    virtual KEPIPolyMesh* CreateTriMesh() = 0;
    virtual KEPIPolyMesh* CreateEmptyPolyMesh(KEPIPolyBody* body) = 0;
    /// Releases the mesh, which may be null.
    virtual KEPStatus RemovePolyMesh(KEPIPolyMesh* mesh) = 0;
};
