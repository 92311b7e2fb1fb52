#pragma once

#include "gorvik/geometry/curves/parts/KEPPolyLineOnSurface.h"

class KEPPolySurfaceVertexLineLocalObserver;

/// A polyline through vertices of a surface. The two follow each other: a split or a merge made through the line is
/// made on the surface too, and one made on the surface is replayed on the line. Its views of tangents and W values
/// keep it alive.
class KEP_EXPORT KEPPolySurfaceVertexLine
    : public KEPPolyObservingLine<KEPPolyLineOnSurface<KEPPolySurfaceVertexLine, KEPPolySurfaceVertexLineBase,
                                                       KEPPolyLinkedSequence<int, true>>> {
public:
    static KEPPolySurfaceVertexLine* New(KEPIPolySurface& surface, bool withW = false, bool withTangents = false);

    /// Splits the surface's bar too or, when the surface has no such bar, adds a vertex to the surface.
    /// Splits and merges answer S_FALSE when the two vertices make no bar of the line.
    KEPStatus SplitBar(int first, int second, int& newVertex) override;
    /// Answers what the surface answers; the line has lost the vertex even when the surface refuses.
    KEPStatus MergeVertices(int kept, int removed) override;

    KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const override;
    KEPStatus SetVertexPosition(int vertex, const KEPMathPoint& position) override;

    KEPStatus InsertSurfaceVertex(int surfaceVertex, int before, int& vertex) override;
    /// The closing bar of a closed line is not found.
    KEPStatus FindBar(int surfaceVertexA, int surfaceVertexB, int& vertexA, int& vertexB) const override;
    KEPStatus SplitBarWithSurfaceVertex(int first, int second, int surfaceVertex, int& newVertex) override;
    KEPStatus MergeVerticesSVL(int kept, int removed) override;

    /// Stands a vertex on another surface vertex. No observer is told.
    KEPStatus UpdateSurfaceVertex(int vertex, int surfaceVertex) { return _vertices.Set(vertex, surfaceVertex); }

protected:
    KEPPolySurfaceVertexLine(KEPIPolySurface& surface, bool withW, bool withTangents);
    ~KEPPolySurfaceVertexLine() override = default;

    /// These two edit the line alone and tell the curve observers.
    KEPStatus SplitBarLocal(int first, int second, int before, int surfaceVertex, int& newVertex);
    KEPStatus MergeVerticesLocal(int kept, int removed);

private:
    friend class KEPPolySurfaceVertexLineLocalObserver;

    bool IsHeldByViews() const override { return true; }
    bool NeedsSurfaceObserver() const override { return true; }
    KEPRef<KEPIPolySurfaceObserver> MakeSurfaceObserver() override;

    KEPStatus SplitSurfaceBar(int first, int second, int& surfaceVertex);

    /// Set while the surface carries out an edit that the line asked for, whose echo the line ignores.
    bool _isBusy = false;
    /// The vertex that another observer of the surface has put into the line during such a split.
    int _pendingVertex = 0;
};

/// A polyline through vertices of a triangle mesh.
class KEP_EXPORT KEPPolyMeshVertexLine final : public KEPPolySurfaceVertexLine {
public:
    static KEPPolyMeshVertexLine* New(KEPIPolyMesh& mesh, bool withW = false, bool withTangents = false);

    KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const override;
    KEPStatus SetVertexPosition(int vertex, const KEPMathPoint& position) override;

    KEPStatus AppendMeshVertex(int meshVertex, int& vertex) { return AppendSurfaceVertex(meshVertex, vertex); }
    KEPStatus InsertMeshVertex(int meshVertex, int before, int& vertex)
    {
        return InsertSurfaceVertex(meshVertex, before, vertex);
    }
    int GetMeshVertex(int vertex) const { return GetSurfaceVertex(vertex); }
    /// Both answer 0 for an empty line.
    int GetStartMeshVertex() const { return GetSurfaceVertex(GetStartVertex()); }
    int GetEndMeshVertex() const { return GetSurfaceVertex(GetEndVertex()); }
    const KEPIPolyMesh* GetMesh() const { return GetSurface()->CastToTriMesh(); }
    KEPIPolyMesh* GetMesh() { return GetSurface()->CastToTriMesh(); }

private:
    using KEPPolySurfaceVertexLine::KEPPolySurfaceVertexLine;
    ~KEPPolyMeshVertexLine() override = default;
};

using KEPListPtrKEPPolyMeshVertexLine = KEPListPtr<KEPPolyMeshVertexLine>;
