#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

#include <memory>

/// A set of triangles of a body, face by face. A face is present while it has a triangle.
class KEP_EXPORT KEPPolyBodyTriangleSet {
public:
    explicit KEPPolyBodyTriangleSet(unsigned int expectedNbFaces = 0) : _faces(static_cast<int>(expectedNbFaces)) {}
    KEPPolyBodyTriangleSet(const KEPPolyBodyTriangleSet&) = delete;
    KEPPolyBodyTriangleSet& operator=(const KEPPolyBodyTriangleSet&) = delete;

    /// S_FALSE when the triangle is already there.
    KEPStatus Insert(const KEPPolyFace* face, int triangle);
    /// S_FALSE when it is not there.
    KEPStatus Remove(const KEPPolyFace* face, int triangle);
    KEPStatus RemoveAll();

    /// The triangles of a face, lent while it is present; else null.
    const KEPSetOfInt* Find(const KEPPolyFace* face) const;
    bool Find(const KEPPolyFace* face, int triangle) const;

    unsigned int GetNbFaces() const { return _faces.Size(); }
    unsigned int GetNbTriangles() const;
    unsigned int GetNbTriangles(const KEPPolyFace* face) const;

private:
    KEPHashMap<const KEPPolyFace*, std::unique_ptr<KEPSetOfInt>> _faces;
};
