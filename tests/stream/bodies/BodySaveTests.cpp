/*
 * Registers two saves with the fault tests during static initialisation: a torus body that must
 * give S_OK, its grid growing from 8 by 4 to 120 by 60 when large is set, and one that must give
 * E_FAIL.
 */
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"

#include "tests/support/Meshes.h"
#include "tests/support/SaveFaults.h"

namespace {

const bool registered = RegisterSaveFaultTests({
    {"BodyFile",
     [](const std::string& path, bool large) {
         const auto body = KEPAdopt(KEPPolyBody::NewNative());
         const auto mesh = MakeMesh();
         FillTorus(*mesh, large ? 120 : 8, large ? 60 : 4);
         body->MakeFace(*mesh);
         return KEPPolyStreamPolyBody(path, *body) == S_OK;
     },
     // Without attributes, nothing names a writer.
     [](const std::string& path) { return KEPPolyStreamPolyBody(path, *KEPAdopt(KEPPolyBody::New())) == E_FAIL; }},
});

} // namespace
