#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/math/KEPMathTransformation.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"

#include "tests/support/Bodies.h"
#include "tests/support/Files.h"
#include "tests/support/SparseFiles.h"

#include <gtest/gtest.h>

namespace {

/// Reads the file through both forms of the door, which must agree, and answers their status.
KEPStatus ReadBody(const std::string& path)
{
    KEPPolyBody* body = nullptr;
    const KEPStatus status = KEPPolyUnstreamPolyBody(path, body);
    EXPECT_EQ(body, nullptr);

    auto* placement = new KEPMathTransformation(KEPMathTransformation::Translation({1, 2, 3}));
    EXPECT_EQ(KEPPolyUnstreamPolyBody(path, body, placement), status);
    EXPECT_EQ(body, nullptr);
    // A placement is handed out only with a body, so the caller's pointer stands.
    EXPECT_NE(placement, nullptr);
    delete placement;
    return status;
}

TEST(BodyFileReading, LooksAtTheHeaderBeforeItLoadsAndRefusesAFileBeyondMemory)
{
    const TemporaryFolder folder;
    ASSERT_EQ(KEPPolyStreamPolyBody(folder.Path("cube.kep"), *MakeCubeBody()), S_OK);
    const std::string cube = folder.Read("cube.kep");
    // Zeros are refused at the stream's header, however many: loaded first, a terabyte would be refused for its size.
    const FileToRefuse files[] = {
        {"zeros", Terabyte, "", E_FAIL},
        {"zeros", TwoGigabytes, "", E_FAIL},
        {"cube", Terabyte, cube, E_OUTOFMEMORY},
    };
    ExpectRefusedUnloaded(folder, files, ReadBody);
}

} // namespace
