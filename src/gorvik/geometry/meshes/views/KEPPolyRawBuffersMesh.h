#pragma once

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

/// Shows display buffers, which the caller keeps alive and unchanged, as a read-only mesh. It copies nothing.
///
/// A vertex is numbered by the offset of its x coordinate among the positions. Triangles are numbered from 1: first the
/// isolated ones, then a block for each strip, then one for each fan. Every block is as long as the longest of its
/// kind, so that some numbers are unused: walk the triangle iterator. The mesh gives its triangles and its layers,
/// which must not outlive it, and nothing else: no vertex walk, neighbourhood, position query or visit.
class KEP_EXPORT KEPPolyRawBuffersMesh : public KEPPolyMeshBaseConst {
public:
    /// Any array may be null. Reads are checked against the numbers of positions and normals, unless those are 0.
    /// All vertices share the first normal when uniqueNormal is set or the number of normals is 3.
    /// Triangles whose numbers would not fit an int fail an assertion, and the mesh then has none.
    KEPPolyRawBuffersMesh(const float* positions, int nbPositions, const float* normals, int nbNormals,
                          const float* uvs, int nbUVs, const float* textureCoords, int textureDimension,
                          const float* tangents, const float* binormals, const int* triangles, int nbTriangles,
                          const int* strips, int nbStrips, const int* stripLengths, const int* fans, int nbFans,
                          const int* fanLengths, bool uniqueNormal);

    int GetNbTriangles() const override { return _nbTriangles; }
    KEPStatus GetTriangle(int triangle, int vertices[3]) const override;
    /// Appends to the list.
    KEPStatus GetFacet(int facet, KEPRawCollint& vertices) const override;
    /// The iterator stands at its end until Begin.
    KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleIterator*& iterator) const override;
    /// Of the vertices that triangles use; 1 and 0 when there is none.
    int GetMinVertexIndex() const override { return _minVertex; }
    int GetMaxVertexIndex() const override { return _maxVertex; }

    // Strips and fans count from 0, the triangles within them from 1.
    int GetNbIsolatedTriangles() const { return _nbIsolated; }
    int GetNbStrips() const { return _strips.Count(); }
    int GetNbFans() const { return _fans.Count(); }
    int GetNbStripTriangles(int strip) const { return _strips.NbTriangles(strip); }
    int GetNbFanTriangles(int fan) const { return _fans.NbTriangles(fan); }
    /// The number of entries in the three index arrays.
    int GetMaxNbVertices() const;
    int MakeIsolatedTriangleIndex(int triangle) const { return triangle; }
    int MakeStripTriangleIndex(int strip, int triangle) const { return _strips.MakeIndex(strip, triangle); }
    int MakeFanTriangleIndex(int fan, int triangle) const { return _fans.MakeIndex(fan, triangle); }

    // No layer can be written: their setters give E_FAIL.
    using KEPIPolyMesh::GetVertexPositionLayer;
    KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionConstLayer*& layer) const override;
    KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalLayer*& layer) override;
    KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const override;
    KEPStatus GetVertexUVLayer(KEPIPolySurfaceVertexUVLayer*& layer) override;
    KEPStatus GetVertexUVLayer(KEPIPolySurfaceVertexUVConstLayer*& layer) const override;
    KEPStatus GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordLayer*& layer) override;
    KEPStatus GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordConstLayer*& layer) const override;

    // What the mesh does not answer.

    int GetNbVertices() const override { return 0; }
    int GetMinTriangleIndex() const override { return 0; }
    int GetMaxTriangleIndex() const override { return 0; }
    bool IsVertexDefined(int) const override { return false; }
    bool IsTriangleDefined(int) const override { return false; }
    KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const override
    {
        return KEPHandOutNothing(iterator);
    }
    using KEPIPolyMesh::GetOrientedBarTangentLayer;
    KEPStatus GetOrientedBarTangentLayer(KEPIPolySurfaceOrientedBarTangentLayer*& layer) override
    {
        return Refuse(layer, E_NOTIMPL);
    }
    KEPStatus GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const override { return Refuse(iterator); }
    KEPStatus GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const override
    {
        return Refuse(neighborhood);
    }
    KEPStatus GetSupport(KEPIPolySurfaceSupport*& support) const override { return Refuse(support); }
    KEPStatus SetSupport(KEPIPolySurfaceSupport*) override { return E_FAIL; }
    KEPStatus Accept(KEPIPolySurface&, KEPPolySurfaceVisitor&) override { return E_FAIL; }
    KEPStatus Accept(const KEPIPolySurface&, KEPPolySurfaceConstVisitor&) const override { return E_FAIL; }
    KEPStatus GetTriangle(int, int[3], int[3]) const override { return E_FAIL; }
    KEPStatus Reserve(int, int) override { return E_FAIL; }
    KEPStatus GetBoundingBox(KEPMathBox&) const override { return E_FAIL; }
    KEPStatus GetBar(int, int, int&, int&, int&) const override { return E_FAIL; }
    KEPStatus GetTrianglesFromFace(int, KEPRawCollint&) const override { return E_FAIL; }
    KEPStatus GetVertexPosition(int, KEPMathPoint&) const override { return E_FAIL; }
    KEPStatus AddVertices(int, const float*, int&) override { return E_FAIL; }
    KEPStatus RemoveVertices(const KEPRawCollint&) override { return E_FAIL; }
    KEPStatus GetVertices(KEPRawCollint&) const override { return E_FAIL; }
    KEPStatus AddTriangles(int, const KEPMathPoint*, int, const int*, int) override { return E_FAIL; }
    KEPStatus AddTriangles(int, const double*, int, const int*, int) override { return E_FAIL; }
    KEPStatus GetTriangles(int&, KEPMathPoint*&, int&, int*&) const override { return E_FAIL; }
    KEPStatus GetTriangles(int&, double*&, int&, int*&) const override { return E_FAIL; }
    KEPStatus GetTriangles(KEPRawCollint&) const override { return E_FAIL; }
    KEPStatus RemoveTriangles(const KEPRawCollint&, bool) override { return E_FAIL; }
    KEPStatus EndModification() override { return E_FAIL; }

