// Reads a body from memory, checks it and writes it again: what the writer accepts must read back as the same body.

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/operations/checks/KEPPolyBodyChecker.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"
#include "gorvik/platform/math/KEPMathTransformation.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"

#include "fuzz/Fuzzing.h"
#include "tests/support/BodyComparison.h"

#include <memory>

// Answers 0 for input that is no body as well; broken expectations are left to the Expect calls.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    KEPRef<KEPPolyBody> body;
    KEPMathTransformation* placement = nullptr;
    const KEPStatus status = KEPPolyUnstreamPolyBody(reinterpret_cast<const char*>(data), size, body.Out(), placement);
    // Takes the placement over before the early return below, so that it is freed on that path
    // too. A null one does no harm.
    const std::unique_ptr<KEPMathTransformation> ownPlacement(placement);
    if (status != S_OK || !body)
        return 0;

    KEPPolyBodyChecker checker;
    checker.DoCheckMeshOrientationConsistency(true);
    checker.FullCheck(*body);
    KEPPolyIsValid(*body);
    for (KEPPolyFace* face : body->GetFaces())
        Fuzzing::Inspect(face->GetSurface());

    char* buffer = nullptr;
    std::uint64_t written = 0;
    const KEPStatus writeStatus = KEPPolyStreamPolyBody(buffer, written, *body, placement, true);
    Fuzzing::ExpectStatus(writeStatus);
    // The buffer is released with delete[], whatever the status of the write.
    const std::unique_ptr<char[]> ownBuffer(buffer);
    if (writeStatus == S_OK) {
        KEPRef<KEPPolyBody> copy;
        KEPMathTransformation* copyPlacement = nullptr;
        const KEPStatus readStatus = KEPPolyUnstreamPolyBody(buffer, written, copy.Out(), copyPlacement);
        // The placement of the copy is not compared, so it can go before the checks.
        delete copyPlacement;
        // This check has to come before the comparison, which dereferences the copy.
        Fuzzing::ExpectReadable(readStatus == S_OK, "a body");
        // The writer uses the current layout, which loses nothing.
        Fuzzing::ExpectSame(DescribeDifference(*body, *copy), "a body");
    }
    return 0;
}
