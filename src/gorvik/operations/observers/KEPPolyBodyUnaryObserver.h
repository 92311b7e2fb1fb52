#pragma once

#include "gorvik/operations/observers/KEPPolyBodyNaryObserver.h"

/// The observer of an operation on one body. Each n-ary event is folded into a form that takes the first entry of its
/// iterator, or null; those forms are the ones to override.
class KEP_EXPORT KEPPolyBodyUnaryObserver : public KEPPolyBodyNaryObserver {
public:
    void Begins(KEPPolyBodyOperandIterator& operands) override;
    void BeginVertex(KEPPolyCellPointIterator* points) override;
    void EndVertex(KEPPolyVertex* vertex, KEPPolyBodyOperandCellIterator* origins) override;
    void AppendCurveVertex(int vertex, KEPPolyCellPointIterator* points) override;
    void EndEdge(KEPPolyEdge* edge, KEPPolyBodyOperandCellIterator* origins) override;
    void AddSurfaceVertex(int vertex, KEPPolyCellPointIterator* points) override;
    void EndFace(KEPPolyFace* face, KEPPolyBodyOperandCellIterator* origins) override;
    void UneditedSurface(KEPPolyFace& face, const KEPPolyFace& origin, const KEPPolyBody& body, int tag,
                         int orientation, const KEPMapOfIntToInt* vertexMap) override;
    void UneditedCurves(KEPPolyEdge& edge, const KEPPolyEdge& origin, const KEPPolyBody& body, int tag,
                        int orientation) override;
    void UneditedPoints(KEPPolyVertex& vertex, const KEPPolyVertex& origin, const KEPPolyBody& body, int tag) override;
    KEPPolyBodyUnaryObserver* CastAsUnaryObserver() override { return this; }

    virtual void Begins(const KEPPolyBody& body, const KEPMathTransformation* position) { Begins(body, position, 0); }
    virtual void Begins(const KEPPolyBody& /*body*/, const KEPMathTransformation* /*position*/, int /*tag*/) {}
    virtual void BeginVertex(const KEPPolyCellPoint* /*point*/) {}
    virtual void EndVertex(KEPPolyVertex* vertex, KEPPolyCell* origin);
    virtual void AppendCurveVertex(int /*vertex*/, const KEPPolyCellPoint* /*point*/) {}
    virtual void EndEdge(KEPPolyEdge* edge, KEPPolyCell* origin);
    virtual void AddSurfaceVertex(int /*vertex*/, const KEPPolyCellPoint* /*point*/) {}
    virtual void EndFace(KEPPolyFace* face, KEPPolyFace* origin);

protected:
    virtual void UneditedSurface(KEPPolyFace& /*face*/, KEPPolyFace& /*origin*/, const KEPMapOfIntToInt* /*vertexMap*/,
                                 int /*orientation*/)
    {}
    virtual void UneditedCurves(KEPPolyEdge& /*edge*/, KEPPolyEdge& /*origin*/, int /*orientation*/) {}
    virtual void UneditedPoints(KEPPolyVertex& /*vertex*/, KEPPolyVertex& /*origin*/) {}
    /// Where the End events that are not overridden arrive, whatever the kind of cell.
    virtual void MapPolyCells(KEPPolyCell* /*cell*/, KEPPolyCell* /*origin*/) {}
};
