#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

// The cells of a body, over surfaces, curves and points that the record already has tags for. Both sides give the
// cells the record's next tags, in the same order. docs/stream-format.md has the two layouts.

/// Runs the topology writer over the body, writing nothing, and answers E_FAIL when it refuses the body because the
/// layout of the stream's version cannot carry it, S_OK otherwise. Neither layout says on which face a vertex lies, nor
/// whether it lies on one at all: the reader puts each point on a surface vertex on a face of that surface, by rules
/// that the writer runs over the body's own cells, and a body that would come back otherwise is refused. The layout
/// before 1712 also finds the face of a side by its surface. A body that the writer refuses by its other rules (a wire
/// of several links, a side whose ends are not its edge's) answers S_OK, since the writer stops there, before judging
/// the rest: KEPPolyWriteTopology refuses such a body all the same.
KEPStatus KEPPolyCheckTopology(const KEPMathStream& stream, const KEPPolyBody& body);
/// Writes the body, or answers E_FAIL, part-way, for one that it refuses: one that KEPPolyCheckTopology refuses, and
/// one that breaks the writer's other rules. The caller takes back what was written of a refused body.
KEPStatus KEPPolyWriteTopology(KEPMathStream& stream, const KEPPolyBody& body, KEPPolyStreamRecord& record);
/// After a failure the body holds the cells read so far, and is sound.
KEPStatus KEPPolyReadTopology(KEPMathStream& stream, KEPPolyBody& body, KEPPolyUnstreamRecord& record);
