#pragma once

#include "gorvik/platform/base/KEPExport.h"

#include <cstdint>

/// The cached answers of a body's expensive checks, in one word. Streams store the word: its layout never changes.
class KEP_EXPORT KEPPolyBodyFlags {
public:
    enum Flag : int { eError = -2, eUnknown = -1, eFalse = 0, eTrue = 1 };
    enum Dimension : unsigned int { ePoint = 0, eWire = 1, eSkin = 2, eSolid = 3 };

    std::uint32_t GetFlags() const { return _word; }
    void SetFlags(std::uint32_t word) { _word = word; }

    // A value that is not a Flag is stored as unknown.
    Flag GetValidityFlag() const { return GetFlag(Validity); }
    void SetValidityFlag(Flag flag) { SetFlag(Validity, flag); }
    Flag GetGeoValidityFlag() const { return GetFlag(GeoValidity); }
    void SetGeoValidityFlag(Flag flag) { SetFlag(GeoValidity, flag); }
    Flag GetSelfIntersectionsFlag() const { return GetFlag(SelfIntersections); }
    void SetSelfIntersectionsFlag(Flag flag) { SetFlag(SelfIntersections, flag); }

    // A body that is topologically watertight is so geometrically, so setting one answer may change the other.
    // An error is not stored.
    Flag GetTopologyWatertightness() const;
    void SetTopologyWatertightness(Flag flag);
    Flag GetGeometryWatertightness() const;
    void SetGeometryWatertightness(Flag flag);

    /// Whether the body holds a domain of that Dimension: unknown until some dimension is present.
    Flag GetDomainDimension(unsigned int dimension) const;
    void SetDomainDimension(unsigned int dimension, Flag flag);
    void UnsetDomainDimensions() { Set(Dimensions, 0); }

    /// Seven bits of the version are kept.
    int GetCheckerVersion() const { return static_cast<int>(Get(CheckerVersion)); }
    void SetCheckerVersion(int version) { Set(CheckerVersion, static_cast<std::uint32_t>(version)); }

    bool GetReservedBitA() const { return Get(ReservedA) != 0; }
    void SetReservedBitA(bool set) { Set(ReservedA, set); }
    bool GetReservedBitB() const { return Get(ReservedB) != 0; }
    void SetReservedBitB(bool set) { Set(ReservedB, set); }

private:
    struct Field {
        unsigned int firstBit;
        unsigned int nbBits;

        constexpr std::uint32_t Mask() const { return ((1U << nbBits) - 1) << firstBit; }
    };

    static constexpr Field Validity{0, 2};
    static constexpr Field Watertightness{2, 3};
    static constexpr Field GeoValidity{5, 2};
    static constexpr Field Dimensions{8, 4};
    static constexpr Field SelfIntersections{12, 2};
    static constexpr Field ReservedA{16, 1};
    static constexpr Field ReservedB{17, 1};
    static constexpr Field CheckerVersion{18, 7};

    std::uint32_t Get(Field field) const { return (_word & field.Mask()) >> field.firstBit; }
    void Set(Field field, std::uint32_t value)
    {
        _word = (_word & ~field.Mask()) | ((value << field.firstBit) & field.Mask());
    }
    Flag GetFlag(Field field) const;
    void SetFlag(Field field, Flag flag);
    void SetWatertightness(Flag topology, Flag geometry);

    std::uint32_t _word = 0;
};
