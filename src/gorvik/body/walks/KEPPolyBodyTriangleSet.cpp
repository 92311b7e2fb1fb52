/*
 * Holds, for each face, a heap-allocated set of triangle numbers in a hash map keyed by the face's
 * address. Insert makes the set on first use and Remove drops the entry along with its last
 * triangle, so the number of entries is also the number of faces that have a triangle.
 */
#include "gorvik/body/walks/KEPPolyBodyTriangleSet.h"

KEPStatus KEPPolyBodyTriangleSet::Insert(const KEPPolyFace* face, int triangle)
{
    std::unique_ptr<KEPSetOfInt>& triangles = _faces[face];
    if (!triangles)
        triangles = std::make_unique<KEPSetOfInt>();
    return triangles->Insert(triangle);
}

KEPStatus KEPPolyBodyTriangleSet::Remove(const KEPPolyFace* face, int triangle)
{
    const auto* triangles = _faces.Find(face);
    if (!triangles)
        return S_FALSE;
    // The status is copied first, because dropping the entry below destroys the set that this
    // pointer leads to.
    const KEPStatus status = (*triangles)->Remove(triangle);
    if ((*triangles)->IsEmpty())
        _faces.Remove(face);
    return status;
}

KEPStatus KEPPolyBodyTriangleSet::RemoveAll()
{
    _faces.RemoveAll();
    return S_OK;
}

const KEPSetOfInt* KEPPolyBodyTriangleSet::Find(const KEPPolyFace* face) const
{
    const auto* triangles = _faces.Find(face);
    return triangles ? triangles->get() : nullptr;
}

bool KEPPolyBodyTriangleSet::Find(const KEPPolyFace* face, int triangle) const
{
    const KEPSetOfInt* triangles = Find(face);
    return triangles && triangles->Contains(triangle);
}

unsigned int KEPPolyBodyTriangleSet::GetNbTriangles() const
{
    unsigned int count = 0;
    for (const auto& [face, triangles] : _faces)
        count += triangles->Size();
    return count;
}

unsigned int KEPPolyBodyTriangleSet::GetNbTriangles(const KEPPolyFace* face) const
{
    const KEPSetOfInt* triangles = Find(face);
    return triangles ? triangles->Size() : 0;
}
