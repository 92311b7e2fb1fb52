#pragma once

#include "gorvik/geometry/points/KEPPolyNativePoint.h"

/// A place on a mesh, which it keeps alive. Its position is computed when it is placed and does not follow the mesh.
class KEP_EXPORT KEPPolyMeshPoint final : public KEPPolyNativePoint<KEPPolyMeshPoint, KEPIPolyMeshPoint> {
public:
    /// A point that is not placed yet, and stands at the origin.
    static KEPPolyMeshPoint* New(const KEPIPolyMesh& mesh);
    static KEPPolyMeshPoint* Cast(KEPIPolyPoint* point) { return dynamic_cast<KEPPolyMeshPoint*>(point); }
    static const KEPPolyMeshPoint* Cast(const KEPIPolyPoint* point)
    {
        return dynamic_cast<const KEPPolyMeshPoint*>(point);
    }

    using KEPIPolyPoint::IsLyingOn;
    bool IsLyingOn(const KEPIPolySurface& surface) const override;
    KEPStatus GetPosition(KEPMathPoint& position) const override;
    const KEPIPolyMesh* GetMesh() const override { return _mesh.Get(); }
    KEPStatus GetMeshPoint(KEPPolyMeshPointDef& definition) const override;

    /// Always S_OK: the position stays as it was when the mesh cannot give a new one. The observer is not told.
    KEPStatus SetMeshPoint(const KEPPolyMeshPointDef& definition);

private:
    explicit KEPPolyMeshPoint(const KEPIPolyMesh& mesh);
    ~KEPPolyMeshPoint() override;

    KEPRef<const KEPIPolyMesh> _mesh;
    KEPPolyMeshPointDef _definition;
    KEPMathPoint _position;
};
