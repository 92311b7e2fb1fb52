#pragma once

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

/// Appends the triangles of one mesh to another, with the vertices that they use.
class KEP_EXPORT KEPPolyMeshConcatenator {
public:
    KEPStatus DoCopyVerteTextureCoordsLayer(bool isCopied);

    /// Also copies the positions, normals, UVs and texture coordinates that both meshes have.
    ///
    /// The maps go from source ids to target ids. Each argument is null, or leads to the caller's map, or to null to
    /// have one made for the caller to delete. Vertices that the map already has are shared instead of added.
    /// A triangle that the target refuses with S_FALSE is left out. E_FAIL when the two meshes are one.
    KEPStatus Concatenate(KEPIPolyMesh& target, const KEPIPolyMesh& source, KEPMapOfIntToInt** vertexMap = nullptr,
                          KEPMapOfIntToInt** triangleMap = nullptr) const;

protected:
    KEPStatus ConcatenateTriangles(KEPIPolyMesh& target, const KEPIPolyMesh& source, KEPMapOfIntToInt& vertexMap,
                                   KEPMapOfIntToInt** triangleMap) const;

private:
    KEPStatus CopyLayers(KEPIPolyMesh& target, const KEPIPolyMesh& source, const KEPMapOfIntToInt& vertexMap) const;

    bool _copiesTextureCoords = true;
};
