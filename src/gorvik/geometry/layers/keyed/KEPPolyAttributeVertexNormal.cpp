/*
 * Wraps a layer of keyed normals as a mesh attribute with its own class ID, which Cast compares
 * before its static_cast. The constructor shares the caller's layer or makes a new one, so the
 * other methods use _NormalLayer without a null test.
 */
#include "gorvik/geometry/layers/keyed/KEPPolyAttributeVertexNormal.h"

const _GUID KEPPolyAttributeVertexNormal::_ClassID = {
    0x16343FF8, 0xC08D, 0x45C4, {0x98, 0x0F, 0x94, 0xB8, 0x10, 0xFA, 0x36, 0xBB}};

KEPPolyAttributeVertexNormal::KEPPolyAttributeVertexNormal(KEPPolySurfaceVertexNNormalsLayer* layer)
    : _NormalLayer(layer ? KEPShare(layer) : KEPMake<KEPPolySurfaceVertexNNormalsLayer>())
{}

KEPPolyAttributeVertexNormal* KEPPolyAttributeVertexNormal::Cast(KEPIPolyLayer* layer)
{
    return layer && layer->GetClassID() == ClassID() ? static_cast<KEPPolyAttributeVertexNormal*>(layer) : nullptr;
}

KEPStatus KEPPolyAttributeVertexNormal::GetNormal(int vertex, float& x, float& y, float& z, int key) const
{
    KEPMathVector normal;
    const KEPStatus status = GetNormal(vertex, normal, key);
    x = static_cast<float>(normal.x);
    y = static_cast<float>(normal.y);
    z = static_cast<float>(normal.z);
    return status;
}
