#pragma once

#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"

/// Shows a 1D or 2D float texture-coordinate layer, which it holds, through the full texture interface.
/// The coordinates that the data lacks read as 0 and are not stored; it has no tangent frame (S_FALSE).
class KEP_EXPORT KEPPolySurfaceDataTextureCoordLayer final : public KEPIPolySurfaceVertexTextureCoordLayer {
public:
    /// Null for data of any other class.
    static KEPPolySurfaceDataTextureCoordLayer* New(KEPIPolySurfaceVertexDataLayer& data);

    unsigned int GetDimension() const override { return _data->GetDimension(); }
    const KEPUnicodeString& GetIdentifier() const override { return _data->GetIdentifier(); }

    KEPStatus GetCoords(int vertex, double& u, double& v, double& w) const override;
    KEPStatus GetCoords(int vertex, double& u, double& v) const override;
    KEPStatus GetTangent(int, double&, double&, double&) const override { return S_FALSE; }
    KEPStatus GetBinormal(int, double&, double&, double&) const override { return S_FALSE; }
    KEPStatus GetScale(double&) const override { return S_FALSE; }
    bool HasCoords() const override { return true; }
    bool HasTangents() const override { return false; }
    bool HasBinormals() const override { return false; }

    KEPStatus SetCoords(int vertex, double u, double v, double) override { return SetCoords(vertex, u, v); }
    KEPStatus SetCoords(int vertex, double u, double v) override;
    KEPStatus SetTangent(int, double, double, double) override { return S_FALSE; }
    KEPStatus SetBinormal(int, double, double, double) override { return S_FALSE; }
    KEPStatus SetScale(double) override { return S_FALSE; }
    KEPStatus Empty() override { return S_FALSE; }

private:
    explicit KEPPolySurfaceDataTextureCoordLayer(KEPIPolySurfaceVertexDataLayer& data) : _data(KEPShare(&data)) {}

    KEPRef<KEPIPolySurfaceVertexDataLayer> _data;
};
