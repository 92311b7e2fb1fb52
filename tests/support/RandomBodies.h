#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"

#include <span>
#include <string>

/// The families of random bodies that the round trips of the body stream are tried on.
enum class RandomBodyFamily {
    /// Small bodies of every kind that the stream knows: sewn faces, faces sharing a mesh, views and overlays, wires
    /// and their joins, lone points, holes left by deletions and random edits.
    eMixed,
    /// Cones, pyramids and open fans whose triangles are grouped into faces at random, each on a mesh of its own, so
    /// that a face meets itself at the apex or at a corner of the base.
    ePinched,
    /// Stars of wires made as callers make chains, one of whose branches is then deleted, among other wires.
    eStarsLessABranch,
    /// Bodies whose next cell tag is a little below the greatest that a cell keeps, when cells are made and deleted.
    ePastTheTagLimit,
    /// Tori, spheres, grids and half discs cut into faces by the surface subdividor: by octant, by whether a triangle
    /// faces a viewer, or by the nearest of a few random vertices with a little noise; then, for the edited ones,
    /// split, collapsed and partly deleted.
    eCutByOctant,
    eCutBySilhouette,
    eCutAtRandom,
    eEditedCutByOctant,
    eEditedCutBySilhouette,
    eEditedCutAtRandom,
};

/// Every family, in the order of the enumeration.
std::span<const RandomBodyFamily> AllRandomBodyFamilies();
const char* NameOf(RandomBodyFamily family);
/// The family's name with letters and digits only, as a name of a parameterised test.
std::string TestNameOf(RandomBodyFamily family);

/// The same body for the same family and seed, on every run. Test assertions may fail inside.
KEPRef<KEPPolyBody> MakeRandomBody(RandomBodyFamily family, unsigned int seed);
