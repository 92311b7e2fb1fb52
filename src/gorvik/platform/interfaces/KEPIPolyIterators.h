#pragma once

#include "gorvik/platform/base/KEPRefCounted.h"
#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

#include <array>

// Iterators hold no reference on what they walk. KEPEach makes a range of any of them.

/// Walks ids.
class KEP_EXPORT KEPIPolyIndexIterator : public KEPPolyRefCounted {
public:
    virtual void Begin() = 0;
    virtual bool End() const = 0;
    virtual int Get() const = 0;
    virtual void operator++() = 0;

    int operator*() const { return Get(); }
};

class KEP_EXPORT KEPIPolyCurveVertexIterator : public KEPIPolyIndexIterator {};
class KEP_EXPORT KEPIPolySurfaceVertexIterator : public KEPIPolyIndexIterator {};
class KEP_EXPORT KEPIPolySurfaceFacetIterator : public KEPIPolyIndexIterator {};
class KEP_EXPORT KEPIPolyMeshTriangleIterator : public KEPIPolySurfaceFacetIterator {};

/// Walks the triangles of a mesh and gives the three vertices of each.
class KEP_EXPORT KEPIPolyMeshTriangleVertexIterator : public KEPPolyRefCounted {
public:
    virtual void Begin() = 0;
    virtual bool End() const = 0;
    virtual void operator++() = 0;
    virtual KEPStatus Get(int vertices[3]) const = 0;

    /// Three zeros when the triangle cannot be read.
    std::array<int, 3> operator*() const
    {
        std::array<int, 3> vertices{};
        return KEPSucceeded(Get(vertices.data())) ? vertices : std::array<int, 3>{};
    }
};

/// Walks surfaces, which it lends. It is not counted: whoever receives one deletes it.
class KEP_EXPORT KEPIPolySurfaceIterator {
public:
    virtual ~KEPIPolySurfaceIterator() = default;

    virtual void Begin() = 0;
    virtual bool End() const = 0;
    virtual void operator++() = 0;
    virtual KEPIPolySurface* operator*() const = 0;

    KEPIPolySurface* operator->() const { return **this; }
};
