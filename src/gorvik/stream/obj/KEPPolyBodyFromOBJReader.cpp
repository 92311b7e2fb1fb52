/*
 * Turns the OBJ groups that have triangles into meshes, and each mesh into a face of one new body,
 * until a group fails.
 */
#include "gorvik/stream/obj/KEPPolyBodyFromOBJReader.h"

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/platform/base/internal/KEPGuard.h"
#include "gorvik/stream/obj/KEPPolyFileOBJ.h"

KEPStatus KEPPolyBodyFromOBJReader::Read(const KEPUnicodeString& path, KEPPolyBody*& body)
{
    body = nullptr;
    return KEPGuardStatus([&] {
        KEPPolyFileOBJ file;
        KEP_TRY(file.Read(path));

        KEPRef<KEPPolyBody> made;
        KEPStatus status = S_OK;
        for (ObjGroupIterator group(file); !group.End() && KEPSucceeded(status); ++group) {
            if (group.GetNbFaces() == 0)
                continue;
            // Waiting for the first group with triangles is what leaves the body null, with S_OK,
            // for a file that has none.
            if (!made)
                made = KEPAdopt(KEPPolyBody::NewNative());
            const auto mesh = KEPAdopt(KEPPolyMeshImpl::New(KEPIPolyObject::eFloatPrecision, file.HasNormals(), false));
            // With false, corners at one position share a vertex even where their normals differ,
            // so neighbouring triangles stay joined.
            status = file.FillMesh(*group, *mesh, false);
            if (KEPSucceeded(status))
                made->MakeFace(*mesh);
        }
        // A group that failed leaves the faces made before it to the caller, but memory that ran out leaves nothing.
        if (status != E_OUTOFMEMORY)
            body = made.Detach();
        return status;
    });
}
