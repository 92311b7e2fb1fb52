#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"
#include "gorvik/platform/math/KEPMathBox.h"

#include <memory>
#include <optional>

/// The vertices that lie in one voxel of a KEPPolyMeshGridPartition.
class KEPPolyMeshGridVoxel {
private:
    friend class KEPPolyMeshGridPartition;
    friend class KEPPolyMeshGridVoxelVertexIterator;

    std::vector<int> _vertices; ///< In increasing order.
};

/// Walks the vertices of a voxel in increasing order.
class KEPPolyMeshGridVoxelVertexIterator {
public:
    explicit KEPPolyMeshGridVoxelVertexIterator(const KEPPolyMeshGridVoxel& voxel) : _vertices(voxel._vertices) {}

    void Begin() { _position = 0; }
    bool End() const { return _position >= _vertices.size(); }
    KEPPolyMeshGridVoxelVertexIterator& operator++()
    {
        ++_position;
        return *this;
    }
    /// Both answer the vertex, 0 at the end.
    int operator*() const { return End() ? 0 : _vertices[_position]; }
    int operator->() const { return **this; }

private:
    const std::vector<int>& _vertices;
    std::size_t _position = 0;
};

/// Sorts vertices of a mesh into the cubic voxels of a grid that starts at the lower corner of a box and reaches beyond
/// its upper one. A point on a boundary belongs to the voxel above. The mesh must outlive the partition.
/// An empty box, a size of 0 or more voxels than an int can number give no voxels.
class KEP_EXPORT KEPPolyMeshGridPartition {
public:
    /// That many voxels, at least 2, along the longest side.
    KEPPolyMeshGridPartition(const KEPMathBox& box, unsigned nbVoxels, const KEPIPolyMesh& mesh);
    KEPPolyMeshGridPartition(const KEPMathBox& box, double voxelSize, const KEPIPolyMesh& mesh);
    KEPPolyMeshGridPartition(const KEPPolyMeshGridPartition&) = delete;
    KEPPolyMeshGridPartition& operator=(const KEPPolyMeshGridPartition&) = delete;

    /// E_FAIL for a vertex outside the grid or already in its voxel; the mesh's status when it gives no position.
    KEPStatus AddVertex(int vertex);
    /// E_FAIL when the vertex is not in the voxel of its present position.
    KEPStatus RemoveVertex(int vertex);

    /// Null outside the grid and where no vertex ever lay. A voxel lives as long as the partition.
    KEPPolyMeshGridVoxel* GetVoxel(const KEPMathPoint& point) const;

    unsigned GetNbVoxels(unsigned axis) const { return axis < 3 ? _counts[axis] : 0; }
    unsigned GetNbVoxels() const { return _counts[0] * _counts[1] * _counts[2]; }
    unsigned GetNbVertices() const { return _nbVertices; }
    void GetBoundingBox(KEPMathBox& box) const { box = _box; }

private:
    /// The whole number of voxels between the grid's lower corner and the coordinate.
    double CountVoxelsBelow(int axis, double coordinate) const;
    std::optional<unsigned> GetVoxelIndex(const KEPMathPoint& point) const;

    const KEPIPolyMesh& _mesh;
    KEPMathBox _box = {{}, {}};
    double _voxelSize = 0;
    std::array<unsigned, 3> _counts = {};
    KEPHashMap<unsigned, std::unique_ptr<KEPPolyMeshGridVoxel>> _voxels;
    unsigned _nbVertices = 0;
};
