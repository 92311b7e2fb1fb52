#include "gorvik/body/editing/KEPPolyBodyFlipTrianglesOper.h"

#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/editing/internal/KEPPolyEditingWalks.h"
#include "gorvik/body/editing/internal/KEPPolyNormalEdits.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

namespace {

class FlipVisitor final : public KEPPolySurfaceVisitor {
public:
    explicit FlipVisitor(bool flipNormals) : _flipsNormals(flipNormals) {}

    using KEPPolySurfaceVisitor::VisitConcrete;
    using KEPPolySurfaceVisitor::VisitDefault;
    KEPStatus VisitDefault(KEPIPolyMesh& mesh) override { return Flip(mesh, Rebuild); }
    KEPStatus VisitConcrete(KEPIPolyMesh& mesh, KEPPolyCompactMesh&) override { return Flip(mesh, Invert); }
    KEPStatus VisitConcrete(KEPIPolyMesh& mesh, KEPPolyMeshImpl&) override { return Flip(mesh, Invert); }

private:
    static KEPStatus Invert(KEPIPolyMesh& mesh, int triangle) { return mesh.InvertTriangle(triangle); }

    static KEPStatus Rebuild(KEPIPolyMesh& mesh, int triangle)
    {
        int corners[3];
        KEP_TRY(mesh.GetTriangle(triangle, corners));
        KEP_TRY(mesh.RemoveTriangle(triangle, false));
        std::swap(corners[1], corners[2]);
        return mesh.AddTriangle(corners, triangle);
    }

    KEPStatus Flip(KEPIPolyMesh& mesh, KEPStatus (*reverse)(KEPIPolyMesh&, int)) const
    {
        KEPRef<KEPIPolyMeshTriangleIterator> triangles;
        KEPStatus status = mesh.GetTriangleIterator(triangles.Out());
        for (const int triangle : KEPPolyListOf<int>(triangles)) {
            status = KEPCombine(status, reverse(mesh, triangle));
            KEP_TRY(status);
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
        if (flipped.Insert(&face->GetSurface()) == S_OK)
            status = KEPCombine(status, Run(face->GetSurface(), flipNormals));
    }
    KEPPolyBodyGeoServicesHelper::UnsetFlags(body);
    return status;
}
