#pragma once

#include <cstdint>

/// A 128-bit identifier of a class or an interface.
struct _GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];

    bool operator==(const _GUID&) const = default;
};
