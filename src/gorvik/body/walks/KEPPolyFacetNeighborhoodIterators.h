#pragma once

#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"

/// One vertex of a face's surface, with the facets around it.
class KEP_EXPORT KEPPolyFaceVertexNeighborhood {
public:
    bool End() const { return !_face; }
    KEPPolyFace* GetFace() const { return _face; }
    /// The surface vertex, 0 when there is none.
    int GetFaceVertex() const { return _faceVertex; }
    /// E_FAIL when there is no surface vertex or no neighbourhood.
    KEPStatus GetFacetNeighborhood(KEPRawCollint& facets) const;

protected:
    void MoveTo(KEPPolyFace* face, int faceVertex);

private:
    KEPPolyFace* _face = nullptr;
    int _faceVertex = 0;
    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> _neighborhood;
};

/// Walks the faces around a body vertex, and gives the facets around it on each.
class KEP_EXPORT KEPPolyVertexFacetNeighborhoodIterator : public KEPPolyFaceVertexNeighborhood {
public:
    KEPPolyVertexFacetNeighborhoodIterator() = default;
    explicit KEPPolyVertexFacetNeighborhoodIterator(const KEPPolyVertex& vertex) { Begin(vertex); }

    KEPPolyVertexFacetNeighborhoodIterator& Begin(const KEPPolyVertex& vertex);
    KEPPolyVertexFacetNeighborhoodIterator& operator++();

private:
    KEPPolyVertexFacetNeighborhoodIterator& UpdateInternalData();

    KEPPolyVertexFaceIterator _faces;
};

/// Walks the faces along an edge, and gives the facets around one vertex of the edge's line on each.
class KEP_EXPORT KEPPolyEdgeVertexFacetNeighborhoodIterator : public KEPPolyFaceVertexNeighborhood {
public:
    KEPPolyEdgeVertexFacetNeighborhoodIterator() = default;
    KEPPolyEdgeVertexFacetNeighborhoodIterator(const KEPPolyEdge& edge, int index) { Begin(edge, index); }

    KEPPolyEdgeVertexFacetNeighborhoodIterator& Begin(const KEPPolyEdge& edge, int index);
    KEPPolyEdgeVertexFacetNeighborhoodIterator& operator++();

protected:
    KEPPolyEdgeVertexFacetNeighborhoodIterator& UpdateInternalData();

private:
    KEPPolyEdgeFaceIterator _sides;
    int _index = 0;
};
