/*
 * Keeps a curve's vertices as places on a mesh instead of coordinates, so editing one replaces its
 * definition. The read-only twin takes its vertices over from a builder curve that the caller
 * fills between Initialize and Finalize.
 */
#include "gorvik/geometry/curves/KEPPolyMeshCurve.h"

KEPPolyMeshCurve* KEPPolyMeshCurve::New(const KEPIPolyMesh& mesh, bool /*withW*/, bool withTangents)
{
    return new KEPPolyMeshCurve(mesh, withTangents);
}

KEPPolyMeshCurve::KEPPolyMeshCurve(const KEPIPolyMesh& mesh, bool withTangents) : KEPPolyMeshCurveBase(mesh)
{
    _vertices = Sequence(false, withTangents);
}

KEPStatus KEPPolyMeshCurve::SplitBar(int first, int second, int& newVertex)
{
    KEP_TRY(_vertices.Split(first, second, newVertex));
    return S_FALSE;
}

KEPStatus KEPPolyMeshCurve::AppendMeshPoint(const KEPPolyMeshPointDef& definition, int& vertex)
{
    return _vertices.Append(definition, vertex);
}

KEPStatus KEPPolyMeshCurve::UpdateMeshPoint(int vertex, const KEPPolyMeshPointDef& definition)
{
    return _vertices.Set(vertex, definition);
}

KEPPolyMeshCurveConst* KEPPolyMeshCurveConst::New(const KEPIPolyMesh& mesh)
{
    return mesh.IsEditable() ? nullptr : new KEPPolyMeshCurveConst(mesh);
}

KEPPolyMeshCurve* KEPPolyMeshCurveConst::Initialize(const KEPIPolyMesh& mesh, bool withW, bool withTangents)
{
    // Only vertices count here, so builders can be asked for until a Finalize has brought some in.
    return GetNbVertices() > 0 ? nullptr : KEPPolyMeshCurve::New(mesh, withW, withTangents);
}

KEPStatus KEPPolyMeshCurveConst::Finalize(KEPPolyMeshCurve* builder)
{
    if (!builder || GetNbVertices() > 0)
        return S_FALSE;
    // The pointer came by value and the caller's copy is not nulled; it must not be used after
    // this call.
    const auto filled = KEPAdopt(builder);
    _vertices = std::exchange(filled->_vertices, Sequence());
    return S_OK;
}
