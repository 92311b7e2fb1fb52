#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

#include <array>

/// Fills a mesh from triangles given by their corners, merging those that coincide in single precision.
class KEP_EXPORT KEPPolyBuildMeshOper {
public:
    KEPPolyBuildMeshOper() = default;
    KEPPolyBuildMeshOper(const KEPPolyBuildMeshOper&) = delete;
    KEPPolyBuildMeshOper& operator=(const KEPPolyBuildMeshOper&) = delete;
    virtual ~KEPPolyBuildMeshOper() = default;

    /// Takes no reference. The vertices of another mesh are forgotten.
    void SetMesh(KEPIPolyMesh* mesh);
    KEPIPolyMesh* GetMesh() const { return _mesh; }

    /// The vertex at that place, which is added when there is none. E_FAIL without a mesh.
    KEPStatus AddVertex(const KEPMathPoint& point, int& vertex);
    /// E_FAIL and 0 when there is none.
    KEPStatus GetVertex(const KEPMathPoint& point, int& vertex) const;
    /// S_FALSE without a mesh, or when two of the vertices are the same. The mode goes to the mesh.
    KEPStatus AddTriangle(const int vertices[3], int& triangle, int mode);
    /// Forgets the vertices added so far. The argument has no effect.
    KEPStatus SetHashTable(int);

private:
    /// The bits of three floats.
    using Place = std::array<std::uint32_t, 3>;

    static Place PlaceOf(const KEPMathPoint& point);

    KEPIPolyMesh* _mesh = nullptr;
    KEPHashMap<Place, int> _vertices;
};
