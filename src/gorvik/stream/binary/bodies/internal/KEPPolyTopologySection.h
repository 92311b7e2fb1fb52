#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyLineEnds.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

// The cells of a body, over surfaces, curves and points that the record already has tags for. Both sides give the
// cells the record's next tags, in the same order. docs/stream-format.md has the two layouts.

/// Writes the body, or answers E_FAIL, part-way, for one that it refuses: one that KEPPolyCheckTopology refuses, and
/// one that breaks the writer's other rules. The caller takes back what was written of a refused body. The ends of
/// the lines that the caller noted as it wrote them, when it did, spare the judgement reading the lines again.
KEPStatus KEPPolyWriteTopology(KEPMathStream& stream, const KEPPolyBody& body, KEPPolyStreamRecord& record,
                               const KEPPolyNotedLineEnds* lineEnds = nullptr);
/// After a failure the body holds the cells read so far, and is sound.
KEPStatus KEPPolyReadTopology(KEPMathStream& stream, KEPPolyBody& body, KEPPolyUnstreamRecord& record);
