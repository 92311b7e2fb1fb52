/*
 * Computes where a mesh point definition lies by blending the positions of its counted vertices.
 */
#include "gorvik/platform/interfaces/KEPPolyMeshPointDef.h"

KEPStatus KEPPolyComputePosition(const KEPIPolyVertexPositionConstLayer& positions,
                                 const KEPPolyMeshPointDef& definition, KEPMathPoint& position)
{
    const int count = definition.GetNbVertices();
    if (count < 2)
        return count == 0 ? E_FAIL : positions.Get(definition.vertices[0], position);

    KEPMathVector sum;
    for (int i = 0; i < count; ++i) {
        KEPMathPoint corner;
        KEP_TRY(positions.Get(definition.vertices[i], corner));
        // Weights are used as given, not normalised: 0.25 and 0.75 on x = 0 and x = 4 give 3.
        sum += corner.ToVector() * definition.weights[i];
    }
    position = KEPMathPoint(sum);
    return S_OK;
}
