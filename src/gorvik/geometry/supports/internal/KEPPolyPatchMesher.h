#pragma once

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/math/shapes/KEPPolyMathCubicBSpline.h"

#include <optional>

// What the tessellations of a B-spline patch share.

/// The parameters of the rows and columns of a grid, and the mesh vertices at their crossings, row after row.
struct KEPPolyPatchGrid {
    std::vector<double> us;
    std::vector<double> vs;
    std::vector<int> vertices = {};

    int At(std::size_t row, std::size_t column) const { return vertices[row * vs.size() + column]; }
};

/// Adds points of a patch, with their normals, and triangles between them to a mesh.
class KEPPolyPatchMesher {
public:
    KEPPolyPatchMesher(const KEPPolyMathCubicBSplineSurface& patch, KEPIPolyMesh& mesh, int orientation);

    bool KeepsUVs() const { return _uvs != nullptr; }

    /// At the patch's point, unless a position is given. E_FAIL when the mesh has no normals.
    KEPStatus AddVertex(const KEPMathVector2D& uv, int& vertex, const KEPMathPoint* position = nullptr);
    KEPStatus AddVertices(KEPPolyPatchGrid& grid);
    /// The vertices are given counter-clockwise in the parameter plane.
    KEPStatus AddTriangle(int first, int second, int third);
    KEPStatus AddCells(const KEPPolyPatchGrid& grid);

private:
    const KEPPolyMathCubicBSplineSurface& _patch;
    KEPIPolyMesh& _mesh;
    int _orientation;
    KEPRef<KEPIPolySurfaceVertexNormalLayer> _normals;
    KEPRef<KEPIPolySurfaceVertexUVLayer> _uvs;
};

/// The parameters of the grid point with that number, if there is one.
std::optional<KEPMathVector2D> KEPPolyGetGridUV(const KEPPolyMathCubicBSplineSurface& patch, int number);

/// The knots with that many evenly spaced values added to each span, and their count, which may exceed any integer.
std::vector<double> KEPPolyRefineKnots(std::span<const double> knots, int level);
double KEPPolyCountRefinedKnots(std::span<const double> knots, int level);

/// The lowest level, up to the maximum, at which the chords of a stretch of curve stay close enough to it.
int KEPPolyComputeLevelOfRefinement(const KEPPolyMathCurve& curve, double start, double end, double tolerance,
                                    int maxLevel);

/// A compact mesh with normals and with room for those counts; E_OUTOFMEMORY when they are too large.
KEPStatus KEPPolyMakePatchMesh(double nbVertices, double nbTriangles, KEPIPolyMesh*& mesh);

/// 1 when the normal of the mesh's first vertex, which lies at those parameters, agrees with the patch's; else -1.
KEPStatus KEPPolyFindPatchOrientation(const KEPPolyMathCubicBSplineSurface& patch, const KEPIPolyMesh& coarse,
                                      const KEPMathVector2D& uv, int& orientation);

/// What a tessellation answers: 1 for a success, 0 for a failure.
int KEPPolyPatchOutcome(KEPStatus status);
