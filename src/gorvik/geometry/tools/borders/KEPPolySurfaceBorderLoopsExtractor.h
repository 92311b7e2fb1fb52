#pragma once

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

/// Finds the closed chains of bars that have a single triangle, each in the direction of its triangles.
///
/// Where several fans of triangles meet at a vertex, a loop leaves the vertex at the far side of the fan by which it
/// came. So fans that touch give loops that share a vertex, and holes that touch give one loop that passes it twice.
class KEP_EXPORT KEPPolySurfaceBorderLoopsExtractor {
    struct Visit {
        int vertex = 0;
        bool isOnAnotherLoop = false;
        bool isRepeated = false;
    };

    using Loop = std::vector<Visit>;

public:
    /// Walks the loops of the last run, and must not outlive it.
    class KEP_EXPORT LoopIterator {
    public:
        explicit LoopIterator(const KEPPolySurfaceBorderLoopsExtractor& extractor) : _loops(&extractor._loops) {}

        void Begin() { _position = 0; }
        bool End() const { return _position >= _loops->size(); }
        void operator++() { ++_position; }
        int GetNbVertices() const { return End() ? 0 : static_cast<int>((*_loops)[_position].size()); }
        /// Whether the loop passes no vertex twice.
        bool IsLoopManifold() const;

    private:
        friend class KEPPolySurfaceBorderLoopsExtractor;

        Visit At(int index) const { return index < GetNbVertices() ? (*_loops)[_position][index] : Visit(); }

        const std::vector<Loop>* _loops;
        std::size_t _position = 0;
    };

    /// Walks the vertices of whichever loop the loop iterator is at. The first is not repeated at the end.
    class KEP_EXPORT LoopVertexIterator final : public KEPIPolySurfaceVertexIterator {
    public:
        explicit LoopVertexIterator(const LoopIterator& loop) : _loop(&loop) {}

        void Begin() override { _index = 0; }
        bool End() const override { return _index >= _loop->GetNbVertices(); }
        int Get() const override { return _loop->At(_index).vertex; }
        void operator++() override { ++_index; }
        bool IsVtxConnectedToAnotherLoop() const { return _loop->At(_index).isOnAnotherLoop; }
        bool IsVtxManifoldInLoop() const { return !_loop->At(_index).isRepeated; }

    private:
        const LoopIterator* _loop;
        int _index = 0;
    };

    /// Works on the triangles of the iterator, or without one on all those of the mesh, which must outlive it.
    explicit KEPPolySurfaceBorderLoopsExtractor(const KEPIPolyMesh& mesh,
                                                KEPIPolyMeshTriangleVertexIterator* triangles = nullptr)
        : _mesh(&mesh), _triangles(KEPShare(triangles))
    {}

    /// E_FAIL without a triangle, and when a bar has three triangles, or two that run along it the same way.
    KEPStatus Run();

private:
    void MarkPinches();

    const KEPIPolyMesh* _mesh;
    KEPRef<KEPIPolyMeshTriangleVertexIterator> _triangles;
    std::vector<Loop> _loops;
};
