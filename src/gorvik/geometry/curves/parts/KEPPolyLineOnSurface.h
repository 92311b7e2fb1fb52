#pragma once

#include "gorvik/geometry/curves/parts/KEPPolyStoredCurve.h"
#include "gorvik/geometry/supports/KEPPolySupportHolder.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceObserver.h"

#include <optional>

/// A stored curve whose elements are vertices of a surface, which it keeps alive and which has the positions.
template <class Concrete, class Interface, class Sequence>
class KEP_EXPORT KEPPolyLineOnSurface : public KEPPolySupportHolder<KEPPolyStoredCurve<Concrete, Interface, Sequence>> {
public:
    /// Reads the positions of the line's vertices from a position layer of its surface, which it keeps alive.
    template <class Layer>
    class SurfacePositionReader {
    public:
        SurfacePositionReader(const KEPPolyLineOnSurface& line, KEPRef<Layer> positions)
            : _line(&line), _positions(std::move(positions))
        {}

        KEPStatus operator()(int vertex, KEPMathPoint& position) const
        {
            return _line->Has(vertex) ? _positions->Get(_line->_vertices[vertex], position) : E_FAIL;
        }

    private:
        const KEPPolyLineOnSurface* _line;
        KEPRef<Layer> _positions;
    };

    /// The class of the read-only view of the positions.
    using PositionConstView = KEPPolyCurveViewOf<KEPMathPoint, KEPIPolyCurveVertexPositionConstLayer,
                                                 SurfacePositionReader<KEPIPolySurfaceVertexPositionConstLayer>>;

    using Interface::GetVertexPositionLayer;
    /// E_OUTOFMEMORY when the surface gives no positions.
    KEPStatus GetVertexPositionLayer(KEPIPolyCurveVertexPositionConstLayer*& layer) const override
    {
        layer = nullptr;
        KEPRef<KEPIPolySurfaceVertexPositionConstLayer> positions;
        _surface->GetVertexPositionLayer(positions.Out());
        return positions ? KEPPolyHandOutView<KEPMathPoint>(layer, ReaderThrough(positions)) : E_OUTOFMEMORY;
    }

    /// E_FAIL when the surface is not a triangle mesh.
    KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const override
    {
        const KEPIPolyMesh* mesh = GetSurface()->CastToTriMesh();
        return mesh && Has(vertex) ? mesh->GetVertexPosition(this->_vertices[vertex], position) : E_FAIL;
    }

    const KEPIPolySurface* GetSurface() const override { return _surface.Get(); }
    KEPIPolySurface* GetSurface() override { return _surface.Get(); }
    int GetSurfaceVertex(int vertex) const override { return Has(vertex) ? this->_vertices[vertex] : 0; }

protected:
    explicit KEPPolyLineOnSurface(KEPIPolySurface& surface) : _surface(KEPShare(&surface)) {}

    bool Has(int vertex) const { return this->_vertices.Contains(vertex); }

    /// The first vertex that stands on the surface vertex, 0 when none does.
    int FindSurfaceVertex(int surfaceVertex) const
    {
        if (const std::optional<int> only = this->_vertices.OnlyVertexOf(surfaceVertex))
            return *only;
        int vertex = FirstVertex();
        while (vertex != 0 && this->_vertices[vertex] != surfaceVertex)
            vertex = this->_vertices.Next(vertex);
        return vertex;
    }

