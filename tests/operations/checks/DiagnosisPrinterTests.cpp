/*
 * Checks how error words become names and how a body's diagnoses become text. The first test feeds
 * bare words to the name functions; the others log errors on a body and compare the whole printed
 * report through TextOf, so spacing and line ends count too. Diagnoses belong to the body and
 * accumulate, so within a test each expectation builds on the errors logged before it.
 */
#include "gorvik/operations/checks/KEPPolyBodyDiagnosisPrinter.h"

#include "tests/support/Bodies.h"

namespace {

using Printer = KEPPolyBodyDiagnosisPrinter;
using Topo = KEPPolyBodyDiagnosis;
using Geo = KEPPolyBodyGeoDiagnosis;

// The text is returned while output still exists, so a print function must have written everything
// by the time it returns.
std::string TextOf(void (*print)(const KEPPolyBody&, KEPZOLOutput&), const KEPPolyBody& body)
{
    std::string text;
    KEPZOLOutput output = KEPZOLOutput::ToString(text);
    print(body, output);
    return text;
}

TEST(DiagnosisPrinter, SplitsWordsIntoNames)
{
    // One word can give several names, a general one and a specific one, on separate lines. A word
    // is not simply split into bits: 2 has a name, but 3 gives nothing and 0x10012 does not list
    // the name of 2.
    EXPECT_EQ(Printer::GetStringFromErrors(0x10012), "eBadVertex\neBadVertex_OnEdge");
    EXPECT_EQ(Printer::GetStringFromErrors(2), "eFatalErrorData");
    EXPECT_EQ(Printer::GetStringFromErrors(3), "");
    EXPECT_EQ(Printer::GetStringFromGeoErrors(0x100), "eBadCellCell");
    EXPECT_EQ(Printer::GetStringFromGeoErrors(0x12), "");
    EXPECT_EQ(Printer::GetStringFromError(Topo::eBadEdge_OnVertex), "eBadEdge_OnVertex");
    // The single-error function answers an unknown value with a text, where the functions for
    // whole words give an empty string.
    EXPECT_EQ(Printer::GetStringFromGeoError(Geo::Error(3)), "Undefined error");
}

TEST(DiagnosisPrinter, ReportsABodyWithoutAttributes)
{
    EXPECT_EQ(TextOf(Printer::Print, *KEPAdopt(KEPPolyBody::New())),
              "Diagnosis KEPPolyBody (No attributes, No diagnosis)\n  0 vertices\n  0 edges\n  0 faces\n"
              "End Diagnosis KEPPolyBody\n");
}

TEST(DiagnosisPrinter, ReportsEachCellByKindInTheOrderOfLogging)
{
    const auto body = MakeCubeBody();
    Topo& diagnosis = *KEPPolyGetDiagnosis(*body);
    // An error of the body itself shows up as the watertightness lines and is not among the 3
    // logged errors.
    diagnosis.LogError(Topo::eBadBody_NonWatertight);
    // Logged before the edges yet printed after them: the report groups by kind, and only within a
    // kind keeps the order of logging, here edge 3 before edge 1.
    diagnosis.LogError(body->GetFace(2), Topo::eBadFace_BadTriangles);
    // Two errors joined in one call make one entry, whose word 0x000a0022 prints both short names.
    diagnosis.LogError(body->GetEdge(3), Topo::eBadEdge_InvalidNbVertices | Topo::eBadEdge_NonMatchingGeometry);
    diagnosis.LogError(body->GetEdge(1), Topo::eBadEdge);
    EXPECT_EQ(TextOf(Printer::Print, *body), R"(Diagnosis KEPPolyBody (ID 0)
  8 vertices
  12 edges
  6 faces
 Non watertight body.
 Non geometrically watertight body.
  3 logged errors.
  2 edge errors
    Edge (ID 0, Index 3): 0x000a0022, No Match Geo, Bad #V
    Edge (ID 0, Index 1): 0x00000020
  1 face error.
    Face (ID 0, Index 2): 0x00100042, Bad triangles
End Diagnosis KEPPolyBody
)");
}

TEST(DiagnosisPrinter, ListsBothDiagnoses)
{
    const auto body = MakeCubeBody();
    EXPECT_EQ(TextOf(Printer::PrintAllErrors, *body), "");
    KEPPolyGetGeoDiagnosis(*body)->LogError(body->GetFace(1), body->GetFace(2), Geo::eBadFaceFaceContact);
    EXPECT_EQ(Printer::ListOfAllErrors(*body), "eBadFaceFaceContact");

    KEPPolyGetDiagnosis(*body)->LogError(body->GetFace(1), Topo::eBadFace);
    KEPPolyGetDiagnosis(*body)->LogError(body->GetVertex(1), Topo::eBadVertex);
    // The list puts the vertex error before the face error although it was logged later, while
    // PrintAllErrors below keeps the order of logging. Geometric errors come last in both.
    EXPECT_EQ(Printer::ListOfAllErrors(*body), "eBadVertex\neBadFace\neBadFaceFaceContact");
    EXPECT_EQ(TextOf(Printer::PrintAllErrors, *body),
              "Body errors:\neBadFace\neBadVertex\nBody geo errors:\neBadFaceFaceContact\n");

    // A word that names nothing is a piece all the same.
    KEPPolyGetDiagnosis(*body)->LogError(3);
    EXPECT_EQ(Printer::ListOfAllErrors(*body), "\neBadVertex\neBadFace\neBadFaceFaceContact");
}

} // namespace
