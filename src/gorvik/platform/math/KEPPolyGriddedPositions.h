#pragma once

#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/math/KEPPolyExactArithmetic.h"

/// Vertex positions as an exact arithmetic sees them. The arithmetic must outlive them.
class KEP_EXPORT KEPPolyGriddedPositionsConst {
public:
    explicit KEPPolyGriddedPositionsConst(const KEPPolyExactArithmetic& arithmetic) : _arithmetic(&arithmetic) {}
    virtual ~KEPPolyGriddedPositionsConst() = default;

    const KEPPolyExactArithmetic& GetExactArithmetic() const { return *_arithmetic; }
    virtual KEPStatus Get(int vertex, double& x, double& y, double& z) const = 0;

private:
    const KEPPolyExactArithmetic* _arithmetic;
};
