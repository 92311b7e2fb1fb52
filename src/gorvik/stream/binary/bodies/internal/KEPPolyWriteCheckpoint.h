#pragma once

#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

/// Where a stream and its record stood before a body was written. A body that is refused leaves both as they were, so
/// that whatever is written after it still reads, and the record names nothing that the stream does not hold.
class KEPPolyWriteCheckpoint {
public:
    /// A null record is one that the writer makes for itself, and that nobody sees again.
    KEPPolyWriteCheckpoint(KEPMathStream& stream, KEPPolyStreamRecord* record)
        : _stream(stream),
          _position(stream.GetCurrentPosition()),
          _record(record),
          _mark(record ? record->GetMark() : KEPPolyStreamRecord::Mark())
    {}

    /// Passes the status on, having first taken back what was written and recorded since, when it is a failure.
    KEPStatus Settle(KEPStatus status) const
    {
        if (KEPFailed(status)) {
            _stream.Truncate(_position);
            if (_record)
                _record->ForgetSince(_mark);
        }
        return status;
    }

private:
    KEPMathStream& _stream;
    std::int64_t _position;
    KEPPolyStreamRecord* _record;
    KEPPolyStreamRecord::Mark _mark;
};
