#pragma once

#include "gorvik/platform/interfaces/KEPIPolySurface.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceObserver.h"

/// Ties a face to its surface: keeps the surface and the vertex cell layer alive, and carries the edits of the surface
/// along the face's boundary over to the neighbouring faces, curves and points.
class KEP_EXPORT KEPPolyFaceSurface final : public KEPIPolyFaceSurface {
public:
    /// Splits the bar in every line of the edge that runs along it. E_FAIL when the lines no longer number alike.
    KEPStatus ReactToSplitBar(int start, int end, int newVertex) override;
    /// Merges the two vertices in every line of the edge that runs along their bar.
    KEPStatus PrepareToMergeVertices(int kept, int removed) override;
    KEPStatus ReactToSetVertexPosition(int vertex, const KEPMathPoint& position) override;

    KEPPolyFace* GetFace() const override { return &_face; }
    KEPIPolySurface& GetSurface() const { return *_surface; }
    KEPStatus GetSurfaceVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer*& layer) override;
    KEPIPolySurfaceVertexCellConstLayer* GetCurrentVertexCellLayer() const override { return _layer.Get(); }
    void SetSurfaceVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer* layer) override { _layer = KEPShare(layer); }

private:
    friend class KEPPolyFace;

    static KEPPolyFaceSurface* New(KEPPolyFace& face, KEPIPolySurface& surface)
    {
        return new KEPPolyFaceSurface(face, surface);
    }
    KEPPolyFaceSurface(KEPPolyFace& face, KEPIPolySurface& surface) : _face(face), _surface(KEPShare(&surface)) {}

    /// Lends the layer, made when it is missing.
    KEPIPolySurfaceVertexCellConstLayer* MakeVertexCellLayer();

    KEPPolyFace& _face;
    KEPRef<KEPIPolySurface> _surface;
    KEPRef<KEPIPolySurfaceVertexCellConstLayer> _layer;
};
