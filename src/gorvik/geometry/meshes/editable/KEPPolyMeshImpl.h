#pragma once

#include "gorvik/geometry/layers/KEPPolyLayerObserverContainer.h"
#include "gorvik/geometry/meshes/records/KEPPolyTriangleTopology.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

class KEPPolyMeshImplNormalLayer;
class KEPPolyMeshImplPositionLayer;
class KEPPolyMeshImplUVLayer;
class KEPPolySurfaceVertexNNormalsLayer;

/// The general-purpose editable triangle mesh. Any number of triangles may share a bar.
///
/// Ids count from 1 and stay valid across edits. Those that were removed are handed out again, the last one first, and
/// only Compact renumbers. An edit that is refused changes nothing and tells no observer. Unless said otherwise, an id
/// that is not defined gives E_FAIL. Iterators and neighbourhoods must not outlive the mesh; layers may.
class KEP_EXPORT KEPPolyMeshImpl final : public KEPPolyMeshBase {
public:
    /// An empty mesh for the caller to release. With any precision but the two named ones it has no positions.
    static KEPPolyMeshImpl* New(PrecisionVertexPosition precision, bool withNormals, bool withUVs);
    static KEPPolyMeshImpl* New(bool withNormals, bool withUVs, PrecisionVertexPosition precision = eFloatPrecision);
    /// A mesh of topology alone: it has no positions.
    static KEPPolyMeshImpl* New();

    /// Null when the surface is null or of another class.
    static KEPPolyMeshImpl* Cast(KEPIPolySurface* surface);
    static const KEPPolyMeshImpl* Cast(const KEPIPolySurface* surface);

    KEPStatus Accept(KEPIPolySurface& surface, KEPPolySurfaceVisitor& visitor) override;
    KEPStatus Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const override;
    const KEPIPolySurfaceConstTools* GetConstTools() const override;
    const KEPIPolySurfaceTools* GetTools() override;

    KEPStatus GetSupport(KEPIPolySurfaceSupport*& support) const override;
    KEPStatus SetSupport(KEPIPolySurfaceSupport* support) override;
    /// Lends the support.
    KEPIPolySurfaceSupport* GetNativeSupport() const { return _support.Get(); }

    // Edits.

    KEPStatus AddVertex(int& vertex) override { return AddVertex(KEPMathPoint(), vertex); }
    KEPStatus AddVertex(const KEPMathPoint& position, int& vertex) override;
    /// Vertices that are not defined, or not all different, give E_FAIL with a face and S_FALSE without.
    KEPStatus AddTriangle(const int vertices[3], int& triangle, int face) override;
    KEPStatus AddTriangle(const int vertices[3], int& triangle) override;
    /// The triangles of the vertex go with it, unannounced.
    KEPStatus RemoveVertex(int vertex) override;
    KEPStatus RemoveTriangle(int triangle, bool removeVertices) override;
    /// These two are not announced, and keep the triangle's face.
    KEPStatus UpdateTriangle(int triangle, const int vertices[3]) override;
    KEPStatus InvertTriangle(int triangle) override;
    /// The new vertex lies at the origin, and the new halves belong to face 0. S_FALSE when no triangle has the bar.
    KEPStatus SplitBar(int start, int end, int& newVertex) override;
    /// Removes the triangles that have both, and gives the others to the kept vertex. Both vertices stay defined.
    KEPStatus MergeVertices(int kept, int removed) override;
    /// S_FALSE unless the bar has exactly two triangles whose other diagonal is not a bar yet.
    KEPStatus FlipBar(int a, int b) override;
    KEPStatus SetVertexPosition(int vertex, const KEPMathPoint& position) override;
    /// For the position layer: tells the mesh, and through it the observers, that a vertex has moved.
    void ReactToSetVertexPosition(int vertex, const KEPMathPoint& position);
    /// Ids keep their order. The form with arrays is not announced.
    KEPStatus Compact(int*& vertexMap, int*& triangleMap) override;
    KEPStatus Compact(KEPMapOfIntToInt& vertexMap, KEPMapOfIntToInt& triangleMap) override;
    KEPStatus Compact() override;
    KEPStatus Reserve(int, int) override { return S_OK; }
    /// E_FAIL, with nothing inverted, for eUnknownOrientation or when a component cannot be oriented.
    KEPStatus PropagateOrientation(int start, Orientation mode, bool invert) override;

    // Layers and observers.

    KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionLayer*& layer) override;
    KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionConstLayer*& layer) const override;
    /// Only a mesh in single precision has this one.
    KEPStatus GetVertexPositionLayer(KEPIPolyVertexFloatPositionConstLayer*& layer) const;
    KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalLayer*& layer) override;
    KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const override;
    KEPStatus GetVertexNormalLayer(KEPIPolyVertexFloatNormalConstLayer*& layer) const;
    KEPStatus GetVertexUVLayer(KEPIPolySurfaceVertexUVLayer*& layer) override;
    KEPStatus GetVertexUVLayer(KEPIPolySurfaceVertexUVConstLayer*& layer) const override;
    /// The writable forms of these two make the layer when the mesh has none.
    KEPStatus GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordLayer*& layer) override;
    KEPStatus GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordConstLayer*& layer) const override;
    KEPStatus GetOrientedBarTangentLayer(KEPIPolySurfaceOrientedBarTangentLayer*& layer) override;
    KEPStatus GetOrientedBarTangentLayer(KEPIPolySurfaceOrientedBarTangentConstLayer*& layer) const override;
    using KEPIPolyMesh::DummyGetVertexCellLayer;
    KEPStatus DummyGetVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer*& layer) const override;

    bool HasDoublePrecisionVertexLayers() const;
    bool HasVertexNormalLayer() const { return static_cast<bool>(_normals); }
    bool HasVertexTextureCoordLayer() const;
    /// These three answer S_FALSE when the mesh already has such a layer.
    KEPStatus AddVertexNormalLayer();
    KEPStatus AddVertexTextureCoordLayer(const KEPUnicodeString& name);
    KEPStatus AddNewVertexNNormalsLayer(KEPPolySurfaceVertexNNormalsLayer*& layer);
    KEPStatus GetVertexNNormalsLayer(KEPPolySurfaceVertexNNormalsLayer*& layer) const;
    /// S_FALSE when the mesh already has its normal attribute, which is the one that GetVertexAttribute lends.
    KEPStatus RegisterVertexAttribute(KEPPolyAttribute* attribute) override;
    KEPPolyAttribute* GetVertexAttribute(int kind) const override;

    KEPStatus AddLayer(KEPIPolyLayer& layer, KEPIPolySurfaceObserver* observer) override;
    KEPStatus RemoveLayer(KEPIPolyLayer& layer) override;
    /// An added layer hides a built-in one of its class. Iterators give positions, normals and UVs first.
    KEPStatus GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const override;
    KEPStatus GetLayerIterator(KEPIPolyLayerIterator*& iterator) const override;
    KEPStatus GetLayerIterator(const _GUID& classID, KEPIPolyLayerIterator*& iterator) const override;
    /// The record of a body face is given a new vertex cell layer.
    KEPStatus RegisterObserver(KEPIPolySurfaceObserver& observer) override;
    KEPStatus UnregisterObserver(KEPIPolySurfaceObserver& observer) override;
    const KEPPolyLayerObserverContainer& GetLayersAndObservers() const { return _container; }

    // Vertices, bars and triangles.

    int GetNbVertices() const override { return _topology.Vertices().Count(); }
    int GetMinVertexIndex() const override { return 1; }
    int GetMaxVertexIndex() const override { return _topology.Vertices().MaxId(); }
    bool IsVertexDefined(int vertex) const override { return _topology.Vertices().IsDefined(vertex); }
    int GetNbTriangles() const override { return _topology.Triangles().Count(); }
    int GetMinTriangleIndex() const override { return 1; }
    int GetMaxTriangleIndex() const override { return _topology.Triangles().MaxId(); }
    bool IsTriangleDefined(int triangle) const override { return _topology.Triangles().IsDefined(triangle); }

    /// Ids come in ascending order. Those freed during a walk are skipped, and those appended are not reached.
    KEPStatus GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const override;
    KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const override;
    KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleIterator*& iterator) const override;
    KEPStatus GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const override;

    using KEPIPolyMesh::GetTriangle;
    KEPStatus GetTriangle(int triangle, int vertices[3]) const override;
    KEPStatus GetFaceFromTriangle(int triangle, int& face) const override;

    bool IsVertexReferenced(int vertex) const override;
    bool IsVertexManifold(int vertex) const override;
    bool IsHoleVertex(int vertex) const override;
    bool IsBarValid(int a, int b) const override;
    bool IsBarManifold(int a, int b) const override;
    bool IsHoleBar(int a, int b) const override;
    /// The second triangle must be a neighbour of the first.
    KEPStatus GetBar(int first, int second, int& a, int& b, int& found) const override;

    /// A vertex that was removed gives S_OK and leaves the list as it is.
    KEPStatus GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const override;
    /// In ascending order.
    KEPStatus GetTriangleNeighborsOfVertex(int vertex, KEPRawCollint& triangles) const override;
    /// In the order of the bar's ring, in which each triangle is the neighbour of the one before.
    KEPStatus GetTriangleNeighborsOfBar(int a, int b, KEPRawCollint& triangles) const override;
    KEPStatus GetTriangleNeighborsOfBar(int a, int b, int& first, int& second) const override;
    KEPStatus GetTriangleNeighborsOfTriangle(int triangle, int neighbors[3]) const override;

    // Inside one triangle. A vertex or a bar that it does not have gives E_FAIL. Corners and bars count from 0.

    KEPStatus GetVertexIndex(int triangle, int vertex, int& corner) const;
    KEPStatus GetNextVertex(int triangle, int vertex, int& next) const;
    KEPStatus GetPreviousVertex(int triangle, int vertex, int& previous) const;
    KEPStatus GetOppositeBar(int triangle, int vertex, int& a, int& b) const;
    /// The third vertex; 0, with S_OK, when the triangle has a but not b.
    KEPStatus GetOppositeVertex(int triangle, int a, int b, int& opposite) const;
    KEPStatus GetVerticesFromBarIndex(int triangle, int bar, int& a, int& b) const;
    KEPStatus GetBarIndex(int triangle, int a, int b, int& bar) const;
    /// 1 when the triangle runs from a to b, -1 when it runs from b to a.
    KEPStatus GetBarOrientation(int triangle, int a, int b, int& orientation) const;

    // Around a vertex and along a hole.

    /// One step round the centre: on to the triangle's third vertex and the triangle beyond it, 0 at a hole.
    KEPStatus GetNextVertexAndTriangle(int center, int& vertex, int& triangle) const;
    /// The vertex that follows a when the border of the hole is followed from b through a.
    KEPStatus GetNextHoleVertex(int a, int b, int& next) const;
    /// Turns round a, from the hole bar (a, b) of the triangle to the next hole bar and its triangle.
    KEPStatus GetNextHoleBar(int& triangle, int& a, int& b) const;
    /// The hole bars as pairs of vertices, then zeros.
    KEPStatus GetHoleBarsFromTriangle(int triangle, int bars[6], int& count) const;
    /// The first two neighbours that a hole bar joins to the vertex.
    KEPStatus GetHoleVertexNeighbors(int vertex, int& first, int& second) const;

    // Geometry. It needs positions.

    KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const override;
    /// The box of all vertices, kept from one call to the next.
    KEPStatus GetBoundingBox(KEPMathBox& box) const override;
    /// The same box, made afresh; S_OK even when it is empty.
    KEPStatus ComputeBoundingBox(KEPMathBox& box) const;
    /// Unit normals. Around a vertex or a bar every triangle weighs the same.
    KEPStatus GetVertexNormal(int vertex, KEPMathVector& normal) const;
    KEPStatus GetBarNormal(int a, int b, KEPMathVector& normal) const;
    KEPStatus GetTriangleNormal(int triangle, KEPMathVector& normal) const;
    /// The vertices need not be joined.
    KEPStatus GetBarLength(int a, int b, double& length) const;
    /// The longest and the shortest bar; of equal ones, the first.
    KEPStatus GetMaximumBar(int triangle, int& bar) const;
    KEPStatus GetMinimumBar(int triangle, int& bar) const;
    bool IsMaximumBar(int triangle, int a, int b) const;

