#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/operations/copy/KEPPolyBodyCopier.h"
#include "gorvik/operations/observers/KEPPolyBodyUnaryObserver.h"

struct KEPPolyBodyCopier::Request {
    const KEPPolyBody& source;
    const KEPMathTransformation* transformation = nullptr;
    Filter* filter = nullptr;
    KEPMapOfPtrToPtr* cellMap = nullptr;
    KEPPolyBodyUnaryObserver* observer = nullptr;
    const KEPIPolyBodyFrameLayers* frameLayers = nullptr;
    unsigned int frame = 0;
};

/// One run of the body copier. It goes on after a failure, so that as much as possible is copied and reported.
class KEPPolyBodyCopy {
public:
    KEPPolyBodyCopy(const KEPPolyBodyCopier::Request& request, KEPPolyBodyCopier::MeshImplementation implementation,
                    KEPPolyBody& target)
        : _request(request),
          _implementation(implementation),
          _target(target),
          _observer(request.observer ? *request.observer : _nobody)
    {}

    KEPStatus Run()
    {
        CopyTopology();
        CopyGeometry();
        return _status;
    }

private:
    struct FaceCopy {
        KEPPolyFace* face = nullptr;
        KEPMapOfIntToInt vertexMap;
    };

    void CopyTopology();
    bool IsExcluded(KEPPolyCell& cell) const { return _request.filter && _request.filter->IsExcluded(&cell); }
    void Publish(const KEPPolyCell& cell, KEPPolyCell& copy) const;

    void CopyFace(KEPPolyFace& face);
    KEPRef<KEPIPolyMesh> NewMesh(const KEPIPolyMesh& mesh, int nbVertices) const;
    void AddVertices(KEPPolyFace& face, KEPIPolyMesh& newMesh, KEPMapOfIntToInt& vertexMap);
    void AddTriangles(KEPPolyFace& face, KEPIPolyMesh& newMesh, const KEPMapOfIntToInt& vertexMap);

    void CopyVertex(KEPPolyVertex& vertex);
    void CopyPoint(const KEPPolyDart& dart, KEPPolyVertex*& newVertex);

    void CopyEdge(KEPPolyEdge& edge);
    /// `first` is the dart that represents the side's orbit.
    void CopyFaceSide(const KEPPolyDart& side, const KEPPolyDart& first, KEPPolyEdge*& newEdge);
    void CopyFreeSide(const KEPPolyDart& side, KEPPolyEdge*& newEdge);
    /// Maps both darts of a side that is laid, by the dart at the edge's start.
    void Remember(const KEPPolyDart& start, KEPPolyDart& newStart);
    /// The dart of the vertex on the face that has no edge, if any.
    static KEPPolyDart* LoneDartOf(const KEPPolyVertex& vertex, const KEPPolyFace& face);
    KEPRef<KEPIPolySurfaceVertexLine> NewSurfaceVertexLine(KEPIPolySurface& surface, int capacity) const;
    void ReportCurveVertex(KEPPolyEdge& edge, int vertex, int newVertex);

    void CopyGeometry();
    /// The copy of a mesh vertex, by its face, that moves the points of a body vertex last.
    struct LastMove {
        const KEPPolyFace* face = nullptr;
        int vertex = 0;
    };
    using LastMoves = KEPHashMap<const KEPPolyVertex*, LastMove>;
    LastMoves FindLastMoves() const;
    void CopyPositions(KEPPolyFace& face, const FaceCopy& copy, const LastMoves& lastMoves);
    void CopyPositions(KEPPolyEdge& edge, const KEPPolyEdge& copy);
    void CopyNormals(KEPPolyFace& face, const FaceCopy& copy);
    void CopyTextureCoords(KEPPolyFace& face, const FaceCopy& copy);

    /// Both answer the outcome of a step, and make the whole copy fail when it is bad.
    bool Require(bool succeeded)
    {
        if (!succeeded)
            _status = E_FAIL;
        return succeeded;
    }
    bool Check(KEPStatus status) { return Require(KEPSucceeded(status)); }

    const KEPPolyBodyCopier::Request& _request;
    KEPPolyBodyCopier::MeshImplementation _implementation;
    KEPPolyBody& _target;
    KEPPolyBodyUnaryObserver _nobody;
    KEPPolyBodyUnaryObserver& _observer;
    KEPHashMap<KEPPolyFace*, FaceCopy> _faces;
    KEPHashMap<KEPPolyVertex*, KEPPolyVertex*> _vertices;
    KEPHashMap<KEPPolyEdge*, KEPPolyEdge*> _edges;
    KEPSetOfPtr _handledPoints;
    /// The copy of each dart of the sides laid so far.
    KEPHashMap<const KEPPolyDart*, KEPPolyDart*> _newDarts;
    KEPStatus _status = S_OK;
};
