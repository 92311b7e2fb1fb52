#pragma once

#include "gorvik/geometry/points/KEPPolyNativePoint.h"
#include "gorvik/geometry/supports/KEPPolySupportHolder.h"

/// A vertex of a surface, which it keeps alive. Any second registration of an observer is refused with E_INVALIDARG.
class KEP_EXPORT KEPPolySurfaceVertex
    : public KEPPolySupportHolder<
          KEPPolyNativePoint<KEPPolySurfaceVertex, KEPIPolySurfaceVertex,
                             KEPPolySoleObserverRule{.refusal = E_INVALIDARG, .acceptsRepeat = false}>> {
public:
    /// The vertex is not checked.
    static KEPPolySurfaceVertex* New(KEPIPolySurface& surface, int vertex);

    using KEPIPolyPoint::IsLyingOn;
    bool IsLyingOn(const KEPIPolySurface& surface) const override { return _surface == &surface; }

    KEPStatus GetPosition(KEPMathPoint& position) const override;
    /// Moves the surface's vertex, then tells the point's observer, whose answer is not used.
    KEPStatus SetPosition(const KEPMathPoint& position) override;

    const KEPIPolySurface* GetSurface() const override { return _surface.Get(); }
    KEPIPolySurface* GetSurface() override { return _surface.Get(); }
    int GetSurfaceVertexIndex() const override { return _vertex; }
    int Get() const { return _vertex; }

protected:
    KEPPolySurfaceVertex(KEPIPolySurface& surface, int vertex);
    ~KEPPolySurfaceVertex() override;

private:
    KEPRef<KEPIPolySurface> _surface;
    int _vertex;
};

/// A vertex of a triangle mesh.
class KEP_EXPORT KEPPolyMeshVertex final : public KEPPolySurfaceVertex {
public:
    KEPPolyMeshVertex(KEPIPolyMesh& mesh, int vertex);
};
