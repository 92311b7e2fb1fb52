/*
 * Copies curves, meshes and lines on surfaces into new objects. The read-only kinds are filled
 * through a builder that is then finalized into the object, while an editable mesh is filled
 * directly. The copies take the precision of the source's positions, and get normals or tangents
 * when the source has them.
 */
#include "gorvik/body/editing/KEPPolyGeometryCopies.h"

#include "gorvik/body/editing/KEPPolyBodyFlipTrianglesOper.h"
#include "gorvik/geometry/copy/KEPPolyMeshCopier.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

namespace {

template <class Geometry>
KEPIPolyObject::PrecisionVertexPosition PrecisionOf(const Geometry& source)
{
    return Poly::HasFloatVertexPositionLayer(source) ? KEPIPolyObject::eFloatPrecision
                                                     : KEPIPolyObject::eDoublePrecision;
}

KEPStatus Fill(const KEPIPolyMesh& source, KEPIPolyMesh& target, bool flip, KEPMapOfIntToInt* vertexMap)
{
    const KEPStatus status = KEPPolyMeshCopier::Copy(source, target, vertexMap);
    // The flip works on the target, so the source keeps its orientation. After a failed copy
    // nothing is flipped.
    return flip && KEPSucceeded(status) ? KEPPolyBodyFlipTrianglesOper().Run(target, true) : status;
}

/// Fills the builder of a read-only object, and hands the object out.
template <class ReadOnly, class Builder, class Filling>
KEPStatus Build(KEPRef<ReadOnly>& object, Builder* newBuilder, ReadOnly*& copy, Filling fill)
{
    auto builder = KEPAdopt(newBuilder);
    // Without a builder the caller's copy stays null, as it was set before this call, and S_FALSE
    // is returned.
    if (!builder)
        return S_FALSE;
    const KEPStatus status = fill(*builder);
    // The object is finalized and handed out whatever the filling answered. The status, and not
    // the pointer, tells whether the copy is complete.
    Builder* filled = builder.Detach();
    object->Finalize(filled);
    copy = object.Detach();
    return status;
}

/// Maps to itself each vertex of the line that the surface has. Its size is the line's, not the surface's.
KEPMapOfIntToInt IdentityAlong(const KEPIPolySurfaceVertexLine& line, const KEPIPolySurface& surface)
{
    KEPMapOfIntToInt identity;
    const auto positions = KEPPolyPositionsOf(surface);
    for (const int vertex : KEPEach(KEPPolyVerticesOf(line))) {
        const int id = line.GetSurfaceVertex(vertex);
        // Reading a position is the test for whether the surface has the vertex. For a line over
        // vertices 4, 9 and 7 on a surface that lacks 9, the map holds 4 and 7. With no position
        // layer to ask, all are taken.
        if (KEPMathPoint position; !positions || KEPSucceeded(positions->Get(id, position)))
            identity.Insert(id, id);
    }
    return identity;
}

} // namespace

KEPStatus Poly::CreateCopy(const KEPIPolyCurve& source, KEPPolyLineConst*& copy)
{
    copy = nullptr;
    auto line = KEPAdopt(KEPPolyLineConst::New());
    return Build(line, line->Initialize(PrecisionOf(source), false, HasVertexTangentLayer(source)), copy,
                 [&](KEPPolyLine& builder) { return KEPPolyMeshCopier::Copy(source, builder); });
}

KEPStatus Poly::CreateCopy(const KEPIPolyMesh& source, KEPPolyCompactMeshConst*& copy, bool flip,
                           KEPMapOfIntToInt* vertexMap)
{
    copy = nullptr;
    auto mesh = KEPAdopt(KEPPolyCompactMeshConst::New());
    // The compact mesh is given the source's vertex and triangle counts before the filling starts.
    return Build(mesh,
                 mesh->Initialize(PrecisionOf(source), source.GetNbVertices(), source.GetNbTriangles(),
                                  HasVertexNormalLayer(source), false),
                 copy, [&](KEPIPolyMesh& builder) { return Fill(source, builder, flip, vertexMap); });
}

KEPStatus Poly::CreateCopy(const KEPIPolyMesh& source, KEPPolyMeshImpl*& copy, bool flip, KEPMapOfIntToInt* vertexMap)
{
    copy = KEPPolyMeshImpl::New(PrecisionOf(source), HasVertexNormalLayer(source), false);
    // If the filling fails, the new mesh is still handed out along with the failure. S_FALSE with
    // a null copy means that no mesh could be made.
    return copy ? Fill(source, *copy, flip, vertexMap) : S_FALSE;
}

KEPStatus Poly::CreateCopy(const KEPIPolySurfaceVertexLine& source, KEPIPolySurface& target,
                           const KEPMapOfIntToInt* vertexMap, KEPPolyCompactSurfaceVertexLineConst*& copy)
{
    copy = nullptr;
    // No map means that the target uses the source's vertex numbers. The call repeats itself once
    // with an identity map, which lives until that inner call is done.
    if (!vertexMap) {
        const KEPMapOfIntToInt identity = IdentityAlong(source, target);
        return CreateCopy(source, target, &identity, copy);
    }
    auto line = KEPAdopt(KEPPolyCompactSurfaceVertexLineConst::New(target));
    if (!line)
        return S_FALSE;
    // Positions come with the target surface, so the line is set up with its vertex count and, if
    // the source has them, tangents.
    return Build(
        line, line->Initialize(target, source.GetNbVertices(), false, HasVertexTangentLayer(source)), copy,
        [&](KEPIPolySurfaceVertexLine& builder) { return KEPPolyMeshCopier::Copy(source, builder, *vertexMap); });
}
