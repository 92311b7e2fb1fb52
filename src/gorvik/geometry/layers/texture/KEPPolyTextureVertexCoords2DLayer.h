#pragma once

#include "gorvik/geometry/meshes/records/KEPPolyRecordTable.h"
#include "gorvik/geometry/meshes/topology/KEPPolyCorners.h"
#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceObserver.h"

#include <optional>
#include <set>

class KEPPolyTextureVertexCoords2DLayer;

/// Refuses to flip a seam. Asking it also prepares the layer for the flip that it allows.
class KEP_EXPORT KEPPolyTextureVertexCoords2DLayerDisabler final : public KEPIPolyMeshDisabler {
public:
    explicit KEPPolyTextureVertexCoords2DLayerDisabler(const KEPPolyTextureVertexCoords2DLayer& layer) : _layer(layer)
    {}
    bool DisableFlipBar(int a, int b) const override;

private:
    const KEPPolyTextureVertexCoords2DLayer& _layer;
};

/// Texture coordinates with seams: a flat mesh of texture vertices, with one texture triangle for each triangle of a
/// mesh, corner for corner. It follows the edits of that mesh. A new triangle starts on the texture vertices 1, 2
/// and 3. An id that names nothing gives E_FAIL.
class KEP_EXPORT KEPPolyTextureVertexCoords2DLayer final : public KEPIPolyTextureVertexCoords2DLayer {
public:
    /// A texture bar that was split, the way it ran in its triangle, and the texture vertex made for it, at (0, 0).
    struct SplitBarTriplet {
        SplitBarTriplet() = default;
        SplitBarTriplet(int a, int b, int c) : start(a), end(b), middle(c) {}

        int start = 0;
        int end = 0;
        int middle = 0;
    };

    /// Adds a new layer to the mesh, and answers it with a reference for the caller. Null without a mesh.
    static KEPPolyTextureVertexCoords2DLayer* AddNewLayer(KEPIPolyMesh* mesh,
                                                          KEPIPolyObject::PrecisionVertexPosition precision, int,
                                                          const KEPUnicodeString& name);

    /// The disabler is lent.
    KEPStatus GetDisabler(KEPIPolySurfaceDisabler*& disabler) override;
    KEPStatus GetIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const override;
    KEPStatus GetTriangle(int textureTriangle, int textureVertices[3]) const override;
    KEPStatus Get(int textureVertex, double& u, double& v) const override;
    KEPStatus Set(int textureVertex, double u, double v) const override;
    const KEPUnicodeString& GetIdentifier() const override { return _identifier; }
    KEPStatus Add(double u, double v, int& textureVertex) override;

    /// Stands a texture triangle, which keeps its id, on three different texture vertices; else E_FAIL and no change.
    KEPStatus SetTriangle(int& textureTriangle, const int textureVertices[3]);
    KEPStatus GetMesh3DTriangleIndex(int textureTriangle, int& triangle) const;
    KEPStatus GetTexCoordTriangleIndex(int triangle, int& textureTriangle) const;
    /// Lends one triplet for each triangle that the last split cut, until the next split.
    KEPStatus GetSplitBarTriplets(int& count, const SplitBarTriplet*& triplets) const;

private:
    friend class KEPPolyTextureVertexCoords2DLayerDisabler;
    friend class KEPPolyTextureVertexCoords2DLayerMeshObserver;
    class Iterator;

    /// A free record has no corners, and chains the free ids through its triangle.
    struct TextureTriangle {
        bool IsDefined() const { return corners[0] != 0; }
        void Free(int nextFree) { *this = {{}, nextFree}; }
        int NextFree() const { return triangle; }

        KEPPolyCorners corners{};
        int triangle = 0;
    };
    /// The corners of one triangle, in the mesh and in the texture.
    struct Mapping {
        int TextureVertexAt(int vertex) const
        {
            return vertices.Holds(vertex) ? textureVertices[vertices.PlaceOf(vertex)] : 0;
        }

        int triangle = 0;
        int textureTriangle = 0;
        KEPPolyCorners vertices{};
        KEPPolyCorners textureVertices{};
    };

    KEPPolyTextureVertexCoords2DLayer(KEPIPolyMesh& mesh, KEPIPolyObject::PrecisionVertexPosition precision,
                                      KEPUnicodeString name);
    ~KEPPolyTextureVertexCoords2DLayer() override = default;

    bool IsTextureVertex(int id) const { return id >= 1 && static_cast<std::size_t>(id) <= _coords.size(); }
    KEPStatus Read(int triangle, Mapping& mapping) const;
    KEPStatus Drop(int triangle);
    KEPStatus SplitTextureTriangle(int triangle, int twin, int newVertex, KEPMapOfIntIntToInt& middles);

    bool DisableFlipBar(int a, int b) const;
    KEPStatus CheckFlipBar(int first, int second) const;

    KEPStatus ReactToAddTriangle(int triangle);
    /// A mesh that rebuilds a triangle under another id hands its texture triangle on to that id.
    KEPStatus HandOn(int triangle, int successor);

    KEPStatus ReactToSplitTriangle(int triangle, int kept, int twin);
    KEPStatus ReactToSplitBar(int newVertex);
    KEPStatus PrepareToRemoveVertex(int vertex);
    KEPStatus PrepareToRemoveTriangle(int triangle);
    KEPStatus ReactToUpdateTriangle(int triangle, int updated);
    KEPStatus ReactToFlipBar(int a, int b);
    KEPStatus ReactToCompact(const KEPMapOfIntToInt& triangles);

    /// Null once the mesh has let the layer go.
    KEPIPolyMesh* _mesh;
    bool _isFloat;
    KEPUnicodeString _identifier;
    KEPPolyTextureVertexCoords2DLayerDisabler _disabler{*this};
    mutable std::vector<std::array<double, 2>> _coords;
    KEPPolyRecordTable<TextureTriangle> _triangles;
    KEPMapOfIntToInt _textureTriangleOf;

    std::vector<SplitBarTriplet> _triplets;
    /// Each triangle that the split under way has cut, and its new twin.
    std::vector<std::pair<int, int>> _pendingSplits;
    /// The kept and the removed vertex of the merge under way, and the texture vertices that stood at them.
    std::optional<std::pair<int, int>> _merge;
    std::set<std::pair<int, int>> _mergeSubstitutions;
    /// The two triangles of the flip that was last allowed, as they were then.
    mutable std::optional<std::array<Mapping, 2>> _pendingFlip;
};
