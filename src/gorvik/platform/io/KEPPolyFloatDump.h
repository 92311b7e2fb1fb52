#pragma once

#include "gorvik/platform/base/KEPString.h"

/// The text, with blanks in front when it is shorter than the width.
inline std::string KEPRightAligned(std::string text, std::size_t width)
{
    return text.size() < width ? text.insert(0, width - text.size(), ' ') : text;
}

inline std::string KEPRightAligned(int value, std::size_t width)
{
    return KEPRightAligned(std::to_string(value), width);
}

/// The number in at least that many columns, with all the digits it needs to read back the same in any locale.
inline std::string KEPPolyFloatDump(double value, std::size_t width)
{
    std::string digits;
    KEPAppendExact(digits, value);
    return KEPRightAligned(std::move(digits), width);
}
