/*
 * Moves vertices and triangles in and out of a mesh in bulk, through plain arrays and id lists.
 * The triangle forms differ in how positions are laid out, and share one template for adding and
 * one for reading, which reach the arrays through LoadPoint and StorePoint. On the way in, array
 * indices become the ids that the mesh gives; on the way out, ids become indices counted from 0.
 * Listing and removing by id go through two smaller helpers. Nothing is rolled back when an
 * addition fails midway.
 */
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <algorithm>
#include <memory>
#include <span>

namespace {

/// An array of positions holds points, or three coordinates for each.
template <class Element>
constexpr std::size_t ElementsPerPoint = std::is_same_v<Element, KEPMathPoint> ? 1 : 3;

// The index counts points, not elements: in a coordinate array, index 2 reads elements 6, 7 and 8.
template <class Element>
KEPMathPoint LoadPoint(const Element* array, std::size_t index)
{
    if constexpr (ElementsPerPoint<Element> == 1)
        return array[index];
    else
        return {array[3 * index], array[3 * index + 1], array[3 * index + 2]};
}

template <class Element>
void StorePoint(Element* array, std::size_t index, const KEPMathPoint& point)
{
    if constexpr (ElementsPerPoint<Element> == 1) {
        array[index] = point;
    } else {
        // The cast narrows each coordinate when the array is of float.
        for (int axis = 0; axis < 3; ++axis)
            array[3 * index + axis] = static_cast<Element>(point[axis]);
    }
}

/// An output array, which reaches the caller only at Commit when it had to be made.
template <class Element>
class OutputArray {
public:
    // A null output asks for a new array, held here so that an early return frees it and leaves
    // the caller's pointer null. A non-null output is either the caller's own array, written in
    // place, or the Unwanted mark.
    OutputArray(Element*& output, std::size_t size) : _output(output), _made(output ? nullptr : new Element[size]) {}

    /// Null when the caller does not want the array.
    Element* Get() const
    {
        if (_made)
            return _made.get();
        return _output == KEPIPolyMesh::Unwanted<Element>() ? nullptr : _output;
    }

    // Passes ownership of a made array to the caller, to be freed with delete[]. An array that the
    // caller supplied is left as it is.
    void Commit()
    {
        if (_made)
            _output = _made.release();
    }

private:
    Element*& _output;
    std::unique_ptr<Element[]> _made;
};

// Indices refer to the positions passed in, from 0 to nbVertices - 1, not to vertices already in
// the mesh.
template <class Element>
KEPStatus AddIndexedTriangles(KEPIPolyMesh& mesh, int nbVertices, const Element* positions, int nbTriangles,
                              const int* indices, int face)
{
    if (nbVertices < 1 || nbTriangles < 1 || !positions || !indices)
        return E_FAIL;
    // Widened before multiplying, so that a large triangle count does not overflow int. The whole
    // list is checked before the first AddVertex, so a bad index leaves the mesh unchanged.
    const std::span corners(indices, 3 * static_cast<std::size_t>(nbTriangles));
    if (std::any_of(corners.begin(), corners.end(), [&](int index) { return index < 0 || index >= nbVertices; }))
        return E_FAIL;

    std::vector<int> ids(nbVertices);
    for (std::size_t index = 0; index < ids.size(); ++index)
        KEP_TRY(mesh.AddVertex(LoadPoint(positions, index), ids[index]));
    for (std::size_t first = 0; first < corners.size(); first += 3) {
        const int vertices[3] = {ids[corners[first]], ids[corners[first + 1]], ids[corners[first + 2]]};
        // A triangle with a repeated corner, such as 0, 1, 1, is skipped without an error, so the
        // mesh may gain fewer than nbTriangles. Ids are compared rather than indices, which also
        // catches two positions that were given the same id.
        if (int triangle = 0; vertices[0] != vertices[1] && vertices[1] != vertices[2] && vertices[2] != vertices[0])
            KEP_TRY(mesh.AddTriangle(vertices, triangle, face));
    }
    return S_OK;
}

// The counts are set even when both arrays are Unwanted, so a caller can ask for the sizes first.
// With no triangles the result is S_OK, zero counts and untouched pointers.
template <class Element>
KEPStatus GetIndexedTriangles(const KEPIPolyMesh& mesh, int& nbVertices, Element*& positions, int& nbTriangles,
                              int*& indices)
{
    nbVertices = nbTriangles = 0;
    const auto triangles = KEPPolyTrianglesOf(mesh);
    if (!triangles)
        return E_FAIL;

    KEPMapOfIntToInt indexOfVertex(mesh.GetNbVertices());
    std::vector<int> corners;
    for (const int triangle : KEPEach(triangles)) {
        int vertices[3];
        KEP_TRY(mesh.GetTriangle(triangle, vertices));
        // A vertex gets the next index when first met: triangles 7, 9, 4 and 4, 9, 12 give corners
        // 0, 1, 2, 2, 1, 3 and four positions. Vertices that no triangle uses are left out.
        for (const int vertex : vertices)
            corners.push_back(indexOfVertex.FindOrInsert(vertex, indexOfVertex.Size()).first);
    }
    if (corners.empty())
        return S_OK;

    OutputArray<Element> outPositions(positions, indexOfVertex.Size() * ElementsPerPoint<Element>);
    OutputArray<int> outIndices(indices, corners.size());
    if (Element* array = outPositions.Get()) {
        const auto layer = KEPPolyPositionsOf(mesh);
        for (const auto& [vertex, index] : indexOfVertex) {
            KEPMathPoint position;
            if (layer)
                KEP_TRY(layer->Get(vertex, position));
            StorePoint(array, index, position);
        }
    }
    if (int* array = outIndices.Get())
        std::copy(corners.begin(), corners.end(), array);

    // Reached only once nothing more can fail, so a failure leaves the counts at 0 and hands over
    // no array.
    outPositions.Commit();
    outIndices.Commit();
    nbVertices = indexOfVertex.Size();
    nbTriangles = static_cast<int>(corners.size() / 3);
    return S_OK;
}

KEPStatus ListIds(const KEPRef<KEPIPolyIndexIterator>& iterator, KEPRawCollint& ids)
{
    ids.RemoveAll();
    for (const int id : KEPEach(iterator))
        ids.Append(id);
    // E_FAIL tells a missing iterator from an empty one, which gives S_OK and an empty list.
    return iterator ? S_OK : E_FAIL;
}

// Goes on after a failure, so the other ids are still tried; E_FAIL then says that at least one
// was refused.
template <class Remove>
KEPStatus RemoveEach(const KEPRawCollint& ids, Remove remove)
{
    KEPStatus status = S_OK;
    for (const int id : ids) {
        if (KEPFailed(remove(id)))
            status = E_FAIL;
    }
    return status;
}

} // namespace

