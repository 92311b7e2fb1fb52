#pragma once

#include "gorvik/platform/interfaces/KEPIPolyStreamers.h"

// The writers and readers of bodies. They are not counted: whoever receives one deletes it. A record may be null; the
// streams that share one refer to what earlier ones held by its tag. A body that is read belongs to the caller, and may
// be handed out, sound but incomplete, along with a failure.

/// Writes what follows the format word, in the layout of one library.
class KEP_EXPORT KEPIPolyBodyStreamer {
public:
    virtual ~KEPIPolyBodyStreamer() = default;

    virtual void SetCompression(KEPPolyStreamOptions::Compression compression) = 0;
    virtual void SetLayerFilter(unsigned int filter) = 0;
    /// The library that exports the matching reader.
    virtual const char* GetLibraryName() const = 0;
    virtual KEPStatus Stream(KEPMathStream& stream, const KEPPolyBody& body, KEPIPolySupportStreamer* supports,
                             KEPPolyStreamRecord* record) = 0;
    /// A null writer stands for the library's own.
    virtual KEPStatus Stream(KEPMathStream& stream, const KEPPolyBody& body, KEPIPolySurfaceStreamer* surfaces,
                             KEPIPolyCurveStreamer* curves, KEPIPolyPointStreamer* points,
                             KEPPolyStreamRecord* record) = 0;
    virtual KEPStatus Stream(KEPMathStream& stream, const KEPPolyBody& body, KEPPolyStreamRecord* record)
    {
        return Stream(stream, body, nullptr, nullptr, nullptr, record);
    }
};

/// Reads what follows the format word, in the layout of one library.
class KEP_EXPORT KEPIPolyBodyUnstreamer {
public:
    virtual ~KEPIPolyBodyUnstreamer() = default;

    virtual void SetLayerFilter(unsigned int filter) = 0;
    virtual KEPStatus Unstream(KEPMathStream& stream, KEPPolyBody*& body, KEPIPolySupportUnstreamer* supports,
                               KEPPolyUnstreamRecord* record) = 0;
    /// A null reader stands for the library's own.
    virtual KEPStatus Unstream(KEPMathStream& stream, KEPPolyBody*& body, KEPIPolySurfaceUnstreamer* surfaces,
                               KEPIPolyCurveUnstreamer* curves, KEPIPolyPointUnstreamer* points,
                               KEPPolyUnstreamRecord* record) = 0;
    virtual KEPStatus Unstream(KEPMathStream& stream, KEPPolyBody*& body, KEPPolyUnstreamRecord* record)
    {
        return Unstream(stream, body, nullptr, nullptr, nullptr, record);
    }
};

/// Writes the format word, which names a library, and then the body with that library's writer.
class KEP_EXPORT KEPIPolyBodyAnyStreamer {
public:
    enum Mode : int { eWriterOfAttributes = 0, eDefaultWriter = 1 };

    virtual ~KEPIPolyBodyAnyStreamer() = default;

    virtual void SetCompression(KEPPolyStreamOptions::Compression compression) = 0;
    virtual void SetLayerFilter(unsigned int filter) = 0;
    virtual void SetMode(int mode) = 0;
    /// S_FALSE when the body was refused as invalid, and the stream only says that no body follows.
    virtual KEPStatus Stream(KEPMathStream& stream, const KEPPolyBody& body, KEPPolyStreamRecord* record) = 0;
};

/// Reads the format word, and then the body with the reader of the library that it names.
class KEP_EXPORT KEPIPolyBodyAnyUnstreamer {
public:
    virtual ~KEPIPolyBodyAnyUnstreamer() = default;

    virtual void SetLayerFilter(unsigned int filter) = 0;
    /// S_FALSE, with the body untouched, when the stream holds none.
    virtual KEPStatus Unstream(KEPMathStream& stream, KEPPolyBody*& body, KEPPolyUnstreamRecord* record) = 0;
};
