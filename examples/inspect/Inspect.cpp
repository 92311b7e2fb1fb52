// Reads an OBJ file, or builds a sample body, then checks it, streams it, reads it back and builds its hierarchy.

#include "gorvik/body/attributes/KEPPolyBodyDiagnosis.h"
#include "gorvik/body/editing/KEPPolyBodyContent.h"
#include "gorvik/bvh/sets/KEPPolyBodyBVHTreeSet.h"
#include "gorvik/operations/checks/KEPPolyBodyComparator.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"
#include "gorvik/stream/obj/KEPPolyBodyFromOBJReader.h"

#include "SampleBody.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

void PrintCells(const KEPPolyBody& body)
{
    std::printf("Cells: %d faces (%u triangles), %d edges, %d vertices\n", body.GetNbFaces(), Poly::GetNbFacets(body),
                body.GetNbEdges(), body.GetNbVertices());
}

/// A check answers S_OK for yes and S_FALSE for no. It fails only when it cannot tell.
KEPStatus PrintAnswer(const char* question, KEPStatus answer)
{
    // A "no" is printed and then turned into S_OK, so an open or invalid body does not end the
    // inspection. Only a check that could not tell passes its failure on.
    KEP_TRY(answer);
    std::printf("%s: %s\n", question, answer == S_OK ? "yes" : "no");
    return S_OK;
}

KEPStatus PrintChecks(const KEPPolyBody& body)
{
    KEP_TRY(PrintAnswer("Valid", KEPPolyIsValid(body)));
    KEP_TRY(PrintAnswer("Closed by its edges", KEPPolyIsTopologicallyWatertight(body)));
    return PrintAnswer("Closed by its positions", KEPPolyIsGeometricallyWatertight(body));
}

void PrintDiagnosis(const KEPPolyBody& body)
{
    // Indexed by the dimension of the cell, so it covers 0 to 2 only.
    constexpr const char* KindOfDimension[] = {"vertex", "edge", "face"};
    // Expects a body that carries a diagnosis, as its attributes provide; the pointer is used
    // without a test.
    const KEPPolyBodyDiagnosis& diagnosis = *KEPPolyGetDiagnosis(body);
    std::printf("Diagnosis: code %#x for the body, findings on %d cells\n", diagnosis.GetError(),
                diagnosis.GetNbCellErrors());
    KEPPolyBodyDiagnosis::Iterator finding(diagnosis);
    for (finding.Begin(); !finding.End(); ++finding) {
        const KEPPolyCell& cell = *finding.GetCell();
        std::printf("  %s %u: code %#x\n", KindOfDimension[cell.GetDimension()], cell.GetCellTag(), finding.GetError());
    }
}

KEPStatus PrintRoundTrip(const KEPPolyBody& body)
{
    // A file may well give an invalid body, which the default filter would leave out.
    constexpr unsigned int Filter = KEPPolyStreamOptions::eDefaultLayerFilter | KEPPolyStreamOptions::eInvalidBodies;
    KEPMathStream written;
    KEP_TRY(KEPPolyStreamPolyBody(written, body, /*useDefaultWriter=*/false, Filter));

    // Reads from a second stream made from the written bytes, so the copy depends on nothing but
    // what was streamed.
    KEPMathStream input(written.GetBytes());
    KEPRef<KEPPolyBody> copy;
    // Compares with S_OK rather than using KEP_TRY, so that a status such as S_FALSE, which is no
    // error, still counts as not read back.
    if (KEPPolyUnstreamPolyBody(input, copy.Out()) != S_OK)
        return E_FAIL;

    const bool isSame = KEPPolyBodyComparator().Compare(body, *copy) == 0;
    std::printf("Stream: %zu bytes, read back %s\n", written.GetBytes().size(),
                isSame ? "the same" : "with differences");
    // A difference is a failure here, unlike a "no" from a check: Inspect stops before the
    // hierarchy, and the program exits with a failure.
    return isSame ? S_OK : E_FAIL;
}

/// Asking a node for its children is what makes them.
int CountLeaves(const KEPBVHNodeConst& node)
{
    int count = 0;
    for (const KEPBVHNodeConst* child : node.GetChildren())
        count += CountLeaves(*child);
    // A node without children sums to 0 and counts as one leaf. A node with two childless children
    // gives 1 + 1 = 2 and does not count itself.
    return std::max(count, 1);
}

KEPStatus PrintHierarchy(KEPPolyBody& body)
{
    // Chosen here to name the body in the set, and used again below to find its node.
    constexpr int Id = 1;
    KEPPolyBodyBVHTreeSet trees;
    KEP_TRY(trees.AddPolyBody(Id, &body, nullptr, KEPPolyBodyBVHTreeBuilder::eFaces));
    const KEPBVHTree& tree = *KEPBVHTreeSet::GetTree(trees.GetNode(Id));
    std::printf("Hierarchy: %d leaves\n", CountLeaves(*tree.GetRoot()));
    return S_OK;
}

KEPStatus Inspect(KEPPolyBody& body)
{
    PrintCells(body);
    KEP_TRY(PrintChecks(body));
    // Comes after the checks, because what it prints is what they found and left in the attributes
    // of the body.
    PrintDiagnosis(body);
    KEP_TRY(PrintRoundTrip(body));
    return PrintHierarchy(body);
}

// Writes to stderr, apart from the report on stdout, and returns the exit code so that main can
// fail in one statement.
int Fail(const char* model, const char* reason)
{
    std::fprintf(stderr, "inspect: %s: %s\n", model, reason);
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2)
        return Fail("usage", "inspect [model.obj]");

    const bool hasFile = argc == 2;
    const char* model = hasFile ? argv[1] : "the sample tetrahedron";
    KEPRef<KEPPolyBody> body;
    // Only a negative status means that reading failed. A file can be read without error and still
    // leave the body null, which the next test tells apart.
    if ((hasFile ? KEPPolyBodyFromOBJReader::Read(model, body.Out()) : MakeSampleBody(body)) < 0)
        return Fail(model, "cannot be read: it or its material library is missing or malformed");
    if (!body)
        return Fail(model, "holds no triangle");

    std::printf("Model: %s\n", model);
    return Inspect(*body) < 0 ? Fail(model, "cannot be inspected") : EXIT_SUCCESS;
}
