#pragma once

#include "gorvik/geometry/curves/parts/KEPPolyLineOnSurface.h"

class KEPPolyCompactSurfaceVertexLineSurfaceObserver;

/// The base of read-only surface vertex lines: every edit keeps its refusing default.
class KEP_EXPORT KEPPolySurfaceVertexLineBaseConst : public KEPIPolySurfaceVertexLine {
public:
    bool IsEditable() const override { return false; }
};

/// What a compact line and its read-only twin share. Their vertices are 1 to the count, and their start vertex is 1
/// even when they are empty.
template <class Concrete, class Interface>
class KEP_EXPORT KEPPolyCompactLineBase : public KEPPolyLineOnSurface<Concrete, Interface, KEPPolyCompactSequence> {
public:
    /// The closing bar of a closed line is found too.
    KEPStatus FindBar(int surfaceVertexA, int surfaceVertexB, int& vertexA, int& vertexB) const override
    {
        const KEPPolyCompactSequence& vertices = this->_vertices;
        const int last = vertices.End();
        const KEPStatus found = this->ScanForBar(surfaceVertexA, surfaceVertexB, last, vertexA, vertexB);
        if (found == S_OK || !vertices.closed || last < 2)
            return found;

        for (const auto& [a, b] : {std::pair(1, last), std::pair(last, 1)}) {
            if (vertices[a] == surfaceVertexA && vertices[b] == surfaceVertexB) {
                vertexA = a;
                vertexB = b;
                return S_OK;
            }
        }
        return S_FALSE;
    }

protected:
    explicit KEPPolyCompactLineBase(KEPIPolySurface& surface)
        : KEPPolyLineOnSurface<Concrete, Interface, KEPPolyCompactSequence>(surface)
    {}
};

/// A polyline through vertices of a surface that only grows at its end, up to a fixed capacity, beyond which it answers
/// E_FAIL. Its tangents are in single precision. Of the edits of its surface it follows only the moves.
class KEP_EXPORT KEPPolyCompactSurfaceVertexLine
    : public KEPPolyObservingLine<
          KEPPolyCompactLineBase<KEPPolyCompactSurfaceVertexLine, KEPPolySurfaceVertexLineBase>> {
public:
    /// Null without capacity. On a triangle mesh the line is a KEPPolyPreAllocatedMeshVertexLine.
    static KEPPolyCompactSurfaceVertexLine* New(KEPIPolySurface& surface, int capacity, bool withW = false,
                                                bool withTangents = false);

    using KEPPolyObservingLine::AppendVertex;
    KEPStatus AppendVertex(int& vertex) override;
    /// E_FAIL when the surface is not a triangle mesh.
    KEPStatus SetVertexPosition(int vertex, const KEPMathPoint& position) override;
    KEPStatus InsertSurfaceVertex(int, int, int& vertex) override { return KEPRefuseAddition(vertex, E_FAIL); }

protected:
    KEPPolyCompactSurfaceVertexLine(KEPIPolySurface& surface, int capacity, bool withW, bool withTangents);
    ~KEPPolyCompactSurfaceVertexLine() override = default;

private:
    friend class KEPPolyCompactSurfaceVertexLineConst;
    friend class KEPPolyCompactSurfaceVertexLineSurfaceObserver;

    bool NeedsSurfaceObserver() const override { return !_observers.IsEmpty(); }
    KEPRef<KEPIPolySurfaceObserver> MakeSurfaceObserver() override;
};

// The views that a compact line hands out, for the caller to release: of its positions, which are those of its
// surface's vertices, and of its tangents and W values. They must not outlive the line.

using KEPPolyCompactCurveVertexPositionConstLayer = KEPPolyCompactSurfaceVertexLine::PositionConstView;
using KEPPolyCompactCurveVertexPositionLayer = KEPPolyCompactSurfaceVertexLine::PositionView;
using KEPPolyCompactCurveVertexTangentLayer = KEPPolyCompactSurfaceVertexLine::TangentView;
using KEPPolyCompactCurveVertexWLayer = KEPPolyCompactSurfaceVertexLine::WView;

/// A compact line on a triangle mesh.
class KEP_EXPORT KEPPolyPreAllocatedMeshVertexLine final : public KEPPolyCompactSurfaceVertexLine {
public:
    /// Null without capacity.
    static KEPPolyPreAllocatedMeshVertexLine* New(KEPIPolyMesh& mesh, int capacity, bool withW = false,
                                                  bool withTangents = false);

    KEPStatus AppendMeshVertex(int meshVertex, int& vertex) { return AppendSurfaceVertex(meshVertex, vertex); }
    const KEPIPolyMesh* GetMesh() const { return GetSurface()->CastToTriMesh(); }
    KEPIPolyMesh* GetMesh() { return GetSurface()->CastToTriMesh(); }

private:
    using KEPPolyCompactSurfaceVertexLine::KEPPolyCompactSurfaceVertexLine;
    ~KEPPolyPreAllocatedMeshVertexLine() override = default;
};

/// A read-only compact line on a read-only surface, filled once through a builder.
class KEP_EXPORT KEPPolyCompactSurfaceVertexLineConst final
    : public KEPPolyCompactLineBase<KEPPolyCompactSurfaceVertexLineConst, KEPPolySurfaceVertexLineBaseConst> {
public:
    /// Null when the surface is editable.
    static KEPPolyCompactSurfaceVertexLineConst* New(const KEPIPolySurface& surface);

    /// A line on the given surface for the caller to fill, and to give to Finalize or else release; this line keeps its
    /// own surface. Null without capacity, and when a builder was handed out before.
    KEPPolyCompactSurfaceVertexLine* Initialize(KEPIPolySurface& surface, int capacity, bool withW, bool withTangents);
    /// Takes the builder's contents, releases it and nulls the pointer. S_FALSE for any other line.
    KEPStatus Finalize(KEPPolyCompactSurfaceVertexLine*& builder);

private:
    explicit KEPPolyCompactSurfaceVertexLineConst(KEPIPolySurface& surface) : KEPPolyCompactLineBase(surface) {}
    ~KEPPolyCompactSurfaceVertexLineConst() override = default;

    const KEPPolyCompactSurfaceVertexLine* _builder = nullptr;
};
