#pragma once

#include "gorvik/platform/io/KEPZOLOutput.h"

/// An object that can describe itself as text.
class KEP_EXPORT KEPPolyDumpable {
public:
    virtual const char* GetShortName() const { return ""; }
    /// Writes the short name and answers 0.
    virtual int Dump(KEPZOLOutput& output) const
    {
        output << GetShortName();
        return 0;
    }
    virtual ~KEPPolyDumpable() = default;
};

inline KEPZOLOutput& operator<<(KEPZOLOutput& output, const KEPPolyDumpable& object)
{
    object.Dump(output);
    return output;
}
