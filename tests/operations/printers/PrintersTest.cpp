/*
 * Compares the text dumps of geometry and of bodies with fixed expected text. DumpOf redirects the
 * shared output into a string while a piece of work prints, then replaces the addresses, which
 * differ from run to run. The first test expects whole dumps, and the second changes the switches
 * of one printer step by step and looks for the passages that appear or vanish.
 */
#include "gorvik/geometry/bars/KEPPolyBars.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/operations/printers/KEPPolyBodyPrinter.h"
#include "gorvik/operations/printers/KEPPolyGeometryPrinters.h"

#include "tests/support/Bodies.h"

#include <gmock/gmock.h>

namespace {

/// What is written to the shared output, with * for each address.
template <class Work>
std::string DumpOf(Work work)
{
    std::string text;
    KEPZOLOutput output = KEPZOLOutput::ToString(text);
    KEPZOLOutput::GetOut().Redirect(&output);
    work(KEPZOLOutput::GetOut());
    // The redirection has to end here, since the shared output would otherwise keep pointing at a
    // local object.
    KEPZOLOutput::GetOut().Redirect(nullptr);
    // Each turn removes one 0x, so the search may start again from the front until none is left.
    // "MESH 0x7f10 (ZOL" becomes "MESH * (ZOL". For an address at the very end the count is too
    // large, and replace cuts it to what remains.
    for (std::size_t start = 0; (start = text.find("0x")) != text.npos;)
        text.replace(start, text.find_first_of(" \n", start) - start, "*");
    return text;
}

TEST(Printers, DumpGeometry)
{
    const auto mesh = MakeMesh();
    FillMesh(*mesh, {{0, 0, 0}, {1.5, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
    const auto bars = KEPMake<KEPPolyBars>();
    bars->Insert(1, 2);
    bars->Insert(3, 2);
    // Removing bar 1 does not renumber the rest: the dump counts one bar and still calls it b2.
    bars->RemoveBar(1);
    EXPECT_EQ(DumpOf([&](KEPZOLOutput& output) {
                  KEPPolyBarsPrinter::Print(*bars, output);
                  KEPPolyMeshPrinter::Print(*mesh, output);
                  // The curve runs from mesh vertex 3 to 2, so its own vertices v1 and v2 are
                  // printed with w3 and w2.
                  KEPPolyCurvePrinter::Print(*MakeLineOn(*mesh, {3, 2}), output);
                  KEPPolyPointPrinter::Print(*KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 2)), output);
              }),
              "Bars=1\nb2 3 2\n"
              "MESH * (ZOL ID: 0)\nVertices=3\nv1 0 0 0\nv2 1.5 0 0\nv3 0 1 0\nNormals=3\nTriangles=1\nt1 1 2 3\n"
              "CURVE * (ZOL ID: 0)\nCurve is open.\nVertices=2\nCurve lies on Surface *\nv1 w3 0 1 0\nv2 w2 1.5 0 0\n"
              "POINT * (ZOL ID: 0)\nPoint is Vertex 2 of Surface *\nPosition: 1.5 0 0\n");
}

TEST(Printers, DumpWhatTheSwitchesAskOfABody)
{
    using testing::HasSubstr;
    const auto body = MakeGridBody(1);
    KEPPolyBodyPrinter printer;
    // The printer is captured by reference, so each call prints with the switches as they stand at
    // that moment.
    const auto dump = [&] { return DumpOf([&](KEPZOLOutput&) { EXPECT_EQ(printer.Print(*body), S_OK); }); };
    EXPECT_THAT(dump(),
                testing::StartsWith(
                    "Body@*\nBody ID 0\n  Face@*\n    Surface@*\n    Face 1 ID 0\n    Edge@* through Curve@*\n"));
    EXPECT_THAT(dump(), testing::Not(HasSubstr("POS")));

    printer.DoPrintSurfaces(true);
    printer.DoPrintCurves(true);
    printer.DoPrintPoints(true);
    EXPECT_THAT(dump(), HasSubstr("      Vertex#5: (0.5, 0, 0) (0, 0, 0)  on point 2 of macro edge @*\n"));
    EXPECT_THAT(
        dump(),
        HasSubstr("    Edge 1 ID 0\n    Curve@*\n    Surface@*\n      Vertex#1: POS (0, 0, 0) TAN (0, 0, 0)\n"));
    EXPECT_THAT(dump(), HasSubstr("    Vertex 1 ID 0\n    Point@*\n        Surface@*\n        POS : (0, 0, 0)\n"));

    // The switches for surfaces, curves and points stay on, yet print nothing once the cells that
    // carry them are off. Without pointers the line with the body's address goes too.
    printer.DoPrintFaces(false);
    printer.DoPrintEdges(false);
    printer.DoPrintVertices(false);
    printer.DoPrintPointers(false);
    EXPECT_EQ(dump(), "Body ID 0\n");
}

} // namespace
