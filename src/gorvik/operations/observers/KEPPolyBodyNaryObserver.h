#pragma once

#include "gorvik/operations/observers/KEPPolyBodyOperandIterators.h"
#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/base/KEPStatus.h"

class KEPPolyBodyBinaryObserver;
class KEPPolyBodyUnaryObserver;
class KEPPolyEdge;
class KEPPolyVertex;

/// Hears how each cell of an operation's result comes from the cells of its operands. Every event is ignored here.
///
/// Begins comes first and Ends last, after a failure too. Between them the new cells are reported one at a time: the
/// cell's Begin event, its geometry events, its End event (with a null cell when it could not be made) and, when it
/// took an operand's geometry over unchanged, its Unedited event. Result follows the cells when there is a body.
/// Operands are named by tags that the operation chooses. Iterators given by pointer may be null.
class KEP_EXPORT KEPPolyBodyNaryObserver {
public:
    /// The index of a tag that names no operand.
    static constexpr unsigned int NoOperand = 0xFFFFFFFF;

    virtual ~KEPPolyBodyNaryObserver() = default;

    /// Whether BeginVertex, AppendCurveVertex, AddSurfaceVertex and AddTriangle are wanted.
    virtual bool RequestGeometryEvents() { return false; }
    virtual unsigned int GetIndexOfOperandFromTag(int /*tag*/) const { return NoOperand; }

    virtual void Begins(KEPPolyBodyOperandIterator& /*operands*/) {}
    virtual void Result(KEPPolyBody& /*result*/, const KEPMathTransformation* /*position*/) {}
    virtual void Ends(KEPStatus /*status*/) {}

    virtual void BeginVertex(KEPPolyCellPointIterator* /*points*/) {}
    virtual void EndVertex(KEPPolyVertex* /*vertex*/, KEPPolyBodyOperandCellIterator* /*origins*/) {}

    virtual void BeginEdge() {}
    virtual void AppendCurveVertex(int /*vertex*/, KEPPolyCellPointIterator* /*points*/) {}
    virtual void EndEdge(KEPPolyEdge* /*edge*/, KEPPolyBodyOperandCellIterator* /*origins*/) {}

    virtual void BeginFace() {}
    virtual void AddSurfaceVertex(int /*vertex*/, KEPPolyCellPointIterator* /*points*/) {}
    virtual void AddTriangle(int /*triangle*/, KEPPolyFace* /*origin*/, int /*originTriangle*/) {}
    virtual void EndFace(KEPPolyFace* /*face*/, KEPPolyBodyOperandCellIterator* /*origins*/) {}

    /// The orientation is 1 when kept, -1 when reversed and 0 when not given. The map, which may be null, goes from the
    /// origin's mesh vertices to the new ones.
    virtual void UneditedSurface(KEPPolyFace& /*face*/, const KEPPolyFace& /*origin*/, const KEPPolyBody& /*body*/,
                                 int /*tag*/, int /*orientation*/, const KEPMapOfIntToInt* /*vertexMap*/)
    {}
    virtual void UneditedCurves(KEPPolyEdge& /*edge*/, const KEPPolyEdge& /*origin*/, const KEPPolyBody& /*body*/,
                                int /*tag*/, int /*orientation*/)
    {}
    virtual void UneditedPoints(KEPPolyVertex& /*vertex*/, const KEPPolyVertex& /*origin*/, const KEPPolyBody& /*body*/,
                                int /*tag*/)
    {}

    virtual KEPPolyBodyUnaryObserver* CastAsUnaryObserver() { return nullptr; }
    virtual KEPPolyBodyBinaryObserver* CastAsBinaryObserver() { return nullptr; }

    void End(KEPPolyVertex* vertex, KEPPolyBodyOperandCellIterator* origins) { EndVertex(vertex, origins); }
    void End(KEPPolyEdge* edge, KEPPolyBodyOperandCellIterator* origins) { EndEdge(edge, origins); }
    void End(KEPPolyFace* face, KEPPolyBodyOperandCellIterator* origins) { EndFace(face, origins); }
};
