#include "gorvik/platform/base/KEPString.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int MaxDigits = 64;

template <class... Arguments>
void Append(std::string& text, Arguments... arguments)
{
    // Room for the 309 digits of the largest double and its decimals.
    char digits[320 + MaxDigits];
    text.append(digits, std::to_chars(std::begin(digits), std::end(digits), arguments...).ptr);
}

template <class Number>
bool Take(std::string_view& text, Number& value)
{
    const bool hasPlus = text.size() > 1 && text[0] == '+' && text[1] != '-';
    const auto [end, error] = std::from_chars(text.data() + (hasPlus ? 1 : 0), text.data() + text.size(), value);
    if (error != std::errc())
        return false;
    text.remove_prefix(end - text.data());
    return true;
}

} // namespace

void KEPAppendInteger(std::string& text, long long value)
{
    Append(text, value);
}

void KEPAppendGeneral(std::string& text, double value, int digits)
{
    Append(text, value, std::chars_format::general, std::clamp(digits, 0, MaxDigits));
}

void KEPAppendFixed(std::string& text, double value, int decimals)
{
    Append(text, value, std::chars_format::fixed, std::clamp(decimals, 0, MaxDigits));
}

void KEPAppendExact(std::string& text, double value)
{
    Append(text, value);
}

void KEPAppendExact(std::string& text, float value)
{
    Append(text, value);
}

void KEPAppendHexadecimal(std::string& text, unsigned long long value, int digits)
{
    const std::size_t start = text.size();
    Append(text, value, 16);
    const int written = static_cast<int>(text.size() - start);
    if (written < digits)
        text.insert(start, digits - written, '0');
}

bool KEPTakeNumber(std::string_view& text, int& value)
{
    return Take(text, value);
}

bool KEPTakeNumber(std::string_view& text, float& value)
{
    return Take(text, value);
}

bool KEPTakeNumber(std::string_view& text, double& value)
{
    return Take(text, value);
}
