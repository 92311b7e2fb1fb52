/*
 * Writes bars, curves, meshes and points as plain text, mostly one element to a line, with a
 * letter and an index in front of the values. Curves, meshes and points begin with a heading that
 * gives address and ID, while bars begin with their count. Small templates build the parts that
 * the dumps share, and missing values come from KEPPolyPrinting as zeros.
 */
#include "gorvik/operations/printers/KEPPolyGeometryPrinters.h"

#include "gorvik/geometry/bars/KEPPolyBars.h"
#include "gorvik/geometry/bars/KEPPolyBarsIterators.h"
#include "gorvik/operations/printers/internal/KEPPolyPrinting.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/io/KEPZOLOutput.h"

using namespace KEPPolyPrinting;

namespace {

template <class Object>
void PrintHeading(const char* kind, const Object& object, KEPZOLOutput& output)
{
    output << kind << &object << " (ZOL ID: " << IdOf(&object) << ")\n";
}

// Completes a line that the caller has begun. Callers pass the begun line itself as the argument,
// so its text is written before this body runs: prefix "v" and vertex 7 at (1, 2, 3) give "v7 1 2
// 3".
template <class Triple>
void EndLineWith(const Triple& value, KEPZOLOutput& output)
{
    output << " " << value.x << " " << value.y << " " << value.z << "\n";
}

template <class Value, class Layer>
void PrintLayer(const char* heading, const char* prefix, const KEPIPolyMesh& mesh, const KEPRef<Layer>& layer,
                KEPZOLOutput& output)
{
    // The count is that of the mesh's vertices, not of the layer's entries. A mesh with 8 vertices
    // and no normals thus writes "Normals=8" with no lines after it.
    output << heading << mesh.GetNbVertices() << "\n";
    // The null stands for an empty walk, so a missing layer yields no lines instead of a row of
    // zeros.
    for (const int vertex : KEPEach(layer ? KEPPolyVerticesOf(mesh) : nullptr))
        EndLineWith(ValueOf<Value>(layer, vertex), output << prefix << vertex);
}

} // namespace

void KEPPolyBarsPrinter::Print(const KEPPolyBars& bars, KEPZOLOutput& output)
{
    output << "Bars=" << bars.GetNbBars() << "\n";
    for (const int bar : KEPEach(KEPPolyBarsBarIterator(bars))) {
        int first = 0, second = 0;
        bars.GetBar(bar, first, second);
        output << "b" << bar << " " << first << " " << second << "\n";
    }
}

void KEPPolyCurvePrinter::Print(const KEPIPolyCurve& curve, KEPZOLOutput& output)
{
    PrintHeading("CURVE ", curve, output);
    output << (curve.IsClosed() ? "Curve is closed.\n" : "Curve is open.\n");
    output << "Vertices=" << curve.GetNbVertices() << "\n";
    // Null unless the curve runs along the vertices of a surface. Then each vertex line also
    // carries, after the "w", the number of the surface vertex it sits on.
    const KEPIPolySurfaceVertexLine* line = curve.CastToSurfaceVertexLine();
    if (line)
        output << "Curve lies on Surface " << line->GetSurface() << "\n";

    for (const int vertex : KEPEach(KEPPolyVerticesOf(curve))) {
        output << "v" << vertex;
        if (line)
            output << " w" << line->GetSurfaceVertex(vertex);
        EndLineWith(PositionOf(curve, vertex), output);
    }
}

void KEPPolyMeshPrinter::Print(const KEPIPolyMesh& mesh, KEPZOLOutput& output)
{
    // The explicit type makes the heading treat the mesh as a surface, both for the address it
    // writes and for the ID it looks up.
    PrintHeading<KEPIPolySurface>("MESH ", mesh, output);
    // Without a vertex iterator both vertex sections are left out, counts included, but the
    // triangles are still written.
    if (KEPPolyVerticesOf(mesh)) {
        KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
        mesh.GetVertexNormalLayer(normals.Out());
        PrintLayer<KEPMathPoint>("Vertices=", "v", mesh, KEPPolyPositionsOf(mesh), output);
        PrintLayer<KEPMathVector>("Normals=", "n", mesh, normals, output);
    }

    output << "Triangles=" << mesh.GetNbTriangles() << "\n";
    for (const int triangle : KEPEach(KEPPolyTrianglesOf(mesh))) {
        int corners[3] = {};
        mesh.GetTriangle(triangle, corners);
        output << "t" << triangle << " " << corners[0] << " " << corners[1] << " " << corners[2] << "\n";
    }
}

void KEPPolyPointPrinter::Print(const KEPIPolyPoint& point, KEPZOLOutput& output)
{
    PrintHeading("POINT ", point, output);
    // Null for a free point, which then gets its position only.
    if (const KEPIPolySurfaceVertex* vertex = point.CastToSurfaceVertex())
        output << "Point is Vertex " << vertex->GetSurfaceVertexIndex() << " of Surface " << vertex->GetSurface()
               << "\n";
    EndLineWith(PositionOf(point), output << "Position:");
}
