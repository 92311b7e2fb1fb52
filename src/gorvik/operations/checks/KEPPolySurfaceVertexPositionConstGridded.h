#pragma once

#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/math/KEPPolyGriddedPositions.h"

/// The positions of a surface as gridded positions. It holds a reference on the layer, and so does each copy.
class KEP_EXPORT KEPPolySurfaceVertexPositionConstGridded final : public KEPPolyGriddedPositionsConst {
public:
    KEPPolySurfaceVertexPositionConstGridded(const KEPPolyExactArithmetic& arithmetic,
                                             KEPIPolySurfaceVertexPositionConstLayer& layer)
        : KEPPolyGriddedPositionsConst(arithmetic), _layer(KEPShare(&layer))
    {}
    KEPPolySurfaceVertexPositionConstGridded(const KEPPolyExactArithmetic& arithmetic, const KEPIPolySurface& surface)
        : KEPPolyGriddedPositionsConst(arithmetic), _layer(KEPPolyPositionsOf(surface))
    {}

    /// E_FAIL for a surface without positions.
    KEPStatus Get(int vertex, double& x, double& y, double& z) const override
    {
        return _layer ? _layer->Get(vertex, x, y, z) : E_FAIL;
    }

private:
    KEPRef<KEPIPolySurfaceVertexPositionConstLayer> _layer;
};
