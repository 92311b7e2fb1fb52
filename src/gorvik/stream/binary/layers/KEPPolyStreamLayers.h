#pragma once

#include "gorvik/platform/interfaces/KEPIPolyLayer.h"

#include <cstdint>
#include <span>
#include <vector>

/// A streamed layer of a class that the reader does not know. It keeps the bytes, which are written back unchanged.
class KEP_EXPORT KEPPolyBlackBoxLayer final : public KEPIPolyLayer {
public:
    /// The bytes start as zeros.
    KEPPolyBlackBoxLayer(const _GUID& storedClassID, std::uint64_t size) : _storedClassID(storedClassID), _bytes(size)
    {}

    static const _GUID& GetBlackBoxClassID();
    const _GUID& GetClassID() const override { return GetBlackBoxClassID(); }

    /// The class of the layer that the bytes stand for.
    const _GUID& GetStoredClassID() const { return _storedClassID; }
    std::span<unsigned char> GetBytes() { return _bytes; }
    std::span<const unsigned char> GetBytes() const { return _bytes; }

private:
    _GUID _storedClassID;
    std::vector<unsigned char> _bytes;
};

/// A layer of one number that is written but not known to the reader, which makes a black box of it.
class KEP_EXPORT KEPPolyDummyLayer final : public KEPIPolyLayer {
public:
    explicit KEPPolyDummyLayer(int value = 0) : _value(value) {}

    static const _GUID& GetDummyClassID();
    const _GUID& GetClassID() const override { return GetDummyClassID(); }

    int GetValue() const { return _value; }

private:
    int _value;
};
