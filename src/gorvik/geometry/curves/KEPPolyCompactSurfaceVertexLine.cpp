/*
 * Provides lines over surface vertices with a capacity set at creation, and a constant line that
 * is filled through one of them. Initialize hands out a builder, the caller fills it, and Finalize
 * moves its vertices into the constant line and gives up the builder. In between, the constant
 * line remembers the builder so as to recognise it again.
 */
#include "gorvik/geometry/curves/KEPPolyCompactSurfaceVertexLine.h"

/// Passes the moves of a surface on to the curve observers of the compact line that registered it.
class KEPPolyCompactSurfaceVertexLineSurfaceObserver final : public KEPIPolySurfaceObserver {
public:
    // The line is held by reference, so it must outlive this observer.
    explicit KEPPolyCompactSurfaceVertexLineSurfaceObserver(KEPPolyCompactSurfaceVertexLine& line) : _line(line) {}

    KEPStatus ReactToSetVertexPosition(int vertex, const KEPMathPoint& position) override
    {
        return _line.RelaySurfaceMove(vertex, position);
    }

private:
    KEPPolyCompactSurfaceVertexLine& _line;
};

KEPPolyCompactSurfaceVertexLine* KEPPolyCompactSurfaceVertexLine::New(KEPIPolySurface& surface, int capacity,
                                                                      bool withW, bool withTangents)
{
    // A triangle mesh gets the line class made for meshes, whose own New checks the capacity.
    // Either way a capacity of 0 or less gives null.
    if (KEPIPolyMesh* mesh = surface.CastToTriMesh())
        return KEPPolyPreAllocatedMeshVertexLine::New(*mesh, capacity, withW, withTangents);
    return capacity > 0 ? new KEPPolyCompactSurfaceVertexLine(surface, capacity, withW, withTangents) : nullptr;
}

KEPPolyCompactSurfaceVertexLine::KEPPolyCompactSurfaceVertexLine(KEPIPolySurface& surface, int capacity, bool withW,
                                                                 bool withTangents)
    : KEPPolyObservingLine(surface)
{
    _vertices = KEPPolyCompactSequence(capacity, withW, withTangents);
}

KEPStatus KEPPolyCompactSurfaceVertexLine::AppendVertex(int& vertex)
{
    // A full line must not leave a stray vertex on the surface.
    return _vertices.IsFull() ? KEPRefuseAddition(vertex, E_FAIL) : KEPPolyObservingLine::AppendVertex(vertex);
}

KEPStatus KEPPolyCompactSurfaceVertexLine::SetVertexPosition(int vertex, const KEPMathPoint& position)
{
    return MoveOnMesh(vertex, position);
}

KEPRef<KEPIPolySurfaceObserver> KEPPolyCompactSurfaceVertexLine::MakeSurfaceObserver()
{
    return KEPMake<KEPPolyCompactSurfaceVertexLineSurfaceObserver>(*this);
}

KEPPolyPreAllocatedMeshVertexLine* KEPPolyPreAllocatedMeshVertexLine::New(KEPIPolyMesh& mesh, int capacity, bool withW,
                                                                          bool withTangents)
{
    return capacity > 0 ? new KEPPolyPreAllocatedMeshVertexLine(mesh, capacity, withW, withTangents) : nullptr;
}

KEPPolyCompactSurfaceVertexLineConst* KEPPolyCompactSurfaceVertexLineConst::New(const KEPIPolySurface& surface)
{
    // A surface that refuses every edit is safe to lend through the non-const GetSurface.
    return surface.IsEditable() ? nullptr
                                : new KEPPolyCompactSurfaceVertexLineConst(const_cast<KEPIPolySurface&>(surface));
}

KEPPolyCompactSurfaceVertexLine*
KEPPolyCompactSurfaceVertexLineConst::Initialize(KEPIPolySurface& surface, int capacity, bool withW, bool withTangents)
{
    // A constant line is filled once: a pending builder, or vertices with a capacity, rules out
    // another. If New gives null, nothing is remembered and the call can be repeated.
    if (_builder || _vertices.Capacity() > 0)
        return nullptr;
    auto* builder = KEPPolyCompactSurfaceVertexLine::New(surface, capacity, withW, withTangents);
    _builder = builder;
    return builder;
}

KEPStatus KEPPolyCompactSurfaceVertexLineConst::Finalize(KEPPolyCompactSurfaceVertexLine*& builder)
{
    // Any builder but the one from Initialize is refused, and stays with the caller untouched.
    if (!builder || builder != _builder)
        return S_FALSE;
    // Ownership passes from the caller, whose pointer becomes null, to this local reference, which
    // keeps the builder alive through the steps below.
    const auto filled = KEPAdopt(std::exchange(builder, nullptr));
    _builder = nullptr;
    _vertices = std::exchange(filled->_vertices, {});
    // The exchange left the builder with a fresh sequence, so its closed flag is put back before
    // TakeSupportOf is given the builder.
    filled->_vertices.closed = _vertices.closed;
    TakeSupportOf(*filled);
    return S_OK;
}
