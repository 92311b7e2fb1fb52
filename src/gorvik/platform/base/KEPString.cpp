#include "gorvik/platform/base/KEPString.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

namespace {

constexpr int MaxDigits = 64;

/// Holds a mantissa times a power of ten exactly.
__extension__ using Wide = unsigned __int128;

template <class... Arguments>
void Append(std::string& text, Arguments... arguments)
{
    // Room for the 309 digits of the largest double and its decimals.
    char digits[320 + MaxDigits];
    text.append(digits, std::to_chars(std::begin(digits), std::end(digits), arguments...).ptr);
}

/// The powers of ten up to 10^MaxFastDecimals.
constexpr int MaxFastDecimals = 22;
constexpr auto PowersOfTen = [] {
    std::array<Wide, MaxFastDecimals + 1> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

/// "00" to "99", two characters each.
constexpr auto DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

/// Writes exactly that many decimal digits of the value, zeros first, so that they end at the end given.
void PutDigits(char* end, unsigned long long value, int count)
{
    for (; count >= 2; count -= 2, value /= 100) {
        end -= 2;
        std::memcpy(end, &DigitPairs[2 * (value % 100)], 2);
    }
    if (count > 0)
        *--end = static_cast<char>('0' + value % 10);
}

/// Appends the number as "%.*f" would, from its exact value and with halves to even, when the number is a whole one
/// below 2^64 or has a fraction of at most 127 bits, and there are at most 22 decimals; false when it is not.
/// It is the same text as std::to_chars gives, for far fewer instructions.
bool AppendFixedQuickly(std::string& text, double value, int decimals)
{
    constexpr int MantissaBits = 52;
    constexpr int ExponentBias = 1075;
    constexpr int ChunkDigits = 19;
    constexpr unsigned long long ChunkFives = 19'073'486'328'125ULL;
    if (decimals > MaxFastDecimals)
        return false;
    const auto bits = std::bit_cast<unsigned long long>(value);
    const int biased = static_cast<int>(bits >> MantissaBits & 0x7ff);
    if (biased == 0x7ff)
        return false;
    const unsigned long long fraction = bits & ((1ULL << MantissaBits) - 1);
    // The value is mantissa * 2^exponent exactly.
    const unsigned long long mantissa = biased == 0 ? fraction : fraction | 1ULL << MantissaBits;
    const int exponent = (biased == 0 ? 1 : biased) - ExponentBias;

    unsigned long long whole = 0;
    Wide decimalPart = 0;
    const Wide scale = PowersOfTen[decimals];
    if (exponent >= 0) {
        if (exponent > 63 - MantissaBits)
            return false;
        whole = mantissa << exponent;
    } else if (mantissa != 0) {
        const int shift = -exponent;
        if (shift > 127)
            return false;
        const Wide wide = mantissa;
        const Wide below = shift > MantissaBits ? wide : wide & ((Wide{1} << shift) - 1);
        whole = shift > MantissaBits ? 0 : static_cast<unsigned long long>(wide >> shift);
        // The decimals are below * 10^decimals / 2^shift, rounded; below < 2^53 and 10^22 < 2^74, so that it fits.
        const Wide scaled = below * scale;
        decimalPart = scaled >> shift;
        const Wide rest = scaled & ((Wide{1} << shift) - 1);
        const Wide half = Wide{1} << (shift - 1);
        if (rest > half || (rest == half && (decimals > 0 ? (decimalPart & 1) != 0 : (whole & 1) != 0)))
            ++decimalPart;
        if (decimals == 0 ? decimalPart != 0 : decimalPart == scale) {
            decimalPart = 0;
            ++whole;
        }
    }

    char digits[2 + 20 + MaxFastDecimals];
    char* end = digits;
    if (bits >> 63 != 0)
        *end++ = '-';
    end = std::to_chars(end, std::end(digits), whole).ptr;
    if (decimals > 0) {
        *end++ = '.';
        // 10^19 is 2^19 * 5^19: a shift first leaves a division of 64 bits, by a constant.
        const int high = decimals > ChunkDigits ? decimals - ChunkDigits : 0;
        const unsigned long long highDigits = static_cast<unsigned long long>(decimalPart >> ChunkDigits) / ChunkFives;
        const auto lowDigits =
            static_cast<unsigned long long>(decimalPart - Wide{highDigits} * PowersOfTen[ChunkDigits]);
        PutDigits(end + high, highDigits, high);
        PutDigits(end + decimals, lowDigits, decimals - high);
        end += decimals;
    }
    text.append(digits, end);
    return true;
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
    decimals = std::clamp(decimals, 0, MaxDigits);
    if (!AppendFixedQuickly(text, value, decimals))
        Append(text, value, std::chars_format::fixed, decimals);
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