private:
    KEPPolyMeshImpl();
    ~KEPPolyMeshImpl() override;

    KEPStatus FinalAddVertex(const KEPMathPoint& position, int& vertex);
    void ReuseVertexData(int vertex, const KEPMathPoint& position);
    void AppendVertexData(const KEPMathPoint& position);
    KEPStatus SplitTriangle(int triangle, int start, int end, int newVertex);
    void Renumber(std::vector<int>& vertexMap, std::vector<int>& triangleMap);
    KEPStatus ListLayers(const _GUID* classID, KEPIPolyLayerIterator*& iterator) const;

    KEPPolyTriangleTopology _topology;
    KEPRef<KEPPolyMeshImplPositionLayer> _positions;
    KEPRef<KEPPolyMeshImplNormalLayer> _normals;
    KEPRef<KEPPolyMeshImplUVLayer> _uvs;
    KEPRef<KEPIPolySurfaceSupport> _support;
    mutable KEPMathBox _box;
    mutable bool _isBoxCurrent = true;
    KEPPolyLayerObserverContainer _container; ///< Last, so that the mesh is whole while its observers are released.
};

/// Calls the mesh's PropagateOrientation; E_FAIL for a null mesh. Callers found it by name and pass the flag as a
/// byte, of which any non-zero value means true.
extern "C" KEP_EXPORT KEPStatus KEPPolyMeshImplPropagateOrientation(KEPIPolyMesh* mesh, int start,
                                                                    KEPIPolyMesh::Orientation mode,
                                                                    unsigned char invert);
