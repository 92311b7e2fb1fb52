#pragma once

#include "gorvik/geometry/layers/KEPPolyLayerObserverContainer.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyOverlayIds.h"
#include "gorvik/geometry/meshes/topology/KEPPolyCorners.h"
#include "gorvik/platform/base/KEPMutex.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

#include <span>

class KEPPolyEditableMeshVertexFacetNeighborhood;
class KEPPolyEditableMeshVertexNormalLayer;
class KEPPolyEditableMeshVertexPositionLayer;

/// Makes any mesh editable without copying or changing it: the overlay records only how it differs from its parent.
///
/// It starts with the parent's triangles and the vertices that they use, under the parent's ids, and any other vertices
/// of the parent that its maker asks for; of the parent's layers it shows positions and normals, and it does not show
/// its support. What is added gets negative ids, below all of the parent's. Iterators give the parent's ids in
/// ascending order, then the new ones in descending order, and must not outlive the overlay.
class KEP_EXPORT KEPPolyEditableMesh final : public KEPPolyMeshBase {
public:
    /// An overlay for the caller to release. It holds a reference on the parent. It also shows the vertices of the
    /// parent that are named, such as those that points stand on, though no triangle use them; those that the parent
    /// does not define are left out.
    static KEPPolyEditableMesh* New(const KEPIPolyMesh& parent, std::span<const int> alsoShown = {});
    /// Null when the surface is null or of another class.
    static KEPPolyEditableMesh* Cast(KEPIPolySurface* surface);
    static const KEPPolyEditableMesh* Cast(const KEPIPolySurface* surface);

    /// Guards the making of what every overlay makes on demand.
    static KEPMutex _Mutex;

    // How the overlay differs from its parent.

    const KEPIPolyMesh* GetParentMesh() const { return _parent.Get(); }
    bool IsEdited() const { return _isEdited; }
    bool IsParentVertex(int vertex) const { return vertex > _vertices.Base(); }
    bool IsParentTriangle(int triangle) const { return triangle > _triangles.Base(); }
    /// The id of the new vertex, or triangle, of that index from 0.
    int ApplyVertexOffset(int index) const { return _vertices.Base() - index; }
    int ApplyTriangleOffset(int index) const { return _triangles.Base() - index; }
    /// How many new ids were ever handed out.
    int GetNbNewVertices() const { return _vertices.GetNbNewSlots(); }
    int GetNbNewTriangles() const { return _triangles.GetNbNewSlots(); }
    /// The triangle that a new one was split from, or 0; a parent's triangle is its own.
    int GetParentTriangle(int triangle) const;
    /// Stores it for a new triangle, and answers S_FALSE in every case.
    KEPStatus SetParentTriangle(int triangle, int parentTriangle);
    bool AreParentTrianglesFlipped() const { return _isFlipped; }

    // Edits. Removing what is not there gives S_FALSE.

    /// Inverts every triangle, unannounced.
    void FlipTriangles();
    /// E_FAIL when the parent has no positions.
    KEPStatus AddVertex(int& vertex) override;
    KEPStatus AddVertex(const KEPMathPoint& position, int& vertex) override;
    using KEPIPolyMesh::AddTriangle;
    /// S_FALSE unless the ids differ from each other and from 0. They need not be defined.
    KEPStatus AddTriangle(const int vertices[3], int& triangle) override;
    /// The triangles of the vertex stay.
    KEPStatus RemoveVertex(int vertex) override;
    /// Never removes vertices.
    KEPStatus RemoveTriangle(int triangle, bool removeVertices) override;
    /// Replaces each triangle of the bar by two. The new vertex lies at the origin. S_FALSE when there is no such bar.
    KEPStatus SplitBar(int start, int end, int& newVertex) override;
    /// Removes the triangles that have both, and replaces the others of the removed vertex, which stays defined.
    /// S_FALSE when the two are equal, E_FAIL when one is not defined.
    KEPStatus MergeVertices(int kept, int removed) override;
    /// Storage grows by itself: this only tells, with S_OK or E_FAIL, whether vertices can be added.
    KEPStatus Reserve(int nbNewVertices, int nbNewTriangles) override;

    // Queries.

