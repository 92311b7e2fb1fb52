/*
 * Takes one OBJ file through reading, meshes, a body and writing. ReadAndWrite gives up if the
 * file cannot be read; otherwise it fills one mesh from the whole file and others from its groups,
 * then reads the path a second time for the body.
 */
#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/operations/checks/KEPPolyBodyChecker.h"
#include "gorvik/stream/obj/KEPPolyBodyFromOBJReader.h"
#include "gorvik/stream/obj/KEPPolyFileOBJ.h"

#include "fuzz/Fuzzing.h"

// What the fuzzers of OBJ and MTL files do with a file: read it into meshes and into a body, inspect them, and write
// them to another file.

namespace Fuzzing {

inline KEPRef<KEPPolyMeshImpl> NewMesh()
{
    return KEPAdopt(KEPPolyMeshImpl::New(KEPIPolyObject::eFloatPrecision, true, true));
}

inline void ReadAndWrite(const Folder& folder, const std::string& path)
{
    KEPPolyFileOBJ file;
    if (file.Read(KEPUnicodeString(path)) != S_OK)
        return;
    const auto whole = NewMesh();
    file.Get(whole.Get(), nullptr);
    Inspect(*whole);
    // Each group is filled twice into a new mesh, so three groups give six meshes.
    for (const bool oneVertexPerCorner : {false, true}) {
        for (const ObjGroup* group : KEPEach(ObjGroupIterator(file))) {
            const auto mesh = NewMesh();
            file.FillMesh(group, *mesh, oneVertexPerCorner);
            Inspect(*mesh);
        }
    }

    KEPRef<KEPPolyBody> body;
    KEPPolyBodyFromOBJReader::Read(KEPUnicodeString(path), body.Out());

    const std::string copyPath = folder.Path("copy.obj");
    KEPPolyFileOBJ copy;
    ExpectStatus(copy.Write(copyPath));
    // Only a write that answers S_OK has to be readable; after any other status the first half of
    // the condition settles it.
    const auto expectReadable = [&](KEPStatus status, const char* what) {
        ExpectStatus(status);
        ExpectReadable(status != S_OK || KEPPolyFileOBJ().Read(copyPath) == S_OK, what);
    };
    expectReadable(copy.Put(*whole), "an OBJ file of a mesh");
    // The body is null when the reader made none.
    if (body) {
        KEPPolyBodyChecker().FullCheck(*body);
        expectReadable(copy.Put(*body), "an OBJ file of a body");
    }
}

} // namespace Fuzzing
