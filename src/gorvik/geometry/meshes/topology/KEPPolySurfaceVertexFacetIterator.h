#pragma once

#include "gorvik/platform/interfaces/KEPIPolySurface.h"

/// Walks the facets around a vertex. It holds a reference on the neighbourhood, which it reads only in Begin(vertex).
class KEP_EXPORT KEPPolySurfaceVertexFacetIterator {
public:
    explicit KEPPolySurfaceVertexFacetIterator(const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood)
        : _neighborhood(KEPShare(&neighborhood))
    {}

    KEPPolySurfaceVertexFacetIterator& Begin(int vertex);
    KEPPolySurfaceVertexFacetIterator& Begin()
    {
        _position = 1;
        return *this;
    }
    KEPPolySurfaceVertexFacetIterator& operator++()
    {
        ++_position;
        return *this;
    }
    bool End() const { return _position > _facets.Size(); }
    int Get() const { return _facets[_position]; }
    int operator*() const { return Get(); }
    int operator->() const { return Get(); }

private:
    KEPRef<const KEPIPolySurfaceVertexFacetNeighborhood> _neighborhood;
    KEPRawCollint _facets;
    int _position = 1;
};

/// Walks the facets around a bar. On a surface that is not a triangle mesh it never moves.
class KEP_EXPORT KEPPolySurfaceVertexVertexFacetIterator : public KEPPolySurfaceVertexFacetIterator {
public:
    KEPPolySurfaceVertexVertexFacetIterator(const KEPIPolySurface& surface,
                                            const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood)
        : KEPPolySurfaceVertexFacetIterator(neighborhood), _mesh(surface.CastToTriMesh())
    {}

    KEPPolySurfaceVertexVertexFacetIterator& Begin(int a, int b);
    KEPPolySurfaceVertexVertexFacetIterator& Begin();
    KEPPolySurfaceVertexVertexFacetIterator& operator++();

private:
    KEPPolySurfaceVertexVertexFacetIterator& SkipOtherFacets();

    const KEPIPolyMesh* _mesh;
    int _otherVertex = 0;
};
