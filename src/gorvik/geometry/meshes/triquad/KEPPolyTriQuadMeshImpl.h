#pragma once

#include "gorvik/geometry/meshes/triquad/KEPPolyTriQuadMeshBase.h"
#include "gorvik/geometry/meshes/triquad/KEPPolyTriQuadTopology.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"

/// The editable mesh of triangles and quads, with positions in single precision.
///
/// Vertices and quads count from 1, triangles from -2 downward. A removed id is handed out again, the last one first.
/// An id that is not defined, or a facet that repeats a vertex, gives E_FAIL and changes nothing.
class KEP_EXPORT KEPPolyTriQuadMeshImpl final : public KEPPolyTriQuadMeshBase {
public:
    /// Stands for the facet across a bar that has three or more.
    static constexpr int SeveralFacets = -1;

    static KEPPolyTriQuadMeshImpl* New() { return new KEPPolyTriQuadMeshImpl(); }

    int GetNbVertices() const override { return _topology.Vertices().Count(); }
    KEPStatus GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const override;
    /// E_FAIL: the mesh answers such questions itself.
    KEPStatus GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const override;
    KEPStatus AddVertex(int& vertex) override { return AddVertex(KEPMathPoint(), vertex); }
    /// Also removes the facets of the vertex.
    KEPStatus RemoveVertex(int vertex) override;
    KEPStatus GetSupport(KEPIPolySurfaceSupport*& support) const override { return KEPHandOut(_support, support); }
    KEPStatus SetSupport(KEPIPolySurfaceSupport* support) override;
    int GetNbFacets() const override { return GetNbTriangles() + GetNbQuads(); }
    /// Walks the facet ids in ascending order, so the triangles first.
    KEPStatus GetFacetIterator(KEPIPolySurfaceFacetIterator*& iterator) const override;
    KEPStatus GetFacet(int facet, KEPRawCollint& vertices) const override;
    KEPStatus Accept(KEPIPolySurface&, KEPPolySurfaceVisitor&) override { return E_NOTIMPL; }
    KEPStatus Accept(const KEPIPolySurface&, KEPPolySurfaceConstVisitor&) const override { return E_NOTIMPL; }
    const KEPIPolySurfaceConstTools* GetConstTools() const override;
    const KEPIPolySurfaceTools* GetTools() override;

    KEPStatus AddVertex(const KEPMathPoint& position, int& vertex) override;

    // The facet across a bar is 0 when there is none. A removal never removes vertices, whatever its flag.

    int GetNbTriangles() const override { return _topology.Triangles().Count(); }
    KEPStatus AddTriangle(int a, int b, int c, int& triangle) override;
    KEPStatus GetTriangle(int triangle, int vertices[3], int adjacent[3]) const override;
    KEPStatus GetTriangle(int triangle, int& a, int& b, int& c) const override;
    KEPStatus RemoveTriangle(int triangle, bool) override { return triangle < 0 ? RemoveFacet(triangle) : E_FAIL; }

    int GetNbQuads() const override { return _topology.Quads().Count(); }
    KEPStatus AddQuad(int a, int b, int c, int d, int& quad) override;
    KEPStatus GetQuad(int quad, int vertices[4], int adjacent[4]) const override;
    KEPStatus GetQuad(int quad, int& a, int& b, int& c, int& d) const override;
    KEPStatus RemoveQuad(int quad, bool) override { return quad > 0 ? RemoveFacet(quad) : E_FAIL; }

    KEPStatus RemoveFacet(int facet) override;
    /// The quad has the first triangle's vertices, in order, and the second's other vertex on the bar they share.
    KEPStatus MergeTrianglesIntoQuad(int first, int second, int& quad) override;
    /// Cuts between corners 0 and 2 when the flag is set, else between corners 1 and 3.
    KEPStatus SplitQuadIntoTriangles(int quad, int& first, int& second, bool fromFirstCorner) override;

    bool IsVertexDefined(int vertex) const override { return _topology.Vertices().IsDefined(vertex); }
    int GetMinVertexIndex() const override { return 1; }
    int GetMaxVertexIndex() const override { return _topology.Vertices().MaxId(); }
    KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const override;
    KEPStatus SetVertexPosition(int vertex, const KEPMathPoint& position) override;

    /// The opposite corner of a quad is no neighbour.
    KEPStatus GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const override;
    KEPStatus GetFacetNeighborsOfVertex(int vertex, KEPRawCollint& facets) const override;
    KEPStatus GetFacetNeighborsOfBar(int a, int b, KEPRawCollint& facets) const override;
    /// Bar after bar: a facet that shares two bars is listed twice.
    KEPStatus GetFacetNeighborsOfFacet(int facet, KEPRawCollint& facets) const override;

