/*
 * Builds a cubic B-spline patch from knots and control points, answers questions about its grid of
 * knots, and turns it into triangles. The patch is made once, in the constructor, and the other
 * methods test that it exists before they read it. Both meshing paths refine the knots into a
 * grid, then let one mesher add the vertices and after them the cells. They differ in where the
 * mesh and its orientation come from: the caller gives both to the fill, while the refinement
 * makes a new mesh and finds the orientation from the coarse one.
 */
#include "gorvik/geometry/supports/KEPPolyCubicBSplineSurfaceSupport.h"

#include "gorvik/geometry/supports/internal/KEPPolyFaceSides.h"
#include "gorvik/geometry/supports/internal/KEPPolyPatchMesher.h"

#include <algorithm>

namespace {

using Patch = KEPPolyMathCubicBSplineSurface;
using Isopar = KEPPolyMathCubicBSplineSurfaceIsopar;

// Null for fewer than two knots in a direction or for a missing array. The controls must hold
// three coordinates for each of (nu + 2) * (nv + 2) points: 4 by 3 knots need 3 * 6 * 5 = 90
// numbers. Their length cannot be checked here.
KEPRef<Patch> MakePatch(int nu, int nv, const double* knotsU, const double* knotsV, const double* controls)
{
    if (nu < 2 || nv < 2 || !knotsU || !knotsV || !controls)
        return nullptr;
    const std::span alongU(knotsU, nu);
    const std::span alongV(knotsV, nv);
    return KEPMake<Patch>(alongU, alongV, std::span(controls, 3 * (alongU.size() + 2) * (alongV.size() + 2)));
}

/// The level that the spans need on the two outer curves and the middle curve of one direction.
int ComputeLevelAlong(const Patch& patch, Isopar::Direction direction, double tolerance, int maxLevel)
{
    const std::span<const double> fixed = direction == Isopar::eFixedU ? patch.GetKnotsU() : patch.GetKnotsV();
    const std::span<const double> knots = direction == Isopar::eFixedU ? patch.GetKnotsV() : patch.GetKnotsU();
    int level = 1;
    // The fraction is taken of the parameter range, not of the knot count: with fixed knots 0, 1
    // and 4 the middle curve lies at 2. The highest level found on the three curves wins, and the
    // search stops once it reaches the maximum.
    for (const double fraction : {0.0, 0.5, 1.0}) {
        const Isopar curve(patch, direction, fixed.front() + fraction * (fixed.back() - fixed.front()));
        for (std::size_t span = 1; span < knots.size() && level < maxLevel; ++span)
            level = std::max(level,
                             KEPPolyComputeLevelOfRefinement(curve, knots[span - 1], knots[span], tolerance, maxLevel));
    }
    return level;
}

KEPStatus RefineWithoutEdges(const Patch& patch, const KEPIPolyMesh& coarse, int level, KEPIPolyMesh*& mesh)
{
    // The counts stay in floating point, where a high level cannot wrap them round as it could an
    // int. A grid of 5 rows and 4 columns has 20 vertices and 2 * 4 * 3 = 24 triangles.
    const double rows = KEPPolyCountRefinedKnots(patch.GetKnotsU(), level);
    const double columns = KEPPolyCountRefinedKnots(patch.GetKnotsV(), level);
    KEP_TRY(KEPPolyMakePatchMesh(rows * columns, 2 * (rows - 1) * (columns - 1), mesh));
    int orientation = 0;
    // The coarse mesh serves only to orient the new triangles, judged at the corner where both
    // parameters have their first knot.
    KEP_TRY(KEPPolyFindPatchOrientation(patch, coarse, {patch.GetKnotsU()[0], patch.GetKnotsV()[0]}, orientation));

    KEPPolyPatchMesher mesher(patch, *mesh, orientation);
    KEPPolyPatchGrid grid{KEPPolyRefineKnots(patch.GetKnotsU(), level), KEPPolyRefineKnots(patch.GetKnotsV(), level)};
    KEP_TRY(mesher.AddVertices(grid));
    return mesher.AddCells(grid);
}

} // namespace

// Unusable input does not stop the construction: the patch is then null, while the two counts stay
// as given.
KEPPolyCubicBSplineSurfaceSupport::KEPPolyCubicBSplineSurfaceSupport(int nu, int nv, const double* knotsU,
                                                                     const double* knotsV, const double* controls)
    : _nu(nu), _nv(nv), _surface(MakePatch(nu, nv, knotsU, knotsV, controls))
{}

KEPStatus KEPPolyCubicBSplineSurfaceSupport::GetMathSurface(KEPPolyMathSurface*& surface) const
{
    // Lent from this support, and null with S_OK when there is no patch; GetNewMathSurface fails
    // in that case and otherwise gives a clone.
    surface = _surface.Get();
    return S_OK;
}

