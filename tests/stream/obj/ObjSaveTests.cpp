/*
 * Registers the shared save-fault tests for OBJ files with two functions: one tells whether a
 * small or large grid was saved, the other whether a body without a mesh was refused with E_FAIL.
 */
#include "gorvik/stream/obj/KEPPolyFileOBJ.h"

#include "tests/support/Bodies.h"
#include "tests/support/Meshes.h"
#include "tests/support/SaveFaults.h"

namespace {

const bool registered = RegisterSaveFaultTests({
    {"ObjFile",
     [](const std::string& path, bool large) {
         const auto mesh = MakeMesh();
         FillGrid(*mesh, large ? 60 : 4, large ? 60 : 4);
         KEPPolyFileOBJ file;
         file.Write(path);
         return file.Put(*mesh) == S_OK;
     },
     // A body without a mesh.
     [](const std::string& path) {
         KEPPolyFileOBJ file;
         file.Write(path);
         return file.Put(*MakeWireBody()) == E_FAIL;
     }},
});

} // namespace