    /// FindBar among the bars that start before a vertex (0: among all), the closing bar apart.
    KEPStatus ScanForBar(int surfaceVertexA, int surfaceVertexB, int stop, int& vertexA, int& vertexB) const
    {
        const Sequence& vertices = this->_vertices;
        vertexA = vertexB = 0;
        // Two surface vertices that one vertex each stands on make the bar alone, and are what the scan would leave.
        if (const std::optional<int> onlyA = vertices.OnlyVertexOf(surfaceVertexA),
            onlyB = vertices.OnlyVertexOf(surfaceVertexB);
            stop == 0 && surfaceVertexA != surfaceVertexB && onlyA && onlyB) {
            vertexA = *onlyA;
            vertexB = *onlyB;
            const bool isBar = vertexA != 0 && vertexB != 0 &&
                               (vertices.Next(vertexA) == vertexB || vertices.Next(vertexB) == vertexA);
            return isBar ? S_OK : S_FALSE;
        }
        for (int vertex = FirstVertex(); vertex != stop; vertex = vertices.Next(vertex)) {
            const bool atA = vertices[vertex] == surfaceVertexA;
            if (!atA && vertices[vertex] != surfaceVertexB)
                continue;
            (atA ? vertexA : vertexB) = vertex;
            const int next = vertices.Next(vertex);
            if (next != 0 && vertices[next] == (atA ? surfaceVertexB : surfaceVertexA)) {
                (atA ? vertexB : vertexA) = next;
                return S_OK;
            }
        }
        return S_FALSE;
    }

    template <class Layer>
    SurfacePositionReader<Layer> ReaderThrough(KEPRef<Layer> positions) const
    {
        return {*this, std::move(positions)};
    }

    const KEPRef<KEPIPolySurface> _surface;

private:
    int FirstVertex() const { return this->_vertices.Size() > 0 ? this->_vertices.Start() : 0; }
};

/// Makes a line on a surface editable: it grows with the surface, moves its vertices, has any number of curve
/// observers, and keeps an observer of its own on the surface.
template <class Base>
class KEP_EXPORT KEPPolyObservingLine : public Base {
public:
    /// Moves the line's vertices through a position layer of its surface, and tells the curve observers of each move,
    /// which the surface may have told them already.
    class SurfacePositionWriter {
    public:
        SurfacePositionWriter(KEPPolyObservingLine& line, KEPRef<KEPIPolySurfaceVertexPositionLayer> positions)
            : _line(&line), _positions(std::move(positions))
        {}

        KEPStatus operator()(int vertex, const KEPMathPoint& position) const
        {
            return _line->WriteThrough(*_positions, vertex, position);
        }

    private:
        KEPPolyObservingLine* _line;
        KEPRef<KEPIPolySurfaceVertexPositionLayer> _positions;
    };

    /// The class of the writable view of the positions.
    using PositionView =
        KEPPolyCurveViewOf<KEPMathPoint, KEPIPolyCurveVertexPositionLayer,
                           typename Base::template SurfacePositionReader<KEPIPolySurfaceVertexPositionLayer>,
                           SurfacePositionWriter>;

    /// Both add a vertex to the surface too.
    KEPStatus AppendVertex(const KEPMathPoint& position, int& vertex) override
    {
        return AppendVertex(vertex) == S_OK ? this->SetVertexPosition(vertex, position) : E_FAIL;
    }

    KEPStatus AppendVertex(int& vertex) override
    {
        int surfaceVertex = 0;
        const KEPStatus status = this->_surface->AddVertex(surfaceVertex);
        return status == S_OK ? AppendSurfaceVertex(surfaceVertex, vertex) : KEPRefuseAddition(vertex, status);
    }

    using Base::GetVertexPositionLayer;
    /// The view tells the curve observers of each move, which the surface may have told them already.
    KEPStatus GetVertexPositionLayer(KEPIPolyCurveVertexPositionLayer*& layer) override
    {
        layer = nullptr;
        KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
        this->_surface->GetVertexPositionLayer(positions.Out());
        if (!positions)
            return E_OUTOFMEMORY;
        return KEPPolyHandOutView<KEPMathPoint>(layer, this->ReaderThrough(positions),
                                                SurfacePositionWriter(*this, positions));
    }

    /// Both always succeed. An observer that is registered twice is told twice, and leaves one entry at a time.
    KEPStatus RegisterObserver(KEPIPolyCurveObserver& observer) override
    {
        _observers.Append(observer);
        UpdateSurfaceObserver();
        return S_OK;
    }

