#pragma once

#include "tests/support/Meshes.h"

/// The writable layers of a mesh; the texture layer is made if it is missing.
struct LayersOf {
    explicit LayersOf(KEPIPolyMesh& mesh)
    {
        mesh.GetVertexNormalLayer(normals.Out());
        mesh.GetVertexUVLayer(uvs.Out());
        mesh.GetVertexTextureCoordLayer(texture.Out());
    }

    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    KEPRef<KEPIPolySurfaceVertexUVLayer> uvs;
    KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> texture;
};

inline KEPRef<KEPPolyMeshImpl> MakeMeshWithLayers()
{
    return MakeMesh(KEPIPolyObject::eDoublePrecision, true, true);
}

/// Two triangles on the vertices 2 to 5, and the unused vertex 1. Each value of vertex v ends in v.
inline KEPRef<KEPPolyMeshImpl> MakeDressedMesh()
{
    auto mesh = MakeMeshWithLayers();
    FillMesh(*mesh, {{1, 0, 0}, {2, 0, 0}, {3, 1, 0}, {4, 2, 0}, {5, 0, 1}}, {{3, 2, 4}, {4, 2, 5}});
    const LayersOf layers(*mesh);
    for (int v = 1; v <= 5; ++v) {
        layers.normals->Set(v, {1.0 * v, 0, 0});
        layers.uvs->Set(v, 10 + v, 20 + v);
        layers.texture->SetCoords(v, 30 + v, 40 + v, 50 + v);
        layers.texture->SetTangent(v, 60 + v, 0, 0);
        layers.texture->SetBinormal(v, 0, 70 + v, 0);
    }
    layers.texture->SetScale(8);
    return mesh;
}
