#pragma once

namespace Poly {

/// Where a certified surface or body comes from. Its low four bits hold the verdict of the geometric check; callers
/// may use any other value.
enum OriginLabel : int { eNoOriginLabel = 0, eGeoValidOrigin = 1 };

inline constexpr int OriginVerdictMask = 0xF;
/// The labels from this one on stand for a whole word.
inline constexpr int FirstWholeOriginLabel = 240;

} // namespace Poly

/// Merges a label into a certificate's word: 0 and the whole labels replace the word, any other label its verdict.
constexpr void KEPPolySetOriginLabel(int& word, Poly::OriginLabel label)
{
    const bool replacesWord = label == Poly::eNoOriginLabel || label >= Poly::FirstWholeOriginLabel;
    word = replacesWord ? label : (word & ~Poly::OriginVerdictMask) | label;
}