KEPStatus KEPPolyCubicBSplineSurfaceSupport::GetNewMathSurface(KEPPolyMathSurface*& surface) const
{
    if (!_surface)
        return E_FAIL;
    surface = _surface->Clone();
    return S_OK;
}

void KEPPolyCubicBSplineSurfaceSupport::GetData(int& nu, int& nv, const double*& knotsU, const double*& knotsV,
                                                const double*& controls) const
{
    nu = _nu;
    nv = _nv;
    knotsU = HasGrid() ? _surface->GetKnotsU().data() : nullptr;
    knotsV = HasGrid() ? _surface->GetKnotsV().data() : nullptr;
    controls = HasGrid() ? _surface->GetControlCoordinates().data() : nullptr;
}

int KEPPolyCubicBSplineSurfaceSupport::GetUVOfGridPoint(int number, double uv[2]) const
{
    const std::optional<KEPMathVector2D> found = HasGrid() ? KEPPolyGetGridUV(*_surface, number) : std::nullopt;
    if (!found)
        return 0;
    uv[0] = found->x;
    uv[1] = found->y;
    return 1;
}

int KEPPolyCubicBSplineSurfaceSupport::GetNbVertexOnGridSide(int side) const
{
    // A side of constant V runs along the U knots, so it has nu vertices, and the other way round.
    if (side == Patch::eMinV || side == Patch::eMaxV)
        return _nu;
    return side == Patch::eMinU || side == Patch::eMaxU ? _nv : 0;
}

int KEPPolyCubicBSplineSurfaceSupport::GetGridSideIndexInMesh(int side, int k, int direction) const
{
    // Vertices are numbered from 1 with V running fastest, so the one at row i and column j is i *
    // nv + j + 1. With nu = 3 and nv = 4, the side eMaxU starts at 2 * 4 + 0 + 1 = 9; direction -1
    // turns k = 0 into 3 and gives 12. The range of k is not checked.
    const int along = direction == -1 ? GetNbVertexOnGridSide(side) - 1 - k : k;
    switch (side) {
    case Patch::eMinV:
        return along * _nv + 1;
    case Patch::eMaxU:
        return (_nu - 1) * _nv + along + 1;
    case Patch::eMaxV:
        return along * _nv + _nv;
    case Patch::eMinU:
        return along + 1;
    default:
        return k + 1;
    }
}

int KEPPolyCubicBSplineSurfaceSupport::ComputeMaxRefinementLevel(double tolerance, int maxLevel, int& levelU,
                                                                 int& levelV) const
{
    // Set first, so that both levels hold the maximum even when 0 is returned for want of a grid.
    levelU = levelV = maxLevel;
    if (!HasGrid())
        return 0;
    // The curves of fixed V are the ones that run along U, hence the crossed names.
    levelU = ComputeLevelAlong(*_surface, Isopar::eFixedV, tolerance, maxLevel);
    levelV = ComputeLevelAlong(*_surface, Isopar::eFixedU, tolerance, maxLevel);
    return 1;
}

int KEPPolyCubicBSplineSurfaceSupport::FillCubicBSplinePolyMesh(KEPIPolyMesh& mesh, int orientation) const
{
    KEPRef<KEPIPolySurfaceOrientedBarTangentLayer> tangents;
    mesh.GetOrientedBarTangentLayer(tangents.Out());
    // The tangent layer and the UVs are both required, and both are tested before the first vertex
    // is added.
    if (!HasGrid() || !tangents)
        return KEPPolyPatchOutcome(E_FAIL);
    KEPPolyPatchMesher mesher(*_surface, mesh, orientation);
    if (!mesher.KeepsUVs())
        return KEPPolyPatchOutcome(E_FAIL);

    KEPPolyPatchGrid grid{KEPPolyRefineKnots(_surface->GetKnotsU(), 0), KEPPolyRefineKnots(_surface->GetKnotsV(), 0)};
    const KEPStatus status = mesher.AddVertices(grid);
    // The cells use the grid already passed to AddVertices, so they come second and are skipped
    // when that fails.
    return KEPPolyPatchOutcome(KEPFailed(status) ? status : mesher.AddCells(grid));
}

int KEPPolyCubicBSplineSurfaceSupport::RefineGridUniformelyWithoutEdges(KEPPolyFace* face, KEPIPolyMesh*& mesh,
                                                                        int level) const
{
    const KEPIPolyMesh* coarse = KEPPolyGetFaceMesh(face);
    // Without a grid, a coarse mesh or a level of at least 1, the answer is the outcome of E_FAIL
    // and the caller's mesh pointer is not touched.
    return KEPPolyPatchOutcome(HasGrid() && coarse && level >= 1 ? RefineWithoutEdges(*_surface, *coarse, level, mesh)
                                                                 : E_FAIL);
}
