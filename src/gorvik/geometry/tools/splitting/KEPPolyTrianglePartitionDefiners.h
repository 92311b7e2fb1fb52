#pragma once

#include "gorvik/platform/interfaces/KEPPolyForward.h"
#include "gorvik/platform/math/KEPMathPoint.h"

/// Gives each triangle of a mesh a value. Triangles of different values belong to different pieces.
class KEP_EXPORT KEPPolyTrianglePartitionDefiner {
public:
    virtual ~KEPPolyTrianglePartitionDefiner() = default;

    virtual int GetPartitionValue(int triangle) const = 0;
};

/// One value for all triangles.
class KEP_EXPORT KEPPolyTriangleConnection final : public KEPPolyTrianglePartitionDefiner {
public:
    explicit KEPPolyTriangleConnection(int value = 0) : _value(value) {}

    int GetPartitionValue(int) const override { return _value; }

private:
    int _value;
};

/// A value of its own for each triangle: its id.
class KEP_EXPORT KEPPolyTriangleDisconnection final : public KEPPolyTrianglePartitionDefiner {
public:
    int GetPartitionValue(int triangle) const override { return triangle; }
};

/// 1 for a triangle that faces the viewer, -1 for one that faces away, 0 for one that is seen edge-on or has no normal.
/// It holds no reference on the mesh.
class KEP_EXPORT KEPPolySilhouettePartition final : public KEPPolyTrianglePartitionDefiner {
public:
    /// The view is three doubles, or null for zeros: the eye of a perspective, or else the direction to the viewer.
    /// A zero direction stands for the x axis. The tolerance applies to its cosine with the normal.
    KEPPolySilhouettePartition(const KEPIPolyMesh& mesh, const double* view, bool isPerspective, double tolerance);

    int GetPartitionValue(int triangle) const override;

private:
    const KEPIPolyMesh* _mesh;
    KEPMathVector _view;
    double _tolerance;
    bool _isPerspective;
};
