/*
 * Opens a trace event through the creator that a host installs, if both masks let it through.
 */
#include "gorvik/platform/base/KEPDremik.h"

KEPDremik::Creator KEPDremik::s_Create = nullptr;
unsigned int KEPDremik::s_TypeMask = 0;
unsigned int KEPDremik::s_ClassMask = 0;

std::unique_ptr<KEPDremik> KEPDremik::Open(const char* label, const char* file, int line)
{
    constexpr unsigned int PolyhedralEvents = 11;
    // One shared bit is enough: 2 & 11 passes, 4 & 11 does not.
    if (!s_Create || !(s_TypeMask & PolyhedralEvents) || !(s_ClassMask & PolyhedralEvents))
        return nullptr;
    return std::unique_ptr<KEPDremik>(s_Create(label, file, line));
}
