/*
 * Reverses the triangles of meshes and can negate their normals as well. The body version passes
 * each distinct surface to the surface version, which sends a FlipVisitor to it, and the visitor
 * chooses by mesh type between inverting a triangle and removing and adding it again.
 * SeamedTextures must save a triangle's texture corners before the reversal and restore them after
 * it, because the triangle may come back under another id.
 */
#include "gorvik/body/editing/KEPPolyBodyFlipTrianglesOper.h"

#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/editing/internal/KEPPolyEditingWalks.h"
#include "gorvik/body/editing/internal/KEPPolyNormalEdits.h"
#include "gorvik/geometry/layers/texture/KEPPolyTextureVertexCoords2DLayer.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

namespace {

/// Keeps each corner on its texture vertex, in the layers that go by corners and cannot follow a flip by themselves.
class SeamedTextures {
public:
    // Collects just the layers of the concrete seamed type. With none, the list is empty and both
    // saving and restoring do nothing.
    explicit SeamedTextures(const KEPIPolyMesh& mesh)
    {
        KEPRef<KEPIPolyLayerIterator> layers;
        if (KEPSucceeded(mesh.GetLayerIterator(KEPIPolyTextureVertexCoords2DLayer::ClassID(), layers.Out())) &&
            layers) {
            for (KEPIPolyLayer* layer : KEPEach(*layers)) {
                if (auto* seamed = dynamic_cast<KEPPolyTextureVertexCoords2DLayer*>(layer))
                    _textures.push_back({KEPShare(seamed), {}});
            }
        }
    }

    void Save(int triangle)
    {
        for (auto& [layer, corners] : _textures) {
            // Zeroed first, so that a triangle without texture leaves 0 as its first corner, the
            // mark RestoreFlipped tests, instead of the corners of the triangle before it.
            corners = {};
            if (int textureTriangle = 0; layer->GetTexCoordTriangleIndex(triangle, textureTriangle) == S_OK)
                layer->GetTriangle(textureTriangle, corners.data());
        }
    }

    // Expects the id the triangle has after the reversal and looks up its texture triangle anew.
    // Saved corners 4, 7, 9 are written back as 4, 9, 7, the same exchange that Rebuild makes on
    // the mesh.
    KEPStatus RestoreFlipped(int triangle)
    {
        for (auto& [layer, corners] : _textures) {
            std::swap(corners[1], corners[2]);
            if (int textureTriangle = 0;
                corners[0] != 0 && layer->GetTexCoordTriangleIndex(triangle, textureTriangle) == S_OK)
                KEP_TRY(layer->SetTriangle(textureTriangle, corners.data()));
        }
        return S_OK;
    }

private:
    std::vector<std::pair<KEPRef<KEPPolyTextureVertexCoords2DLayer>, std::array<int, 3>>> _textures;
};

// None of these overrides takes a surface that is no mesh; the base class answers for it.
class FlipVisitor final : public KEPPolySurfaceVisitor {
public:
    explicit FlipVisitor(bool flipNormals) : _flipsNormals(flipNormals) {}

    using KEPPolySurfaceVisitor::VisitConcrete;
    using KEPPolySurfaceVisitor::VisitDefault;
    KEPStatus VisitDefault(KEPIPolyMesh& mesh) override { return Flip(mesh, Rebuild); }
    KEPStatus VisitConcrete(KEPIPolyMesh& mesh, KEPPolyCompactMesh&) override { return Flip(mesh, Invert); }
    KEPStatus VisitConcrete(KEPIPolyMesh& mesh, KEPPolyMeshImpl&) override { return Flip(mesh, Invert); }

private:
    static KEPStatus Invert(KEPIPolyMesh& mesh, int& triangle) { return mesh.InvertTriangle(triangle); }

    // Works through the general mesh interface: corners 1, 2, 3 are removed and added again as 1,
    // 3, 2. AddTriangle writes the new id into the caller's variable, which the texture step then
    // uses.
    static KEPStatus Rebuild(KEPIPolyMesh& mesh, int& triangle)
    {
        int corners[3];
        KEP_TRY(mesh.GetTriangle(triangle, corners));
        KEP_TRY(mesh.RemoveTriangle(triangle, false));
        std::swap(corners[1], corners[2]);
        return mesh.AddTriangle(corners, triangle);
    }

    KEPStatus Flip(KEPIPolyMesh& mesh, KEPStatus (*reverse)(KEPIPolyMesh&, int&)) const
    {
        KEPRef<KEPIPolyMeshTriangleIterator> triangles;
        KEPStatus status = mesh.GetTriangleIterator(triangles.Out());
        SeamedTextures textures(mesh);
        // The ids are listed before the loop, because Rebuild removes and adds triangles as it
        // goes, and a live walk could meet a new triangle and turn it back.
        for (int triangle : KEPPolyListOf<int>(triangles)) {
            textures.Save(triangle);
            status = KEPCombine(status, reverse(mesh, triangle));
            // A failure ends the flip here, before the normals are touched; triangles handled
            // earlier stay reversed.
            KEP_TRY(status);
            KEP_TRY(textures.RestoreFlipped(triangle));
        }
        // Subtracting from zero makes no negative zeros.
        if (_flipsNormals)
            KEPPolyMapNormals(mesh, [](const KEPMathVector& normal) { return KEPMathVector() - normal; });
        return status;
    }

    bool _flipsNormals;
};

} // namespace

KEPStatus KEPPolyBodyFlipTrianglesOper::Run(KEPIPolySurface& surface, bool flipNormals) const
{
    FlipVisitor visitor(flipNormals);
    return surface.Accept(surface, visitor);
}

KEPStatus KEPPolyBodyFlipTrianglesOper::Run(KEPPolyBody& body, bool flipNormals) const
{
    KEPStatus status = S_OK;
    KEPSetOfPtr flipped;
    for (KEPPolyFace* face : body.GetFaces()) {
        // A surface shared by two faces would be turned back by a second flip. A failure on one
        // surface is kept in the status, and the others are still flipped.
        if (flipped.Insert(&face->GetSurface()) == S_OK)
            status = KEPCombine(status, Run(face->GetSurface(), flipNormals));
    }
    // Done whatever the status, since some surfaces may have changed even when another failed.
    KEPPolyBodyGeoServicesHelper::UnsetFlags(body);
    return status;
}
