#include "gorvik/geometry/copy/KEPPolyMeshConsistentOrientationChecker.h"

#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

KEPStatus KEPPolyMeshConsistentOrientationChecker::Check(const KEPIPolyMesh& mesh) const
{
    KEPRef<KEPIPolyMeshTriangleVertexIterator> triangles;
    if (const KEPStatus status = mesh.GetTriangleIterator(triangles.Out()); !triangles || KEPFailed(status))
        return status;

    // Of three triangles on a bar two run the same way, so a repeated direction is the only fault to look for.
    constexpr unsigned char Upward = 1;
    constexpr unsigned char Downward = 2;
    KEPHashMap<std::pair<int, int>, unsigned char> directionsOfBar(mesh.GetNbTriangles() + mesh.GetNbTriangles() / 2);
    for (const auto corners : KEPEach(triangles)) {
        for (int bar = 0; bar < 3; ++bar) {
            const int start = corners[bar], end = corners[(bar + 1) % 3];
            if (start == end)
                continue;
            const unsigned char direction = start < end ? Upward : Downward;
            unsigned char& seen = directionsOfBar[{std::min(start, end), std::max(start, end)}];
            if (seen & direction)
                return S_FALSE;
            seen |= direction;
        }
    }
    return S_OK;
}
