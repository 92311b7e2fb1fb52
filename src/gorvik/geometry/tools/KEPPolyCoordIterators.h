/*
 * Adapts two sources of points, a plain array and a set of vertices with their position layer, to
 * the iterator that bounding-volume code reads. The reader calls Begin, then Get and ++ for as
 * long as End is false.
 */
#pragma once

#include "gorvik/platform/interfaces/KEPIPolyIterators.h"
#include "gorvik/platform/interfaces/KEPIPolyPositionLayers.h"
#include "gorvik/platform/spatial/KEPPolyBVComputeTools.h"

/// Feeds a bounding-volume computation with an array of points, which it borrows.
class KEP_EXPORT KEPPolyPointArrayCoordIterator final : public KEPPolyBVComputeTools::VertexCoordIterator {
public:
    // The array must outlive the iterator. A count of zero ends at once, and the pointer is then
    // not read.
    KEPPolyPointArrayCoordIterator(const KEPMathPoint* points, int count) : _points(points), _count(count) {}

    void Begin() override { _position = 0; }
    bool End() const override { return _position >= _count; }
    void operator++() override { ++_position; }
    KEPStatus Get(KEPMathPoint& point) const override
    {
        if (End())
            return E_FAIL;
        point = _points[_position];
        return S_OK;
    }

private:
    const KEPMathPoint* _points;
    int _count;
    int _position = 0;
};

/// Feeds a bounding-volume computation with the positions of some vertices. It borrows the iterator and the layer.
class KEP_EXPORT KEPPolyVertexLayerCoordIterator final : public KEPPolyBVComputeTools::VertexCoordIterator {
public:
    KEPPolyVertexLayerCoordIterator(KEPIPolyIndexIterator& vertices, const KEPIPolyVertexPositionConstLayer& positions)
        : _vertices(vertices), _positions(positions)
    {}

    // Rewinds the caller's own iterator, so its position is shared with whoever else uses it.
    void Begin() override { _vertices.Begin(); }
    bool End() const override { return _vertices.End(); }
    void operator++() override { ++_vertices; }
    // There is no test of End here, so call it only while End is false.
    KEPStatus Get(KEPMathPoint& point) const override { return _positions.Get(*_vertices, point); }

private:
    KEPIPolyIndexIterator& _vertices;
    const KEPIPolyVertexPositionConstLayer& _positions;
};
