#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"

#include <functional>
#include <vector>

// The bodies whose streams, as the library wrote them at commit 459e824, are kept in this folder. The same code builds
// them then and now, so that a test can tell a body read from such a stream from the one that was written.

struct EarlierBody {
    /// The name of its streams, `<name>-<version>.kep`.
    const char* name;
    KEPRef<KEPPolyBody> (*make)();
    /// A body written after it in the same stream, if any.
    KEPRef<KEPPolyBody> (*makeNext)() = nullptr;
};

/// Three wires from the origin, built as a chain is: the centre is made on the first line's start, and each other end
/// on its own line's end.
KEPRef<KEPPolyBody> MakeWireStarBody();
/// The star, whose third branch is then deleted, edge and end vertex.
KEPRef<KEPPolyBody> MakeWireStarLessABranchBody();
/// A wire of one edge, whose end vertex is then given a free point at its position.
KEPRef<KEPPolyBody> MakePointAtAWireEndBody();
/// One face on a FillGrid(3, 3) mesh, with vertices at its vertices 1, 3 and 9 and edges along 1-2-3 and 9-5-1. The
/// second edge is given a second side along 9-6-1, which is then taken off again: that leaves vertex 1 a dart of its
/// own beside its fan. Vertex 1 is then given surface vertex 16 as well.
KEPRef<KEPPolyBody> MakeGridWithALoneDartBody();
/// The cube, whose first edge is split at its middle; the half at the start is then collapsed onto the start, which
/// leaves the middle vertex without darts.
KEPRef<KEPPolyBody> MakeCubeAfterACollapseBody();

/// Every body above, with the chain, the ring, two wires apart, the pinched face, two faces on one mesh and the cube
/// of the shared shapes, and the grid with a lone dart followed by the cube in one stream. A body whose tags are past
/// 25 bits is kept too, but it is not built here; nor is the body of two cells of one tag, whose making takes 2^25
/// vertices made and deleted (EarlierStreamTests.cpp says how).
const std::vector<EarlierBody>& EarlierBodies();
