#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/io/KEPMathStream.h"

// Exported for the tests that count which rule refuses which bodies; no public header declares it.

/// Why a topology layout cannot carry a body: what the reader would build otherwise.
enum class KEPPolyTopologyRefusal {
    eNone,
    /// An edge of faces that also runs along a curve of no face, which both layouts write by its faces alone.
    eSideOffItsFaces,
    /// The reader would put a vertex on another face than the body has it on, or on a face where the body has it on
    /// none, or off a face where the body has it on one.
    eVertexElsewhere,
    /// The reader would lay a side on another face or between other vertices, or make a wire of a side or a side of a
    /// wire.
    eSideElsewhere,
    /// A side of an edge of several orbits whose partner the reader would not find.
    eSewingPartner,
    /// A point listed twice that the reader gives one dart.
    ePointInSeveralFans,
    /// The reader would give a vertex more or fewer lone darts on a face than it has, or take a point that the vertex
    /// also holds off the faces for one more of its fans on a face.
    eLoneDarts,
};

/// A plain name of the reason, for reports.
KEP_EXPORT const char* KEPPolyNameOf(KEPPolyTopologyRefusal reason);

/// Runs the topology writer over the body, writing nothing, and answers E_FAIL when it refuses the body because the
/// layout of the stream's version cannot carry it, S_OK otherwise, and says why (eNone with S_OK). Neither layout says
/// on which face a vertex lies, nor whether it lies on one at all: the reader puts each point on a surface vertex on a
/// face of that surface, by rules that the writer runs over the body's own cells, and a body that would come back
/// otherwise is refused. The layout before 1712 also finds the face of a side by its surface. A body that the writer
/// refuses by its other rules (a wire of several links, a side whose ends are not its edge's) answers S_OK, since the
/// writer stops there, before judging the rest: KEPPolyWriteTopology refuses such a body all the same.
KEP_EXPORT KEPStatus KEPPolyCheckTopology(const KEPMathStream& stream, const KEPPolyBody& body,
                                          KEPPolyTopologyRefusal& reason);
