#pragma once

#include "gorvik/operations/copy/KEPPolyBodyCopier.h"
#include "gorvik/operations/observers/KEPPolyBodyUnaryObserver.h"

#include <memory>

/// Gathers, from the events of a body copier, what became of each cell, mesh vertex, triangle and curve vertex.
/// Its maps are keyed by the source's cells, and each copy replaces those of the one before.
class KEP_EXPORT KEPPolyBodyCopierIndicesObserver : public KEPPolyBodyUnaryObserver {
public:
    KEPPolyBodyCopierIndicesObserver() = default;
    KEPPolyBodyCopierIndicesObserver(const KEPPolyBodyCopierIndicesObserver&) = delete;
    KEPPolyBodyCopierIndicesObserver& operator=(const KEPPolyBodyCopierIndicesObserver&) = delete;
    ~KEPPolyBodyCopierIndicesObserver() override { Clear(); }

    using KEPPolyBodyUnaryObserver::AddSurfaceVertex, KEPPolyBodyUnaryObserver::AppendCurveVertex;
    using KEPPolyBodyUnaryObserver::Begins;
    using KEPPolyBodyUnaryObserver::EndEdge, KEPPolyBodyUnaryObserver::EndFace, KEPPolyBodyUnaryObserver::EndVertex;

    bool RequestGeometryEvents() override { return true; }
    void Result(KEPPolyBody&, const KEPMathTransformation*) override { Finish(true); }
    void Ends(KEPStatus status) override { Finish(status == S_OK); }
    void BeginEdge() override { _current = std::make_unique<KEPMapOfIntToInt>(); }
    void BeginFace() override;
    void AddTriangle(int triangle, KEPPolyFace* origin, int originTriangle) override;
    void Begins(const KEPPolyBody& body, const KEPMathTransformation* position, int tag) override;
    void EndVertex(KEPPolyVertex* vertex, KEPPolyCell* origin) override;
    void AppendCurveVertex(int vertex, const KEPPolyCellPoint* point) override;
    void EndEdge(KEPPolyEdge* edge, KEPPolyCell* origin) override;
    void AddSurfaceVertex(int vertex, const KEPPolyCellPoint* point) override;
    void EndFace(KEPPolyFace* face, KEPPolyFace* origin) override;

    // The getters answer E_FAIL, and leave their argument alone, unless a copy has just succeeded.
    // Their first form lends the observer's own map; the second adds to the caller's.

    /// The values are the new cells, null for one that was not made.
    KEPStatus GetCellMap(const KEPMapOfPtrToPtr*& map) const { return Lend(_cells, map); }
    KEPStatus GetCellMap(KEPMapOfPtrToPtr& map) const;

    /// The values are `KEPMapOfIntToInt` from source to new indices. Those added to the caller's map are the caller's.
    KEPStatus GetFaceVertexIndicesMap(const KEPMapOfPtrToPtr*& map) const { return Lend(_faceVertices, map); }
    KEPStatus GetFaceVertexIndicesMap(KEPMapOfPtrToPtr& map) const { return CopyIndices(_faceVertices, map); }
    KEPStatus GetFaceTriangleIndicesMap(const KEPMapOfPtrToPtr*& map) const { return Lend(_faceTriangles, map); }
    KEPStatus GetFaceTriangleIndicesMap(KEPMapOfPtrToPtr& map) const { return CopyIndices(_faceTriangles, map); }
    KEPStatus GetEdgeVertexIndicesMap(const KEPMapOfPtrToPtr*& map) const { return Lend(_edgeVertices, map); }
    KEPStatus GetEdgeVertexIndicesMap(KEPMapOfPtrToPtr& map) const { return CopyIndices(_edgeVertices, map); }

    /// Deletes a map of index maps with those, and sets the pointer to null.
    static void DeleteMap(KEPMapOfPtrToPtr*& map);

private:
    enum State { eMade, eFailed, eCopying, eComplete };

    struct VertexRecord {
        const KEPPolyCell* cell = nullptr;
        int index = 0;
    };

    static void DeleteMapContent(KEPMapOfPtrToPtr& map);
    void Clear();
    void Finish(bool succeeded)
    {
        _state = succeeded && (_state == eCopying || _state == eComplete) ? eComplete : eFailed;
    }
    KEPStatus Lend(const KEPMapOfPtrToPtr& own, const KEPMapOfPtrToPtr*& map) const;
    KEPStatus CopyIndices(const KEPMapOfPtrToPtr& own, KEPMapOfPtrToPtr& map) const;

    /// The triangles of the face, or the vertices of the edge, that is being reported.
    std::unique_ptr<KEPMapOfIntToInt> _current;
    KEPHashMap<int, VertexRecord> _vertexRecords;
    State _state = eMade;
    KEPMapOfPtrToPtr _cells;
    KEPMapOfPtrToPtr _faceVertices;
    KEPMapOfPtrToPtr _faceTriangles;
    KEPMapOfPtrToPtr _edgeVertices;
};
