#pragma once

#include <cstdint>

/// What the attributes section holds for a sag, and for an id, that the attributes do not have.
inline constexpr double KEPPolyNoSag = -1;
inline constexpr std::uint32_t KEPPolyNoID = 0xFFFFFFFF;
