#pragma once

#include "gorvik/geometry/containers/KEPPolyFlatStorage.h"
#include "gorvik/platform/interfaces/KEPIPolyPositionLayers.h"

/// The vertices of a compact mesh, from 1 to their count. It tells its owner, while it has one, of every move.
class KEP_EXPORT KEPPolyCompactVertexPositionLayer : public KEPIPolySurfaceVertexPositionLayer {
public:
    int GetCount() const { return _count; }
    int GetCapacity() const { return _capacity; }
    virtual bool IsFloat() const = 0;

    using KEPIPolySurfaceVertexPositionLayer::Set;
    KEPStatus Set(int vertex, double x, double y, double z) final;

private:
    friend class KEPPolyCompactMesh;
    friend class KEPPolyCompactMeshConst;
    template <class Point>
    friend class KEPPolyCompactTypedVertexPositionLayer;

    KEPPolyCompactVertexPositionLayer() = default;

    /// The capacity may not be below the count.
    virtual KEPStatus ReallocatePositions(int capacity) = 0;
    /// Adds a vertex at the origin, for which there must be room, and answers its id.
    virtual int Append() = 0;
    virtual KEPStatus Store(int vertex, const KEPMathPoint& position) = 0;

    KEPPolyCompactMesh* _owner = nullptr;
    int _count = 0;
    int _capacity = 0;
};

template <class Point>
class KEP_EXPORT KEPPolyCompactTypedVertexPositionLayer final : public KEPPolyCompactVertexPositionLayer {
public:
    bool IsFloat() const override { return std::is_same_v<Point, KEPMathPointf>; }

    using KEPPolyCompactVertexPositionLayer::Get;
    KEPStatus Get(int vertex, KEPMathPoint& position) const override;
    /// The stored position, null where Get fails; for loops that would otherwise make a call for every vertex.
    const Point* Find(int vertex) const { return KEPPolyFindRecord(_positions, vertex); }

private:
    KEPStatus ReallocatePositions(int capacity) override;
    int Append() override;
    KEPStatus Store(int vertex, const KEPMathPoint& position) override;

    std::vector<Point> _positions;
};

extern template class KEPPolyCompactTypedVertexPositionLayer<KEPMathPointf>;
extern template class KEPPolyCompactTypedVertexPositionLayer<KEPMathPoint>;
using KEPPolyCompactFloatVertexPositionLayer = KEPPolyCompactTypedVertexPositionLayer<KEPMathPointf>;
using KEPPolyCompactDoubleVertexPositionLayer = KEPPolyCompactTypedVertexPositionLayer<KEPMathPoint>;
