#pragma once

#include "gorvik/platform/base/KEPExport.h"

class KEPBVHBodyAttribute;
class KEPBVHTessAttribute;
class KEPBVHVisuAttribute;
class KEPGeomBVHAttribute;
class KEPPolyBVHAttribute;

/// Says what a node of a hierarchy stands for. Its node owns it.
class KEP_EXPORT KEPBVHAttribute {
public:
    enum FlagType : unsigned int {
        eBuiltWithCanonics = 8,
        /// The node stands for several cells, and so for no single one.
        eSeveralLeaves = 64,
    };

    virtual ~KEPBVHAttribute() = default;

    virtual const KEPGeomBVHAttribute* CastAsGeomAttribute() const { return nullptr; }
    virtual KEPGeomBVHAttribute* CastAsGeomAttribute() { return nullptr; }
    virtual const KEPPolyBVHAttribute* CastAsPolyAttribute() const { return nullptr; }
    virtual KEPPolyBVHAttribute* CastAsPolyAttribute() { return nullptr; }
    virtual const KEPBVHVisuAttribute* CastAsVisuAttribute() const { return nullptr; }
    virtual KEPBVHVisuAttribute* CastAsVisuAttribute() { return nullptr; }
    virtual const KEPBVHTessAttribute* CastAsTessAttribute() const { return nullptr; }
    virtual KEPBVHTessAttribute* CastAsTessAttribute() { return nullptr; }
    virtual const KEPBVHBodyAttribute* CastAsBodyAttribute() const { return nullptr; }
    virtual KEPBVHBodyAttribute* CastAsBodyAttribute() { return nullptr; }
    /// Drops what can be computed again.
    virtual void FlushComputedData() {}

    void EnableFlag(FlagType flag) { _flags |= flag; }
    bool TestFlag(FlagType flag) const { return (_flags & flag) != 0; }

private:
    unsigned int _flags = 0;
};

/// The attribute of a node that stands for geometry.
class KEP_EXPORT KEPGeomBVHAttribute : public KEPBVHAttribute {
public:
    const KEPGeomBVHAttribute* CastAsGeomAttribute() const override { return this; }
    KEPGeomBVHAttribute* CastAsGeomAttribute() override { return this; }
};
