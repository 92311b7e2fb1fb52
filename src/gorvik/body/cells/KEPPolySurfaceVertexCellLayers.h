#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"

class KEPPolyBodyCheckerObserver;

// Both layers tell, for a vertex of a face's surface, the body vertex (with index 0) or the body edge (with the vertex
// of the edge's line) that it belongs to; S_FALSE and null for any other. They are filled from the face's boundary.
// Of two claims on a surface vertex the first stays, and the conflict goes to the diagnosis when there is one.

/// A layer that never changes.
class KEP_EXPORT KEPPolySurfaceVertexCellConstLayer final : public KEPIPolySurfaceVertexCellConstLayer {
public:
    struct Cell {
        KEPPolyCell* cell = nullptr;
        int index = 0;
    };

    /// The layer of the face's edges and their ends, which is what a check looks at.
    static KEPPolySurfaceVertexCellConstLayer* New(const KEPPolyFace& face, KEPPolyBodyDiagnosis* diagnosis = nullptr,
                                                   KEPPolyBodyCheckerObserver* observer = nullptr);
    /// The layer for the face itself to keep: it also has the vertices that lie on the face without an edge.
    static KEPPolySurfaceVertexCellConstLayer* NewForFace(const KEPPolyFace& face);

    /// S_OK when two claims are the same. Else S_FALSE, after the diagnosis, if any, and then the observers are told.
    static KEPStatus CompareCells(const KEPPolyCell* first, int firstIndex, const KEPPolyCell* second, int secondIndex,
                                  KEPPolyBodyDiagnosis* diagnosis, KEPPolyBodyCheckerObserver* observer);

    KEPStatus Get(int vertex, KEPPolyCell*& cell, int& index) const override;
    unsigned int SizeOf() const;

private:
    explicit KEPPolySurfaceVertexCellConstLayer(KEPHashMap<int, Cell> cells) : _cells(std::move(cells)) {}

    KEPHashMap<int, Cell> _cells;
};

/// A layer that its face keeps up to date. It has the vertices that lie on the face without an edge.
class KEP_EXPORT KEPPolySurfaceVertexCellLayer final : public KEPIPolySurfaceVertexCellLayer {
public:
    static KEPPolySurfaceVertexCellLayer* New(const KEPPolyFace& face, KEPPolyBodyDiagnosis* diagnosis = nullptr,
                                              KEPPolyBodyCheckerObserver* observer = nullptr);

    KEPStatus Get(int vertex, KEPPolyCell*& cell, int& index) const override;
    KEPStatus Set(int vertex, KEPPolyCell* cell, int index) override;
    unsigned int SizeOf() const;

private:
    using Cell = KEPPolySurfaceVertexCellConstLayer::Cell;

    explicit KEPPolySurfaceVertexCellLayer(KEPHashMap<int, Cell> cells) : _cells(std::move(cells)) {}

    KEPHashMap<int, Cell> _cells;
};
