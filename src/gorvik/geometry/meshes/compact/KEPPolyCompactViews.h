/*
 * Presents the storage of the compact meshes through the layer and iterator interfaces. Two
 * lookups hide whether normals are kept per vertex or shared, and the normal views turn a null
 * record into a status. Templates supply the reading side for const and writable storage alike,
 * and the writable layers add Set to it. The iterators keep little more than an id and ask for the
 * count as they go, so they follow a mesh that grows.
 */
#pragma once

#include "gorvik/geometry/containers/KEPPolyFlatStorage.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactStorage.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

#include <tuple>

// The layers and iterators that both compact meshes hand out, for the caller to release. They read the mesh's storage
// at each call and, unless they say so, hold no reference on the mesh, which they must not outlive. The read-only
// compact mesh hands out the same classes over its storage, under the names of their twins below.

/// Null when the vertex has no normal.
template <class Storage>
auto* KEPPolyFindCompactNormal(Storage& storage, int vertex)
{
    // A shared normal sits in record 1 whatever the vertex, so the id has to be checked on its
    // own. In a mesh of 5 vertices, vertex 4 reads record 1, while vertex 7 gets null instead of
    // the shared normal.
    const bool isShared = storage.normalKind == KEPPolyCompactStorage::eUniqueNormal;
    return storage.HasVertex(vertex) ? KEPPolyFindRecord(storage.normals, isShared ? 1 : vertex) : nullptr;
}

/// Null unless all vertices share one normal.
inline const KEPMathPointf* KEPPolyFindUniqueNormal(const KEPPolyCompactStorage& storage)
{
    // No vertex id is involved: the shared normal is the first record.
    return storage.normalKind == KEPPolyCompactStorage::eUniqueNormal ? storage.normals.data() : nullptr;
}

template <class Interface, class Storage>
class KEP_EXPORT KEPPolyCompactNormalView : public Interface {
public:
    explicit KEPPolyCompactNormalView(Storage& storage) : _storage(storage) {}

    using Interface::Get;
    KEPStatus Get(int vertex, KEPMathVector& normal) const override
    {
        // When this fails, the caller's vector keeps its former value.
        return Read(KEPPolyFindCompactNormal(_storage, vertex), normal) ? S_OK : E_FAIL;
    }
    KEPStatus HasUniqueNormal(KEPMathVector& normal) const override
    {
        // Normals that differ by vertex are no error, hence S_FALSE. It passes a SUCCEEDED test,
        // so callers must compare with S_OK.
        return Read(KEPPolyFindUniqueNormal(_storage), normal) ? S_OK : S_FALSE;
    }

protected:
    Storage& _storage;

private:
    static bool Read(const KEPMathPointf* stored, KEPMathVector& normal)
    {
        if (stored)
            normal = {stored->x, stored->y, stored->z};
        return stored != nullptr;
    }
};

using KEPPolyCompactConstVertexNormalConstLayer =
    KEPPolyCompactNormalView<KEPIPolySurfaceVertexNormalConstLayer, const KEPPolyCompactStorage>;

/// The one view that keeps its mesh alive.
class KEP_EXPORT KEPPolyCompactVertexNormalConstLayer final : public KEPPolyCompactConstVertexNormalConstLayer {
public:
    // The storage must be the one inside this mesh, since the reference taken on the mesh is what
    // keeps it valid.
    KEPPolyCompactVertexNormalConstLayer(const KEPIPolyMesh& mesh, const KEPPolyCompactStorage& storage)
        : KEPPolyCompactNormalView(storage), _mesh(KEPShare(&mesh))
    {}

private:
    KEPRef<const KEPIPolyMesh> _mesh;
};

class KEP_EXPORT KEPPolyCompactVertexNormalLayer final
    : public KEPPolyCompactNormalView<KEPIPolySurfaceVertexNormalLayer, KEPPolyCompactStorage> {
public:
    using KEPPolyCompactNormalView::KEPPolyCompactNormalView;

    KEPStatus Set(int vertex, const KEPMathVector& normal) override
    {
        // With a shared normal this is record 1 for every vertex, so setting vertex 3 changes the
        // normal of all the others too.
        KEPMathPointf* stored = KEPPolyFindCompactNormal(_storage, vertex);
        if (!stored)
            return E_FAIL;
        *stored = KEPMathPointf(KEPMathPoint(normal));
        return S_OK;
    }
};

class KEP_EXPORT KEPPolyCompactVertexFloatNormalConstLayer final : public KEPIPolyVertexFloatNormalConstLayer {
public:
    explicit KEPPolyCompactVertexFloatNormalConstLayer(const KEPPolyCompactStorage& storage) : _storage(storage) {}

    KEPStatus Get(int vertex, float& x, float& y, float& z) const override
    {
        return Read(KEPPolyFindCompactNormal(_storage, vertex), x, y, z) ? S_OK : E_FAIL;
    }
    KEPStatus HasUniqueNormal(float& x, float& y, float& z) const override
    {
        // As in the double form, S_FALSE leaves the three floats untouched.
        return Read(KEPPolyFindUniqueNormal(_storage), x, y, z) ? S_OK : S_FALSE;
    }

private:
    static bool Read(const KEPMathPointf* stored, float& x, float& y, float& z)
    {
        if (stored)
            std::tie(x, y, z) = std::tie(stored->x, stored->y, stored->z);
        return stored != nullptr;
    }

    const KEPPolyCompactStorage& _storage;
};

