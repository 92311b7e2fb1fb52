#pragma once

#include "gorvik/operations/observers/KEPPolyBodyNaryObserver.h"

/// The observer of an operation on two bodies. Each n-ary event is folded into a form that takes one argument for each
/// operand, null when that one has no part in it; those forms are the ones to override.
class KEP_EXPORT KEPPolyBodyBinaryObserver : public KEPPolyBodyNaryObserver {
public:
    /// The tags are those of the last Begins, and 0 and 1 before it.
    unsigned int GetIndexOfOperandFromTag(int tag) const override;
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
    KEPPolyBodyBinaryObserver* CastAsBinaryObserver() override { return this; }

    virtual void Begins(const KEPPolyBody& body0, const KEPMathTransformation* position0, const KEPPolyBody& body1,
                        const KEPMathTransformation* position1);
    virtual void Begins(const KEPPolyBody& /*body0*/, const KEPMathTransformation* /*position0*/, int /*tag0*/,
                        const KEPPolyBody& /*body1*/, const KEPMathTransformation* /*position1*/, int /*tag1*/)
    {}
    virtual void BeginVertex(const KEPPolyCellPoint* /*point0*/, const KEPPolyCellPoint* /*point1*/) {}
    virtual void EndVertex(KEPPolyVertex* vertex, KEPPolyCell* origin0, KEPPolyCell* origin1);
    virtual void AppendCurveVertex(int /*vertex*/, const KEPPolyCellPoint* /*point0*/,
                                   const KEPPolyCellPoint* /*point1*/)
    {}
    virtual void EndEdge(KEPPolyEdge* edge, KEPPolyCell* origin0, KEPPolyCell* origin1);
    virtual void AddSurfaceVertex(int /*vertex*/, const KEPPolyCellPoint* /*point0*/,
                                  const KEPPolyCellPoint* /*point1*/)
    {}
    virtual void EndFace(KEPPolyFace* face, KEPPolyFace* origin0, KEPPolyFace* origin1);

protected:
    virtual void UneditedSurface(KEPPolyFace& /*face*/, KEPPolyFace& /*origin*/, const KEPMapOfIntToInt* /*vertexMap*/,
                                 unsigned int /*tag*/, int /*orientation*/)
    {}
    virtual void UneditedCurves(KEPPolyEdge& /*edge*/, KEPPolyEdge& /*origin*/, unsigned int /*tag*/,
                                int /*orientation*/)
    {}
    virtual void UneditedPoints(KEPPolyVertex& /*vertex*/, KEPPolyVertex& /*origin*/, unsigned int /*tag*/) {}
    /// Where the End events that are not overridden arrive, whatever the kind of cell.
    virtual void MapPolyCells(KEPPolyCell* /*cell*/, KEPPolyCell* /*origin0*/, KEPPolyCell* /*origin1*/) {}

    /// Both give the last entry of each operand, or null.
    void GetTwoCellPoints(KEPPolyCellPointIterator& points, const KEPPolyCellPoint* pair[2]) const;
    void GetTwoOperandCells(KEPPolyBodyOperandCellIterator& cells, KEPPolyCell* pair[2]) const;

private:
    std::array<const KEPPolyCellPoint*, 2> Fold(KEPPolyCellPointIterator* points) const;
    std::array<KEPPolyCell*, 2> Fold(KEPPolyBodyOperandCellIterator* cells) const;

    std::array<int, 2> _tags = {0, 1};
};
