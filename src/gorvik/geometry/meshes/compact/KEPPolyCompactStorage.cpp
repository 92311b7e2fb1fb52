/*
 * Counts by capacity, so room reserved for vertices that were not added yet is included.
 */
#include "gorvik/geometry/meshes/compact/KEPPolyCompactStorage.h"

std::size_t KEPPolyCompactStorage::SizeOfVertices() const
{
    // IsFloat below needs a layer to ask.
    if (!positions)
        return 0;
    const std::size_t perVertex = (positions->IsFloat() ? sizeof(KEPMathPointf) : sizeof(KEPMathPoint)) +
                                  (normalKind != eNoNormals ? sizeof(KEPMathPointf) : 0) +
                                  (hasUVs ? sizeof(KEPMathVector2D) : 0);
    return sizeof(KEPPolyCompactFloatVertexPositionLayer) + perVertex * VertexCapacity();
}
