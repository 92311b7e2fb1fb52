#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

/// Copies geometry between objects of any class, adding to what the target holds.
///
/// Maps go from source ids to target ids. A layer that either side lacks is skipped, and so is a triangle that the
/// target refuses with S_FALSE. The first failure to add an element or to copy a position ends a copy, and is its
/// answer. Copying all of an object into itself gives E_FAIL.
class KEP_EXPORT KEPPolyMeshCopier {
public:
    /// Every vertex, with its position, normal, UV and default texture coordinates, and every triangle.
    /// Normals are transformed as plain vectors, to unit length; a mirror inverts the triangles.
    static KEPStatus Copy(const KEPIPolyMesh& source, const KEPMathTransformation* transformation, KEPIPolyMesh& target,
                          KEPMapOfIntToInt* vertexMap = nullptr, KEPMapOfIntToInt* triangleMap = nullptr);
    static KEPStatus Copy(const KEPIPolyMesh& source, KEPIPolyMesh& target, KEPMapOfIntToInt* vertexMap = nullptr,
                          KEPMapOfIntToInt* triangleMap = nullptr);
    /// One vertex, with its position, normal and UV.
    static KEPStatus Copy(const KEPIPolyMesh& source, KEPIPolyMesh& target, int vertex, int& newVertex);
    /// The triangles alone, on vertices that the target already has.
    static KEPStatus CopyMeshTriangles(const KEPIPolyMesh& source, KEPIPolyMesh& target,
                                       const KEPMapOfIntToInt& vertexMap, KEPMapOfIntToInt* triangleMap, bool invert);
    /// What Copy leaves out: the other texture-coordinate sets and, for a copy in the same place, the certificate.
    static KEPStatus CopyDataLayers(const KEPIPolySurface& source, const KEPMathTransformation* transformation,
                                    KEPIPolySurface& target, const KEPMapOfIntToInt& vertexMap);

    /// These two copy positions, tangents and W values, but neither the closed flag nor the support.
    static KEPStatus Copy(const KEPIPolyCurve& curve, KEPPolyLine& line, KEPMapOfIntToInt* vertexMap = nullptr);
    /// Positions are written to the target's surface. E_FAIL for a surface vertex that the map lacks.
    static KEPStatus Copy(const KEPIPolySurfaceVertexLine& source, KEPIPolySurfaceVertexLine& target,
                          const KEPMapOfIntToInt& surfaceVertexMap);

    /// The position alone; always S_OK.
    static KEPStatus Copy(const KEPIPolyPoint& source, KEPPolyPoint& target);
};
