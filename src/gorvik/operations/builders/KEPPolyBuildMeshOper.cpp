/*
 * Builds up a mesh while looking corners up in a hash map keyed by their coordinates rounded to
 * float. AddTriangle takes vertex ids, so the corners go through AddVertex first. The map knows
 * the vertices added through this class, not those the mesh already had.
 */
#include "gorvik/operations/builders/KEPPolyBuildMeshOper.h"

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

#include <bit>

KEPPolyBuildMeshOper::Place KEPPolyBuildMeshOper::PlaceOf(const KEPMathPoint& point)
{
    // Adding zero turns -0 into 0, which is the same place.
    const auto bitsOf = [](double value) { return std::bit_cast<std::uint32_t>(static_cast<float>(value) + 0.0f); };
    // 0.1 and 0.1 + 1e-12 round to the same float and share a vertex; two points astride a
    // rounding boundary stay apart, however near.
    return {bitsOf(point.x), bitsOf(point.y), bitsOf(point.z)};
}

void KEPPolyBuildMeshOper::SetMesh(KEPIPolyMesh* mesh)
{
    if (std::exchange(_mesh, mesh) != mesh)
        _vertices.RemoveAll();
}

KEPStatus KEPPolyBuildMeshOper::AddVertex(const KEPMathPoint& point, int& vertex)
{
    if (GetVertex(point, vertex) == S_OK)
        return S_OK;
    if (!_mesh)
        return E_FAIL;
    const KEPStatus status = _mesh->AddVertex(point, vertex);
    // Id 0 is not stored, since GetVertex reads 0 as absent.
    return KEPFailed(status) || vertex == 0 ? status : _vertices.Insert(PlaceOf(point), vertex);
}

KEPStatus KEPPolyBuildMeshOper::GetVertex(const KEPMathPoint& point, int& vertex) const
{
    vertex = _vertices.GetOr(PlaceOf(point));
    return vertex != 0 ? S_OK : E_FAIL;
}

KEPStatus KEPPolyBuildMeshOper::AddTriangle(const int vertices[3], int& triangle, int mode)
{
    triangle = 0;
    if (!_mesh || vertices[0] == vertices[1] || vertices[1] == vertices[2] || vertices[2] == vertices[0])
        return S_FALSE;
    return _mesh->AddTriangle(vertices, triangle, mode);
}

KEPStatus KEPPolyBuildMeshOper::SetHashTable(int)
{
    _vertices.RemoveAll();
    return S_OK;
}