protected:
    // By the ranges of the blocks, unused numbers included.
    bool IsAnIsolatedTriangle(int triangle) const { return triangle >= 1 && triangle <= _nbIsolated; }
    bool IsAStripTriangle(int triangle) const { return _strips.Covers(triangle); }
    bool IsAFanTriangle(int triangle) const { return _fans.Covers(triangle); }
    int GetMinIsolatedTriangleIndex() const { return 1; }
    int GetMaxIsolatedTriangleIndex() const { return _nbIsolated; }
    int GetMinStripTriangleIndex() const { return _strips.base + 1; }
    int GetMaxStripTriangleIndex() const { return static_cast<int>(_strips.MaxIndex()); }
    int GetMinFanTriangleIndex() const { return _fans.base + 1; }
    int GetMaxFanTriangleIndex() const { return static_cast<int>(_fans.MaxIndex()); }
    int GetStripTriangleBase() const { return _strips.base; }
    int GetStripTriangleStride() const { return _strips.stride; }
    int GetFanTriangleBase() const { return _fans.base; }
    int GetFanTriangleStride() const { return _fans.stride; }

private:
    friend class KEPPolyRawBuffersMeshTriangleIterator;

    /// The strips, or the fans.
    struct KEP_EXPORT Runs {
        Runs() = default;
        Runs(const int* runVertices, int count, const int* lengths);

        int Count() const { return static_cast<int>(starts.size()) - 1; }
        int NbTriangles(int run) const;
        int MakeIndex(int run, int triangle) const
        {
            return static_cast<int>(base + std::int64_t(run) * stride + triangle);
        }
        std::int64_t MaxIndex() const { return base + std::int64_t(Count()) * stride; }
        bool Covers(int triangle) const { return triangle > base && triangle <= MaxIndex(); }
        /// The vertices of the triangle's run, and its rank there from 0; null for a number that is not in use here.
        const int* Find(int triangle, int& rank) const;

        const int* vertices = nullptr;
        std::vector<std::int64_t> starts = {0}; ///< With the end of the last run.
        int base = 0;                           ///< The number before the first block.
        int stride = 0;
    };

    template <class T>
    static KEPStatus Refuse(T*& out, KEPStatus status = E_FAIL)
    {
        out = nullptr;
        return status;
    }

    bool NumberTriangles();
    void MeasureTriangles();
    KEPRef<KEPIPolySurfaceVertexNormalLayer> MakeNormalLayer() const;
    KEPRef<KEPIPolySurfaceVertexUVLayer> MakeUVLayer() const;
    KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> MakeTextureCoordLayer() const;

    const float* _positions;
    int _nbPositions;
    const float* _normals;
    int _nbNormals;
    bool _hasUniqueNormal;
    const float* _uvs;
    const float* _textureCoords;
    int _textureDimension;
    const float* _tangents;
    const float* _binormals;

    const int* _isolated;
    int _nbIsolated;
    Runs _strips;
    Runs _fans;
    int _nbTriangles = 0;
    int _minVertex = 1;
    int _maxVertex = 0;
};
