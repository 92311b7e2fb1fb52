#pragma once

#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

/// Where a stream and its record stood before a body was written. A write that is not settled with a success is taken
/// back when the checkpoint goes, however it ends (a refusal, a failure or an exception), so that whatever is written
/// after it still reads, and the record names nothing that the stream does not hold.
class KEPPolyWriteCheckpoint {
public:
    /// A null record is one that the writer makes for itself, and that nobody sees again.
    KEPPolyWriteCheckpoint(KEPMathStream& stream, KEPPolyStreamRecord* record)
        : _stream(stream),
          _position(stream.GetCurrentPosition()),
          _record(record),
          _mark(record ? record->GetMark() : KEPPolyStreamRecord::Mark())
    {}

    ~KEPPolyWriteCheckpoint()
    {
        if (!_isKept) {
            _stream.Truncate(_position);
            if (_record)
                _record->ForgetSince(_mark);
        }
    }

    KEPPolyWriteCheckpoint(const KEPPolyWriteCheckpoint&) = delete;
    KEPPolyWriteCheckpoint& operator=(const KEPPolyWriteCheckpoint&) = delete;

    /// Passes the status on, and keeps what was written when it is a success.
    KEPStatus Settle(KEPStatus status)
    {
        _isKept = KEPSucceeded(status);
        return status;
    }

private:
    KEPMathStream& _stream;
    std::int64_t _position;
    KEPPolyStreamRecord* _record;
    KEPPolyStreamRecord::Mark _mark;
    bool _isKept = false;
};