    int GetNbVertices() const override { return _vertices.Count(); }
    int GetNbTriangles() const override { return _triangles.Count(); }
    bool IsVertexDefined(int vertex) const override { return _vertices.Contains(vertex); }
    bool IsTriangleDefined(int triangle) const override { return _triangles.Contains(triangle); }
    using KEPIPolyMesh::GetTriangle;
    /// A triangle of the parent can still be read after it was removed.
    KEPStatus GetTriangle(int triangle, int vertices[3]) const override;
    KEPStatus GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const override;
    KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const override;
    KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleIterator*& iterator) const override;
    /// It follows the edits. Around a facet it lists every neighbour once, and no zeros.
    KEPStatus GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const override;
    /// The box of the vertices that triangles use.
    KEPStatus GetBoundingBox(KEPMathBox& box) const override;

    // Positions and normals read the parent's until the first write to a vertex of the parent, which copies them all.

    /// E_FAIL when the parent has no positions.
    KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionLayer*& layer) override;
    KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionConstLayer*& layer) const override;
    KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalLayer*& layer) override;
    KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const override;

    // Added layers, the support and observers are the overlay's own.

    KEPStatus AddLayer(KEPIPolyLayer& layer, KEPIPolySurfaceObserver* observer) override
    {
        return _container.Add(&layer, observer);
    }
    KEPStatus RemoveLayer(KEPIPolyLayer& layer) override { return _container.Remove(&layer); }
    KEPStatus GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const override;
    KEPStatus GetLayerIterator(KEPIPolyLayerIterator*& iterator) const override
    {
        return ListLayers(nullptr, iterator);
    }
    KEPStatus GetLayerIterator(const _GUID& classID, KEPIPolyLayerIterator*& iterator) const override
    {
        return ListLayers(&classID, iterator);
    }
    KEPStatus GetSupport(KEPIPolySurfaceSupport*& support) const override;
    KEPStatus SetSupport(KEPIPolySurfaceSupport* support) override;
    KEPStatus RegisterObserver(KEPIPolySurfaceObserver& observer) override
    {
        return _container.Add(nullptr, &observer);
    }
    /// Removes the observer's oldest registration, if any; S_OK.
    KEPStatus UnregisterObserver(KEPIPolySurfaceObserver& observer) override;
    const KEPPolyLayerObserverContainer& GetLayersAndObservers() const { return _container; }

    KEPStatus Accept(KEPIPolySurface& surface, KEPPolySurfaceVisitor& visitor) override;
    KEPStatus Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const override;
    const KEPIPolySurfaceConstTools* GetConstTools() const override;
    const KEPIPolySurfaceTools* GetTools() override;

private:
    friend class KEPPolyEditableMeshVertexFacetNeighborhood;
    friend class KEPPolyEditableMeshVertexNormalLayer;
    friend class KEPPolyEditableMeshVertexPositionLayer;

    /// Something that readers on several threads may be the first to need. The pointer publishes what the owner holds.
    template <class T>
    struct OnDemand {
        std::atomic<T*> pointer = nullptr;
        KEPRef<T> owner;
    };

    /// The corners are in the parent's orientation.
    struct NewTriangle {
        KEPPolyCorners corners{};
        int parentTriangle = 0;
    };

    KEPPolyEditableMesh(const KEPIPolyMesh& parent, std::span<const int> alsoShown);
    ~KEPPolyEditableMesh() override;

    void Populate(std::span<const int> alsoShown);
    template <class T, class Make>
    T* MakeOnDemand(OnDemand<T>& slot, Make make) const;
    KEPPolyEditableMeshVertexPositionLayer* MakeVertexPositionLayer() const;
    KEPPolyEditableMeshVertexNormalLayer* MakeVertexNormalLayer() const;
    KEPPolyEditableMeshVertexFacetNeighborhood* MakeVertexFacetNeighborhood() const;
    KEPStatus ListLayers(const _GUID* classID, KEPIPolyLayerIterator*& iterator) const;

    bool HasRecord(int triangle) const
    {
        return !IsParentTriangle(triangle) && _triangles.Base() - triangle < GetNbNewTriangles();
    }
    std::vector<int> CopyTrianglesOf(int vertex) const;
    KEPStatus FinalAddTriangle(KEPPolyCorners corners, int parentTriangle, int& triangle);
    void FinalRemoveTriangle(int triangle);
    KEPStatus SplitTriangle(int triangle, const KEPPolyCorners& corners, int start, int end, int newVertex);
    KEPStatus MoveCorner(int triangle, int kept, int removed);

    KEPRef<const KEPIPolyMesh> _parent;
    KEPPolyOverlayIds _vertices;
    KEPPolyOverlayIds _triangles;
    std::vector<NewTriangle> _newTriangles;
    mutable OnDemand<KEPPolyEditableMeshVertexPositionLayer> _positions;
    mutable OnDemand<KEPPolyEditableMeshVertexNormalLayer> _normals;
    mutable OnDemand<KEPPolyEditableMeshVertexFacetNeighborhood> _neighborhood;
    KEPRef<KEPIPolySurfaceSupport> _support;
    bool _isEdited = false;
    bool _isFlipped = false;
    KEPPolyLayerObserverContainer _container; ///< Last, so that the overlay is whole while its observers are released.
};
