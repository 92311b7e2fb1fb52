#pragma once

#include "gorvik/platform/base/KEPExport.h"

#include <memory>

/// An event of the host's debug stack trace, open for as long as it lives. Nothing is traced until a host sets the
/// hook and the masks.
class KEP_EXPORT KEPDremik {
public:
    using Creator = KEPDremik* (*)(const char* label, const char* file, int line);

    virtual ~KEPDremik() = default;

    /// The event of one of this library's operations, null when they are not traced.
    static std::unique_ptr<KEPDremik> Open(const char* label, const char* file, int line);

    static Creator s_Create;
    static unsigned int s_TypeMask;
    static unsigned int s_ClassMask;
};

/// Traces the rest of the scope under the label.
#define KEP_TRACE_SCOPE(label) const auto kepTraceEvent = KEPDremik::Open(label, __FILE_NAME__, __LINE__)
