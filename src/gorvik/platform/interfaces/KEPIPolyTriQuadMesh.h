/*
 * Describes a surface that mixes triangles and quads and can be edited facet by facet. Both kinds
 * share one facet numbering in which the sign tells the kind, so the facet calls accept either
 * while the triangle and quad calls expect their own. Vertices are added first, and the ids that
 * come back are then used to build facets.
 */
#pragma once

#include "gorvik/platform/interfaces/KEPIPolySurface.h"
#include "gorvik/platform/math/KEPMathBox.h"

/// A surface of triangles and quadrangles. Quads have positive facet ids, triangles negative ones.
class KEP_EXPORT KEPIPolyTriQuadMesh : public KEPIPolySurface {
public:
    // Gives the mesh interface to code that holds only a KEPIPolySurface; the const twin below
    // keeps a read-only surface read-only.
    KEPIPolyTriQuadMesh* CastToTriQuadMesh() override { return this; }
    const KEPIPolyTriQuadMesh* CastToTriQuadMesh() const override { return this; }

    using KEPIPolySurface::AddVertex;
    // Declaring this overload would hide the AddVertex forms of the base class, which is why they
    // are brought in by the using line above.
    virtual KEPStatus AddVertex(const KEPMathPoint& position, int& vertex) = 0;

    virtual int GetNbTriangles() const = 0;
    virtual KEPStatus AddTriangle(int a, int b, int c, int& triangle) = 0;
    // Array parameters are really pointers, so their sizes are not checked: both must have room
    // for 3 ints here, and for 4 in GetQuad.
    virtual KEPStatus GetTriangle(int triangle, int vertices[3], int adjacent[3]) const = 0;
    virtual KEPStatus GetTriangle(int triangle, int& a, int& b, int& c) const = 0;
    virtual KEPStatus RemoveTriangle(int triangle, bool removeVertices) = 0;

    virtual int GetNbQuads() const = 0;
    virtual KEPStatus AddQuad(int a, int b, int c, int d, int& quad) = 0;
    virtual KEPStatus GetQuad(int quad, int vertices[4], int adjacent[4]) const = 0;
    virtual KEPStatus GetQuad(int quad, int& a, int& b, int& c, int& d) const = 0;
    virtual KEPStatus RemoveQuad(int quad, bool removeVertices) = 0;

    // The sign picks the kind: 5 names a quad and -5 a triangle, while 0 is neither.
    virtual KEPStatus RemoveFacet(int facet) = 0;
    // Takes two triangle ids, which are negative, and answers a positive quad id.
    virtual KEPStatus MergeTrianglesIntoQuad(int first, int second, int& quad) = 0;
    // A quad a, b, c, d can be cut along a-c or b-d; the flag chooses between them.
    virtual KEPStatus SplitQuadIntoTriangles(int quad, int& first, int& second, bool diagonal) = 0;

    virtual bool IsVertexDefined(int vertex) const = 0;
    virtual int GetMinVertexIndex() const = 0;
    virtual int GetMaxVertexIndex() const = 0;
    virtual KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const = 0;
    virtual KEPStatus SetVertexPosition(int vertex, const KEPMathPoint& position) = 0;

    virtual KEPStatus GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const = 0;
    virtual KEPStatus GetFacetNeighborsOfVertex(int vertex, KEPRawCollint& facets) const = 0;
    virtual KEPStatus GetFacetNeighborsOfBar(int a, int b, KEPRawCollint& facets) const = 0;
    // The neighbours may be of both kinds, so look at the sign of each id before calling
    // GetTriangle or GetQuad.
    virtual KEPStatus GetFacetNeighborsOfFacet(int facet, KEPRawCollint& facets) const = 0;

    virtual bool IsTriangleDefined(int triangle) const = 0;
    virtual int GetMinTriangleIndex() const = 0;
    virtual int GetMaxTriangleIndex() const = 0;
    virtual bool IsQuadDefined(int quad) const = 0;
    virtual int GetMinQuadIndex() const = 0;
    virtual int GetMaxQuadIndex() const = 0;
    virtual bool IsFacetDefined(int facet) const = 0;
    virtual int GetMinFacetIndex() const = 0;
    virtual int GetMaxFacetIndex() const = 0;

    virtual KEPStatus RemoveBar(int a, int b) = 0;
    virtual KEPStatus GetBoundingBox(KEPMathBox& box) const = 0;
};
