#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"

/// Assembles a new body, without attributes, from geometry that the caller has, and puts vertices on faces as their
/// edges need them. What cannot be made is null, with E_FAIL; so is everything once the body is detached.
class KEP_EXPORT KEPPolyBodyBuilder {
public:
    KEPPolyBodyBuilder() = default;
    KEPPolyBodyBuilder(const KEPPolyBodyBuilder&) = delete;
    KEPPolyBodyBuilder& operator=(const KEPPolyBodyBuilder&) = delete;

    /// Hands over the body with the builder's reference.
    [[nodiscard]] KEPPolyBody* DetachBody() { return _body.Detach(); }

    KEPStatus MakeVertex(const KEPMathPoint& position, KEPPolyVertex*& vertex);
    KEPStatus MakeVertex(KEPIPolyCurve& curve, int curveVertex, KEPPolyVertex*& vertex);
    KEPStatus MakeEdge(KEPPolyVertex& start, KEPPolyVertex& end, KEPIPolyCurve& curve, KEPPolyEdge*& edge);
    KEPStatus MakeFace(KEPIPolySurface& surface, KEPPolyFace*& face);

    /// The mesh must be the face's surface.
    KEPStatus MakeFaceVertex(KEPPolyFace& face, KEPIPolyMesh& mesh, int meshVertex, KEPPolyVertex*& vertex);
    KEPStatus FaceAddVertex(KEPPolyFace& face, int meshVertex, KEPPolyVertex& vertex);
    /// Both first put the two vertices on the face, at the start and at the end of the line. They stay there even when
    /// the edge is then refused.
    KEPStatus MakeFaceEdge(KEPPolyFace& face, KEPPolyVertex& start, KEPPolyVertex& end, KEPIPolySurfaceVertexLine& line,
                           KEPPolyEdge*& edge);
    KEPStatus FaceAddEdge(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line);

private:
    KEPRef<KEPPolyBody> _body = KEPAdopt(KEPPolyBody::New());
};

namespace Poly {

/// Each makes a vertex on a new point: a free one, a vertex of a curve, a vertex of the face's surface. Else null.
KEP_EXPORT KEPPolyVertex* MakeVertex(KEPPolyBody& body, const KEPMathPoint& position);
KEP_EXPORT KEPPolyVertex* MakeVertex(KEPPolyBody& body, KEPIPolyCurve& curve, int curveVertex);
KEP_EXPORT KEPPolyVertex* MakeFaceVertex(KEPPolyBody& body, KEPPolyFace& face, int surfaceVertex);

/// Puts a vertex on a face, at a vertex of its triangle mesh. S_OK when it is already there; E_FAIL when another cell
/// is, or when the face is on no triangle mesh.
KEP_EXPORT KEPStatus CustomFaceAddVertex(KEPPolyBody& body, KEPPolyFace& face, int meshVertex, KEPPolyVertex& vertex);

} // namespace Poly
