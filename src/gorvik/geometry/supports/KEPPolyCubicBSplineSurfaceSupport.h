#pragma once

#include "gorvik/platform/base/KEPCloned.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"
#include "gorvik/platform/math/shapes/KEPPolyMathCubicBSpline.h"

/// The bicubic B-spline patch that a face stands for, and its tessellations.
///
/// Grid point (i, j) lies at the i-th knot in u and the j-th in v, from 0, and has the number i * nv + j + 1. The first
/// vertices of the face's mesh are taken to be the grid points. A level is a number of points added to each knot span.
/// The operations that answer an int give 1 for success and 0 for failure; a support without knots has no grid and
/// fails.
class KEP_EXPORT KEPPolyCubicBSplineSurfaceSupport final : public KEPIPolySurfaceSupport {
public:
    enum RefinementMode : int {
        /// The grid and the edges, at the maximum level.
        eUniform = 0,
        /// Each bar of an edge only as far as the tolerance asks.
        eAdaptiveEdges = 1,
        /// The grid too.
        eAdaptiveGrid = 2,
    };

    KEPPolyCubicBSplineSurfaceSupport() = default;
    /// Copies the knots and (nu + 2) * (nv + 2) control points. With fewer than two knots either way there is no patch.
    KEPPolyCubicBSplineSurfaceSupport(int nu, int nv, const double* knotsU, const double* knotsV,
                                      const double* controls);
    /// A support on a copy of the surface, without knots of its own.
    explicit KEPPolyCubicBSplineSurfaceSupport(const KEPPolyMathCubicBSplineSurface& surface) : _surface(&surface) {}

    Type GetType() const override { return eCubicBSplineSurface; }
    KEPStatus GetMathSurface(KEPPolyMathSurface*& surface) override
    {
        return std::as_const(*this).GetMathSurface(surface);
    }
    KEPStatus GetMathSurface(KEPPolyMathSurface*& surface) const override;
    KEPPolyCubicBSplineSurfaceSupport* Clone() const override { return new KEPPolyCubicBSplineSurfaceSupport(*this); }
    /// E_FAIL, with the output untouched, without a patch.
    KEPStatus GetNewMathSurface(KEPPolyMathSurface*& surface) const override;
    const KEPPolyCubicBSplineSurfaceSupport* CastAsCubicBSplineSurface() const override { return this; }

    const KEPPolyMathCubicBSplineSurface* GetMathCubicBSplineSurface() const { return _surface.Get(); }
    /// Lends the arrays, which are null without a grid.
    void GetData(int& nu, int& nv, const double*& knotsU, const double*& knotsV, const double*& controls) const;

    /// Patches are not streamed: both do nothing and answer S_FALSE.
    KEPStatus Stream(KEPMathStream&) const { return S_FALSE; }
    KEPStatus Unstream(KEPMathStream&) { return S_FALSE; }

    int GetUVOfGridPoint(int number, double uv[2]) const;
    /// Sides are numbered as those of KEPPolyMathCubicBSplineSurface; any other has no vertex.
    int GetNbVertexOnGridSide(int side) const;
    /// The number of a side's k-th point, from 0, counted from its end when the direction is -1.
    int GetGridSideIndexInMesh(int side, int k, int direction) const;

    /// The levels, from 1 to the maximum, at which the chords of the grid stay within the tolerance of the patch.
    int ComputeMaxRefinementLevel(double tolerance, int maxLevel, int& levelU, int& levelV) const;

    /// Adds the grid to a mesh that has normal, UV and bar tangent layers. Orientation -1 turns it over.
    int FillCubicBSplinePolyMesh(KEPIPolyMesh& mesh, int orientation) const;

    // Both make a compact mesh, oriented as the face's normals are. Once made it is the caller's, even on a failure.

    int RefineGridUniformelyWithoutEdges(KEPPolyFace* face, KEPIPolyMesh*& mesh, int level) const;
    /// Stitches the refined grid to the face's edges, four at most, each of which must run from corner to corner and
    /// have tangents. An edge towards a face with another kind of support is refined along its own curve, not on the
    /// patch.
    int RefineGridUniformelyWithEdges(KEPPolyFace* face, KEPIPolyMesh*& mesh, double tolerance, int maxLevel,
                                      int mode) const;

private:
    bool HasGrid() const { return _surface && _nu > 0; }

    int _nu = 0;
    int _nv = 0;
    KEPCloned<KEPPolyMathCubicBSplineSurface> _surface;
};
