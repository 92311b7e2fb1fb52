#pragma once

#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/base/KEPString.h"

class KEPPolyBody;

class KEP_EXPORT KEPPolyBodyFromOBJReader {
public:
    /// Makes a native body, for the caller, with a face for each group that has triangles, the last group first. It has
    /// no edge and no vertex. The body is null when the file cannot be read, and with S_OK when it has no triangle.
    /// When a group fails, the faces made before it stay with the caller, but memory that runs out (E_OUTOFMEMORY)
    /// leaves no body.
    static KEPStatus Read(const KEPUnicodeString& path, KEPPolyBody*& body);
};
