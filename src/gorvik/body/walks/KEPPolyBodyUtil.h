#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/interfaces/KEPIPolyIterators.h"
#include "gorvik/platform/math/KEPMathBox.h"

/// Walks the surfaces of a body's faces, in the order of the faces, from its construction or Begin. It holds no
/// reference on the body, which must outlive it.
class KEP_EXPORT KEPPolyBodySurfaceIterator final : public KEPIPolySurfaceIterator {
public:
    explicit KEPPolyBodySurfaceIterator(KEPPolyBody& body) : _body(body) {}

    void Begin() override;
    bool End() const override;
    void operator++() override;
    /// Null at the end.
    KEPIPolySurface* operator*() const override;

private:
    KEPPolyBody& _body;
    int _position = 1;
};

/// Questions about a whole body, and about the geometry of its cells, which is lent and null when there is none.
class KEP_EXPORT KEPPolyBodyUtil {
public:
    /// The geometry of the cell's first dart.
    static KEPIPolyCurve* GetACurve(const KEPPolyEdge& edge);
    static KEPIPolyPoint* GetAPoint(const KEPPolyVertex& vertex);
    /// The geometry that the cell has on the first of its faces that lies on the surface.
    static KEPIPolyCurve* GetCurve(const KEPIPolySurface& surface, const KEPPolyEdge& edge);
    static KEPIPolyPoint* GetPoint(const KEPIPolySurface& surface, const KEPPolyVertex& vertex);
    /// The first point that is not a surface vertex.
    static KEPIPolyPoint* GetPoint(const KEPPolyVertex& vertex);

    /// Sums over the faces that lie on triangle meshes.
    static KEPStatus GetPolyBodyNbVerticesAndTriangles(const KEPPolyBody& body, int& nbVertices, int& nbTriangles);
    /// The same over the coarse surfaces that those meshes were refined from.
    static KEPStatus GetPolyBodyNbVerticesAndTrianglesInBaseMesh(const KEPPolyBody& body, int& nbVertices,
                                                                 int& nbTriangles);

    /// Walks the surfaces of the faces. The caller deletes it, and it holds no reference on the body.
    static KEPIPolySurfaceIterator* GetSurfaceIterator(KEPPolyBody& body);

    /// Enlarges the box to hold the surfaces of the faces or, in a body without faces, the curves of the edges.
    static void ComputePolyBodyBoundingBox(const KEPPolyBody& body, KEPMathBox& box,
                                           const KEPMathTransformation* placement = nullptr);
    /// Enlarges the box to hold the faces in every frame.
    static void ComputePolyBodyMultiLayerBoundingBox(const KEPPolyBody& body, const KEPIPolyBodyFrameLayers& frames,
                                                     KEPMathBox& box, const KEPMathTransformation* placement = nullptr);

    /// Poly::IsBarOnAnEdge, without the line.
    static KEPPolyEdge* IsBarOnAnEdge(const KEPIPolySurface& surface, const KEPIPolySurfaceVertexCellConstLayer& cells,
                                      int a, int b, int& indexA, int& indexB);
};
