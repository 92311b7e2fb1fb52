#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPList.h"

#include <string>
#include <string_view>

/// Names and paths, in UTF-8.
using KEPUnicodeString = std::string;
using KEPString = std::string;
using KEPListValKEPUnicodeString = KEPList<KEPUnicodeString>;

// Numbers as text. None of this depends on the locale.

/// Appends the integer in decimal.
KEP_EXPORT void KEPAppendInteger(std::string& text, long long value);
/// Appends the number as "%.*g" would.
KEP_EXPORT void KEPAppendGeneral(std::string& text, double value, int digits = 6);
/// Appends the number as "%.*f" would, with at most 64 decimals.
KEP_EXPORT void KEPAppendFixed(std::string& text, double value, int decimals = 6);
/// Appends the shortest text that reads back as the same number.
KEP_EXPORT void KEPAppendExact(std::string& text, double value);
KEP_EXPORT void KEPAppendExact(std::string& text, float value);
/// Appends lower-case hexadecimal digits, at least that many.
KEP_EXPORT void KEPAppendHexadecimal(std::string& text, unsigned long long value, int digits = 1);

/// Reads a number, which may have a "+", off the front of the text. False, with nothing changed, when the text does
/// not start with a number that the type can hold.
KEP_EXPORT bool KEPTakeNumber(std::string_view& text, int& value);
KEP_EXPORT bool KEPTakeNumber(std::string_view& text, float& value);
KEP_EXPORT bool KEPTakeNumber(std::string_view& text, double& value);
