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
    /// The reader would give a vertex more or fewer lone darts on a face than it has.
    eLoneDarts,
};

/// A plain name of the reason, for reports.
KEP_EXPORT const char* KEPPolyNameOf(KEPPolyTopologyRefusal reason);

/// As KEPPolyCheckTopology, and says why it answers E_FAIL (eNone with S_OK).
KEP_EXPORT KEPStatus KEPPolyCheckTopology(const KEPMathStream& stream, const KEPPolyBody& body,
                                          KEPPolyTopologyRefusal& reason);