    KEPStatus UnregisterObserver(KEPIPolyCurveObserver& observer) override
    {
        _observers.Remove(observer);
        UpdateSurfaceObserver();
        return S_OK;
    }

    /// The surface vertex is not checked, and no observer is told.
    KEPStatus AppendSurfaceVertex(int surfaceVertex, int& vertex) override
    {
        return this->_vertices.Append(surfaceVertex, vertex);
    }

    /// Stops, and resumes, the following of the surface. The calls nest; an Enable too many does nothing.
    void DisableSurfaceObserver()
    {
        ++_disableCount;
        UpdateSurfaceObserver();
    }

    void EnableSurfaceObserver()
    {
        if (_disableCount > 0)
            --_disableCount;
        UpdateSurfaceObserver();
    }

protected:
    explicit KEPPolyObservingLine(KEPIPolySurface& surface) : Base(surface) {}
    ~KEPPolyObservingLine() override { DropSurfaceObserver(); }

    virtual bool NeedsSurfaceObserver() const = 0;
    virtual KEPRef<KEPIPolySurfaceObserver> MakeSurfaceObserver() = 0;

    /// Leaves an observer on the surface exactly when one is needed and allowed.
    void UpdateSurfaceObserver()
    {
        if (_disableCount > 0 || !NeedsSurfaceObserver()) {
            DropSurfaceObserver();
        } else if (!_surfaceObserver) {
            // Kept only once registered, since the registration may throw.
            KEPRef<KEPIPolySurfaceObserver> observer = MakeSurfaceObserver();
            this->_surface->RegisterObserver(*observer);
            _surfaceObserver = std::move(observer);
        }
    }

    /// Tells the curve observers that a vertex has moved.
    KEPStatus SetPositionLocal(int vertex, const KEPMathPoint& position)
    {
        _observers.Tell(&KEPIPolyCurveObserver::ReactToCurveVertexMoved, *this, vertex, position);
        return S_OK;
    }

    /// Moves a vertex through the surface's positions, and tells of the move when it took place.
    KEPStatus WriteThrough(KEPIPolySurfaceVertexPositionLayer& positions, int vertex, const KEPMathPoint& position)
    {
        if (!this->Has(vertex))
            return E_FAIL;
        return AnnounceMove(positions.Set(this->_vertices[vertex], position), vertex, position);
    }

    /// Answers the status of a write, and tells of the move when it took place.
    KEPStatus AnnounceMove(KEPStatus written, int vertex, const KEPMathPoint& position)
    {
        return written == S_OK ? SetPositionLocal(vertex, position) : written;
    }

    /// Tells of a move of the surface, for the first vertex that stands on the surface vertex.
    KEPStatus RelaySurfaceMove(int surfaceVertex, const KEPMathPoint& position)
    {
        const int vertex = _observers.IsEmpty() ? 0 : this->FindSurfaceVertex(surfaceVertex);
        return vertex != 0 ? SetPositionLocal(vertex, position) : S_OK;
    }

    /// Moves a vertex on the surface, which must be a triangle mesh, and leaves the telling to it.
    KEPStatus MoveOnMesh(int vertex, const KEPMathPoint& position)
    {
        KEPIPolyMesh* mesh = this->_surface->CastToTriMesh();
        return mesh && this->Has(vertex) ? mesh->SetVertexPosition(this->_vertices[vertex], position) : E_FAIL;
    }

    KEPPolyCurveObserverList _observers;

private:
    void DropSurfaceObserver()
    {
        if (const KEPRef<KEPIPolySurfaceObserver> observer = std::move(_surfaceObserver))
            this->_surface->UnregisterObserver(*observer);
    }

    KEPRef<KEPIPolySurfaceObserver> _surfaceObserver;
    int _disableCount = 0;
};