    bool IsTriangleDefined(int triangle) const override { return triangle < 0 && IsFacetDefined(triangle); }
    int GetMinTriangleIndex() const override { return ~_topology.Triangles().MaxId(); }
    int GetMaxTriangleIndex() const override { return ~1; }
    bool IsQuadDefined(int quad) const override { return _topology.Quads().IsDefined(quad); }
    int GetMinQuadIndex() const override { return 1; }
    int GetMaxQuadIndex() const override { return _topology.Quads().MaxId(); }
    bool IsFacetDefined(int facet) const override { return _topology.IsFacetDefined(facet); }
    int GetMinFacetIndex() const override { return GetMinTriangleIndex(); }
    int GetMaxFacetIndex() const override { return GetMaxQuadIndex(); }

    /// Removes the facets that have the bar.
    KEPStatus RemoveBar(int a, int b) override;

    // The same queries under the names of their non-virtual twins.
    bool FinalIsVertexDefined(int vertex) const { return IsVertexDefined(vertex); }
    bool FinalIsTriangleDefined(int triangle) const { return IsTriangleDefined(triangle); }
    bool FinalIsQuadDefined(int quad) const { return IsQuadDefined(quad); }
    bool FinalIsFacetDefined(int facet) const { return IsFacetDefined(facet); }
    int FinalGetMinVertexIndex() const { return GetMinVertexIndex(); }
    int FinalGetMaxVertexIndex() const { return GetMaxVertexIndex(); }
    int FinalGetMinTriangleIndex() const { return GetMinTriangleIndex(); }
    int FinalGetMaxTriangleIndex() const { return GetMaxTriangleIndex(); }
    int FinalGetMinQuadIndex() const { return GetMinQuadIndex(); }
    int FinalGetMaxQuadIndex() const { return GetMaxQuadIndex(); }
    int FinalGetMinFacetIndex() const { return GetMinFacetIndex(); }
    int FinalGetMaxFacetIndex() const { return GetMaxFacetIndex(); }

private:
    KEPPolyTriQuadMeshImpl() = default;
    ~KEPPolyTriQuadMeshImpl() override = default;

    void GetCornersAndAdjacent(int facet, int* vertices, int* adjacent) const;

    KEPPolyTriQuadTopology _topology;
    KEPPolyPagedArray<KEPMathPointf> _positions;
    KEPRef<KEPIPolySurfaceSupport> _support;
};

/// Walks the defined ids of one range of a triangle-quad mesh, which it does not keep alive.
template <class Interface, int (KEPPolyTriQuadMeshImpl::*GetMin)() const, int (KEPPolyTriQuadMeshImpl::*GetMax)() const,
          bool (KEPPolyTriQuadMeshImpl::*IsDefined)(int) const>
class KEP_EXPORT KEPPolyTriQuadMeshIdIterator final : public Interface {
public:
    explicit KEPPolyTriQuadMeshIdIterator(const KEPPolyTriQuadMeshImpl& mesh) : _mesh(mesh)
    {
        KEPPolyTriQuadMeshIdIterator::Begin();
    }

    void Begin() override { SkipTo((_mesh.*GetMin)()); }
    bool End() const override { return _id == 0; }
    int Get() const override { return _id; }
    void operator++() override
    {
        if (_id != 0)
            SkipTo(_id + 1);
    }

private:
    void SkipTo(int id)
    {
        const int last = (_mesh.*GetMax)();
        while (id <= last && !(_mesh.*IsDefined)(id))
            ++id;
        _id = id <= last ? id : 0;
    }

    const KEPPolyTriQuadMeshImpl& _mesh;
    int _id = 0;
};

/// The vertices of a triangle-quad mesh, in ascending order.
using KEPPolyTriQuadMeshVertexIterator =
    KEPPolyTriQuadMeshIdIterator<KEPIPolySurfaceVertexIterator, &KEPPolyTriQuadMeshImpl::GetMinVertexIndex,
                                 &KEPPolyTriQuadMeshImpl::GetMaxVertexIndex, &KEPPolyTriQuadMeshImpl::IsVertexDefined>;
/// The facets of a triangle-quad mesh: its triangles, then its quads.
using KEPPolyTriQuadMeshFacetIterator =
    KEPPolyTriQuadMeshIdIterator<KEPIPolySurfaceFacetIterator, &KEPPolyTriQuadMeshImpl::GetMinFacetIndex,
                                 &KEPPolyTriQuadMeshImpl::GetMaxFacetIndex, &KEPPolyTriQuadMeshImpl::IsFacetDefined>;