template <class Interface, class Storage>
class KEP_EXPORT KEPPolyCompactUVView : public Interface {
public:
    explicit KEPPolyCompactUVView(Storage& storage) : _storage(storage) {}

    KEPStatus Get(int vertex, double& u, double& v) const override
    {
        // The record alone decides, not hasUVs. On failure u and v stay as they were.
        const KEPMathVector2D* stored = KEPPolyFindRecord(_storage.uvs, vertex);
        if (!stored)
            return E_FAIL;
        u = stored->x;
        v = stored->y;
        return S_OK;
    }

protected:
    Storage& _storage;
};

using KEPPolyCompactVertexUVConstLayer =
    KEPPolyCompactUVView<KEPIPolySurfaceVertexUVConstLayer, const KEPPolyCompactStorage>;

class KEP_EXPORT KEPPolyCompactVertexUVLayer final
    : public KEPPolyCompactUVView<KEPIPolySurfaceVertexUVLayer, KEPPolyCompactStorage> {
public:
    using KEPPolyCompactUVView::KEPPolyCompactUVView;

    KEPStatus Set(int vertex, double u, double v) override
    {
        // Writes straight into the array. Unlike a change of position, it is reported to no owner.
        KEPMathVector2D* stored = KEPPolyFindRecord(_storage.uvs, vertex);
        if (!stored)
            return E_FAIL;
        *stored = {u, v};
        return S_OK;
    }
};

class KEP_EXPORT KEPPolyCompactVertexFloatPositionConstLayer final : public KEPIPolyVertexFloatPositionConstLayer {
public:
    explicit KEPPolyCompactVertexFloatPositionConstLayer(const KEPPolyCompactVertexPositionLayer& positions)
        : _positions(positions)
    {}

    KEPStatus Get(int vertex, float& x, float& y, float& z) const override
    {
        KEPMathPoint position;
        KEP_TRY(_positions.Get(vertex, position));
        // The layer's Get widened the stored floats to double. Narrowing them again gives back the
        // same values, because every float is exact as a double.
        const KEPMathPointf narrowed(position);
        std::tie(x, y, z) = std::tie(narrowed.x, narrowed.y, narrowed.z);
        return S_OK;
    }

private:
    // Bound to the position layer itself, without a reference on it, so the layer has to stay
    // alive as long as this view.
    const KEPPolyCompactVertexPositionLayer& _positions;
};

/// Walks the ids from 1 to a count, which it reads at each step. The id is 0 at the end.
template <class Interface, int (*CountOf)(const KEPPolyCompactStorage&)>
class KEP_EXPORT KEPPolyCompactIndexIterator final : public Interface {
public:
    explicit KEPPolyCompactIndexIterator(const KEPPolyCompactStorage& storage) : _storage(storage) { Begin(); }

    // On an empty mesh 1 is already above the count, so the walk starts at its end.
    void Begin() override { MoveTo(1); }
    bool End() const override { return _id == 0; }
    int Get() const override { return _id; }
    void operator++() override
    {
        // Without this test, a step past the end would go from 0 to 1 and start the walk again.
        if (!End())
            MoveTo(_id + 1);
    }

private:
    // With a count of 3 the ids run 1, 2, 3, and then 4 becomes 0. An item appended before that
    // last step is still reached.
    void MoveTo(int id) { _id = id <= CountOf(_storage) ? id : 0; }

    const KEPPolyCompactStorage& _storage;
    int _id = 0;
};

// The two counters are plain functions so that they can serve as template arguments of the
// iterator.
inline int KEPPolyCountCompactVertices(const KEPPolyCompactStorage& storage)
{
    return storage.NbVertices();
}

inline int KEPPolyCountCompactTriangles(const KEPPolyCompactStorage& storage)
{
    return static_cast<int>(storage.triangles.size());
}

using KEPPolyCompactVertexIterator =
    KEPPolyCompactIndexIterator<KEPIPolySurfaceVertexIterator, KEPPolyCountCompactVertices>;
using KEPPolyCompactFacetIterator =
    KEPPolyCompactIndexIterator<KEPIPolyMeshTriangleIterator, KEPPolyCountCompactTriangles>;

// Here the id keeps growing, and End compares it with the current count. After 2 triangles it
// stands at 3, and appending a third makes End false again. It takes the mesh rather than the
// storage, because Get passes the id on to GetTriangle.
class KEP_EXPORT KEPPolyCompactTriangleVertexIterator final : public KEPIPolyMeshTriangleVertexIterator {
public:
    explicit KEPPolyCompactTriangleVertexIterator(const KEPIPolyMesh& mesh) : _mesh(mesh) {}

    void Begin() override { _triangle = 1; }
    bool End() const override { return _triangle > _mesh.GetNbTriangles(); }
    void operator++() override { ++_triangle; }
    KEPStatus Get(int vertices[3]) const override { return _mesh.GetTriangle(_triangle, vertices); }

private:
    const KEPIPolyMesh& _mesh;
    int _triangle = 1;
};

using KEPPolyCompactLayerIterator = KEPPolyLayerListIterator;

// The views and the iterator of the read-only compact mesh.

using KEPPolyCompactConstVertexFloatNormalConstLayer = KEPPolyCompactVertexFloatNormalConstLayer;
using KEPPolyCompactConstVertexUVConstLayer = KEPPolyCompactVertexUVConstLayer;
using KEPPolyCompactConstVertexIterator = KEPPolyCompactVertexIterator;
