#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"
#include "gorvik/platform/math/KEPMathBox.h"

/// A surface of triangles. Bar k of a triangle joins its vertices k and k + 1; a hole bar has a single triangle.
///
/// A mesh needs to give only its counts, iterators, triangles, positions and neighbourhood: the other queries have
/// defaults that work through those, for ids of any sign. Edits are refused with E_FAIL by default.
class KEP_EXPORT KEPIPolyMesh : public KEPIPolySurface {
public:
    /// What PropagateOrientation does with the triangles that disagree with its seed.
    enum Orientation : int {
        eUnknownOrientation = 0,
        eSeedOrientation = 1,
        eSeedOrientationOppositeCodes = 2,
        eMajorityOrientation = 3
    };

    /// The surface as a mesh; null when it is null or something else.
    static KEPIPolyMesh* Cast(KEPIPolySurface* surface) { return surface ? surface->CastToTriMesh() : nullptr; }
    static const KEPIPolyMesh* Cast(const KEPIPolySurface* surface)
    {
        return surface ? surface->CastToTriMesh() : nullptr;
    }

    /// Given for an array that Compact or GetTriangles fills, says that the caller does not want it.
    template <class T>
    static T* Unwanted()
    {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): a mark, never dereferenced.
        return reinterpret_cast<T*>(~std::uintptr_t(0));
    }

    KEPIPolyMesh* CastToTriMesh() override { return this; }
    const KEPIPolyMesh* CastToTriMesh() const override { return this; }
    int GetNbFacets() const override { return GetNbTriangles(); }
    int GetMaxFacetSize() const override { return 3; }
    KEPStatus GetFacetIterator(KEPIPolySurfaceFacetIterator*& iterator) const override;
    KEPStatus GetFacet(int facet, KEPRawCollint& vertices) const override;

    using KEPIPolySurface::AddVertex;
    virtual KEPStatus AddVertex(const KEPMathPoint& /*position*/, int& vertex)
    {
        return KEPRefuseAddition(vertex, E_FAIL);
    }

    virtual int GetNbTriangles() const = 0;
    /// By default the face is not kept.
    virtual KEPStatus AddTriangle(const int vertices[3], int& triangle, int face);
    virtual KEPStatus AddTriangle(const int /*vertices*/[3], int& triangle)
    {
        return KEPRefuseAddition(triangle, E_FAIL);
    }
    virtual KEPStatus GetTriangle(int triangle, int vertices[3], int neighbors[3]) const;
    virtual KEPStatus GetTriangle(int triangle, int vertices[3]) const = 0;
    /// On request also removes the vertices that no triangle uses any more.
    virtual KEPStatus RemoveTriangle(int /*triangle*/, bool /*removeVertices*/) { return E_FAIL; }
    virtual KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const = 0;
    virtual KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleIterator*& iterator) const = 0;
    /// Replaces the bar by the other diagonal of its two triangles.
    virtual KEPStatus FlipBar(int /*a*/, int /*b*/) { return E_FAIL; }

    /// Renumbers densely. The arrays, by old id, are the caller's own, Unwanted, or null to have them made by new[].
    virtual KEPStatus Compact(int*& /*vertexMap*/, int*& /*triangleMap*/) { return E_FAIL; }
    virtual KEPStatus Compact(KEPMapOfIntToInt& /*vertexMap*/, KEPMapOfIntToInt& /*triangleMap*/) { return E_FAIL; }
    virtual KEPStatus Compact() { return E_FAIL; }
    virtual KEPStatus Reserve(int /*nbVertices*/, int /*nbTriangles*/) { return S_FALSE; }
    /// S_FALSE, with an empty box, when there is no position.
    virtual KEPStatus GetBoundingBox(KEPMathBox& box) const;

    virtual bool IsVertexDefined(int vertex) const;
    virtual bool IsVertexReferenced(int vertex) const;
    virtual bool IsVertexManifold(int vertex) const;
    virtual bool IsHoleVertex(int vertex) const;
    virtual int GetMinVertexIndex() const;
    virtual int GetMaxVertexIndex() const;

    virtual bool IsBarValid(int a, int b) const;
    virtual bool IsBarManifold(int a, int b) const;
    virtual bool IsHoleBar(int a, int b) const;
    /// The bar that two triangles share, as the first one runs along it; E_FAIL, with found 0, when there is none.
    virtual KEPStatus GetBar(int first, int second, int& a, int& b, int& found) const;

    virtual bool IsTriangleDefined(int triangle) const;
    virtual int GetMinTriangleIndex() const;
    virtual int GetMaxTriangleIndex() const;

    virtual KEPStatus GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const;
    virtual KEPStatus GetTriangleNeighborsOfVertex(int vertex, KEPRawCollint& triangles) const;
    virtual KEPStatus GetTriangleNeighborsOfBar(int a, int b, KEPRawCollint& triangles) const;
    /// The two triangles in ascending order, or 0 and the only one. E_FAIL with (0, 0) for none, (-1, -1) for more.
    virtual KEPStatus GetTriangleNeighborsOfBar(int a, int b, int& first, int& second) const;
    /// The triangle across each bar, 0 across a hole bar.
    virtual KEPStatus GetTriangleNeighborsOfTriangle(int triangle, int neighbors[3]) const;

    /// By default every triangle belongs to face 0.
    virtual KEPStatus GetFaceFromTriangle(int triangle, int& face) const;
    virtual KEPStatus GetTrianglesFromFace(int face, KEPRawCollint& triangles) const;
    virtual KEPStatus UpdateTriangle(int /*triangle*/, const int /*vertices*/[3]) { return E_FAIL; }
    /// Swaps the second and third vertices.
    virtual KEPStatus InvertTriangle(int triangle);

    virtual KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const;
    virtual KEPStatus SetVertexPosition(int vertex, const KEPMathPoint& position);
    virtual KEPStatus GetTrianglePoints(int triangle, KEPMathPoint& first, KEPMathPoint& second,
                                        KEPMathPoint& third) const;

    // The bulk operations. A mesh overrides their Dummy forms.

    /// Adds vertices with consecutive ids from first; E_FAIL as soon as the ids are not.
    virtual KEPStatus AddVertices(int count, const float* coordinates, int& first)
    {
        return DummyAddVertices(count, coordinates, first);
    }
    /// Tries every vertex; E_FAIL when any of them failed.
    virtual KEPStatus RemoveVertices(const KEPRawCollint& vertices) { return DummyRemoveVertices(vertices); }
    virtual KEPStatus GetVertices(KEPRawCollint& vertices) const { return DummyGetVertices(vertices); }
    /// Adds the positions, and triangles given as 0-based indices into them, skipping those that repeat an index.
    /// An index out of range gives E_FAIL with nothing added.
    virtual KEPStatus AddTriangles(int nbVertices, const KEPMathPoint* positions, int nbTriangles, const int* indices,
                                   int face)
    {
        return DummyAddTriangles(nbVertices, positions, nbTriangles, indices, face);
    }
    virtual KEPStatus AddTriangles(int nbVertices, const double* coordinates, int nbTriangles, const int* indices,
                                   int face)
    {
        return DummyAddTriangles(nbVertices, coordinates, nbTriangles, indices, face);
    }
    /// The triangles as 0-based indices into the positions of their vertices, in the order of first use.
    /// Each array is the caller's own, Unwanted, or null to have it made by new[].
    virtual KEPStatus GetTriangles(int& nbVertices, KEPMathPoint*& positions, int& nbTriangles, int*& indices) const
    {
        return DummyGetTriangles(nbVertices, positions, nbTriangles, indices);
    }
    virtual KEPStatus GetTriangles(int& nbVertices, double*& coordinates, int& nbTriangles, int*& indices) const
    {
        return DummyGetTriangles(nbVertices, coordinates, nbTriangles, indices);
    }
    virtual KEPStatus GetTriangles(KEPRawCollint& triangles) const { return DummyGetTriangles(triangles); }
    /// Tries every triangle; E_FAIL when any of them failed.
    virtual KEPStatus RemoveTriangles(const KEPRawCollint& triangles, bool removeVertices)
    {
        return DummyRemoveTriangles(triangles, removeVertices);
    }

    /// Orients the component of the start triangle, or with 0 every component, consistently.
    virtual KEPStatus PropagateOrientation(int /*start*/, Orientation /*mode*/, bool /*invert*/) { return E_FAIL; }
    virtual KEPStatus RegisterVertexAttribute(KEPPolyAttribute* /*attribute*/) { return E_FAIL; }
    virtual KEPPolyAttribute* GetVertexAttribute(int /*kind*/) const { return nullptr; }
    virtual KEPStatus EndModification() { return S_OK; }

    virtual KEPStatus DummyAddVertices(int count, const float* coordinates, int& first);
    virtual KEPStatus DummyRemoveVertices(const KEPRawCollint& vertices);
    virtual KEPStatus DummyGetVertices(KEPRawCollint& vertices) const;
    virtual KEPStatus DummyAddTriangles(int nbVertices, const KEPMathPoint* positions, int nbTriangles,
                                        const int* indices, int face);
    virtual KEPStatus DummyAddTriangles(int nbVertices, const double* coordinates, int nbTriangles, const int* indices,
                                        int face);
    virtual KEPStatus DummyGetTriangles(int& nbVertices, KEPMathPoint*& positions, int& nbTriangles,
                                        int*& indices) const;
    virtual KEPStatus DummyGetTriangles(int& nbVertices, double*& coordinates, int& nbTriangles, int*& indices) const;
    virtual KEPStatus DummyGetTriangles(KEPRawCollint& triangles) const;
    virtual KEPStatus DummyRemoveTriangles(const KEPRawCollint& triangles, bool removeVertices);

protected:
    /// The same read-out, narrowed to single precision.
    KEPStatus DummyGetTriangles(int& nbVertices, float*& coordinates, int& nbTriangles, int*& indices) const;
};

/// The base of meshes that can be edited.
class KEP_EXPORT KEPPolyMeshBase : public KEPIPolyMesh {
public:
    bool IsEditable() const override { return true; }
};

/// The base of read-only meshes: every edit keeps its refusing default.
class KEP_EXPORT KEPPolyMeshBaseConst : public KEPIPolyMesh {
public:
    bool IsEditable() const override { return false; }
};