KEPStatus KEPIPolyMesh::DummyAddVertices(int count, const float* coordinates, int& first)
{
    int firstAdded = 0;
    if (count < 1 || !coordinates || KEPFailed(AddVertex(LoadPoint(coordinates, 0), firstAdded)))
        return E_FAIL;
    for (int index = 1; index < count; ++index) {
        // The caller learns only the first id, so the others must follow it without a gap: if the
        // first is 5, the next two must be 6 and 7. On failure, first is not written.
        if (int vertex = 0; KEPFailed(AddVertex(LoadPoint(coordinates, index), vertex)) || vertex != firstAdded + index)
            return E_FAIL;
    }
    first = firstAdded;
    return S_OK;
}

KEPStatus KEPIPolyMesh::DummyRemoveVertices(const KEPRawCollint& vertices)
{
    return RemoveEach(vertices, [&](int vertex) { return RemoveVertex(vertex); });
}

KEPStatus KEPIPolyMesh::DummyGetVertices(KEPRawCollint& vertices) const
{
    return ListIds(KEPPolyVerticesOf(*this), vertices);
}

KEPStatus KEPIPolyMesh::DummyAddTriangles(int nbVertices, const KEPMathPoint* positions, int nbTriangles,
                                          const int* indices, int face)
{
    return AddIndexedTriangles(*this, nbVertices, positions, nbTriangles, indices, face);
}

KEPStatus KEPIPolyMesh::DummyAddTriangles(int nbVertices, const double* coordinates, int nbTriangles,
                                          const int* indices, int face)
{
    return AddIndexedTriangles(*this, nbVertices, coordinates, nbTriangles, indices, face);
}

KEPStatus KEPIPolyMesh::DummyGetTriangles(int& nbVertices, KEPMathPoint*& positions, int& nbTriangles,
                                          int*& indices) const
{
    return GetIndexedTriangles(*this, nbVertices, positions, nbTriangles, indices);
}

KEPStatus KEPIPolyMesh::DummyGetTriangles(int& nbVertices, double*& coordinates, int& nbTriangles, int*& indices) const
{
    return GetIndexedTriangles(*this, nbVertices, coordinates, nbTriangles, indices);
}

KEPStatus KEPIPolyMesh::DummyGetTriangles(int& nbVertices, float*& coordinates, int& nbTriangles, int*& indices) const
{
    return GetIndexedTriangles(*this, nbVertices, coordinates, nbTriangles, indices);
}

KEPStatus KEPIPolyMesh::DummyGetTriangles(KEPRawCollint& triangles) const
{
    return ListIds(KEPPolyTrianglesOf(*this), triangles);
}

KEPStatus KEPIPolyMesh::DummyRemoveTriangles(const KEPRawCollint& triangles, bool removeVertices)
{
    return RemoveEach(triangles, [&](int triangle) { return RemoveTriangle(triangle, removeVertices); });
}
