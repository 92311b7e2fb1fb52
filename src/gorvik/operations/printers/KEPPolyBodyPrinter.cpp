/*
 * Walks a body from faces to edges to vertices and writes each cell as indented text. Print
 * applies the switches for whole kinds of cells, and the methods below it apply those for geometry
 * and addresses. Each cell gets its position in the body and an ID, which is read from its
 * geometry: the surface of a face, a curve of an edge, a point of a vertex. The walk only reads
 * the body.
 */
#include "gorvik/operations/printers/KEPPolyBodyPrinter.h"

#include "gorvik/body/attributes/KEPPolyBodyQueries.h"
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/operations/printers/internal/KEPPolyPrinting.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/io/KEPMathOutput.h"

using namespace KEPPolyPrinting;

KEPStatus KEPPolyBodyPrinter::Print(const KEPPolyBody& body) const
{
    PrintAddress("Body@", &body);
    *_output << "Body ID " << IdOf(&body) << "\n";
    // Cells are numbered from 1, so the last position equals the count. The switch sits in the
    // loop condition: when it is off, the loop ends before the first cell is fetched.
    for (int position = 1; _faces && position <= body.GetNbFaces(); ++position)
        PrintFace(*body.GetFace(position), position);
    for (int position = 1; _edges && position <= body.GetNbEdges(); ++position)
        PrintEdge(*body.GetEdge(position), position);
    for (int position = 1; _vertices && position <= body.GetNbVertices(); ++position)
        PrintVertex(*body.GetVertex(position), position);
    return S_OK;
}

// Drops the whole line when addresses are off, which makes two dumps easier to compare, since
// addresses differ from run to run.
void KEPPolyBodyPrinter::PrintAddress(const char* label, const void* address) const
{
    if (_pointers)
        *_output << label << address << "\n";
}

void KEPPolyBodyPrinter::PrintFace(const KEPPolyFace& face, int position) const
{
    PrintAddress("  Face@", &face);
    PrintAddress("    Surface@", &face.GetSurface());
    *_output << "    Face " << position << " ID " << IdOf(&face.GetSurface()) << "\n";
    if (_surfaces)
        PrintSurface(face);
    // Lists the sides of the face by address alone, so without addresses there would be nothing to
    // tell.
    if (_pointers) {
        for (const KEPPolyDart* side : KEPEach(KEPPolyFaceEdgeIterator(face)))
            *_output << "    Edge@" << side->GetEdge() << " through Curve@" << side->GetCurve() << "\n";
    }
}

// Writes one line for each surface vertex. The layers are fetched once, before the loop, and each
// may be missing.
void KEPPolyBodyPrinter::PrintSurface(const KEPPolyFace& face) const
{
    const KEPIPolySurface& surface = face.GetSurface();
    const auto positions = KEPPolyPositionsOf(surface);
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
    KEPRef<KEPIPolySurfaceVertexUVConstLayer> uvs;
    surface.GetVertexNormalLayer(normals.Out());
    surface.GetVertexUVLayer(uvs.Out());

    // Without a normal layer this default value is written for every vertex, so the column is
    // still there. Texture coordinates, by contrast, are left out altogether when their layer is
    // missing.
    KEPMathVector normal;
    for (const int vertex : KEPEach(KEPPolyVerticesOf(surface))) {
        if (normals)
            normals->Get(vertex, normal);
        *_output << "      Vertex#" << vertex << ": " << ValueOf<KEPMathPoint>(positions, vertex) << " " << normal
                 << " ";
        if (double u = 0, v = 0; uvs) {
            uvs->Get(vertex, u, v);
            *_output << "uv(" << u << "," << v << ") ";
        }
        if (_pointers)
            PrintCellAt(face, vertex);
        *_output << "\n";
    }
}

// Tells which vertex or edge of the body a surface vertex lies on. The index counts points along
// an edge and is therefore ignored for a vertex. Other surface vertices add nothing to the line.
void KEPPolyBodyPrinter::PrintCellAt(const KEPPolyFace& face, int vertex) const
{
    KEPPolyCell* cell = nullptr;
    int index = 0;
    if (const auto* cells = face.GetVertexCellConstLayer())
        cells->Get(vertex, cell, index);
    if (KEPPolyVertex::Cast(cell))
        *_output << " on macro vertex @" << cell;
    else if (KEPPolyEdge::Cast(cell))
        *_output << " on point " << index << " of macro edge @" << cell;
}

void KEPPolyBodyPrinter::PrintEdge(const KEPPolyEdge& edge, int position) const
{
    PrintAddress("  Edge@", &edge);
    *_output << "    Edge " << position << " ID " << IdOf(KEPPolyGetACurve(&edge)) << "\n";
    // An edge has a curve for each of its darts, so the same stretch of the edge can be written
    // several times, once as seen from each surface.
    for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(edge))) {
        PrintAddress("    Curve@", side->GetCurve());
        // A side without a line on a surface shows no more than its curve's address, even with
        // curves switched on.
        if (_curves && side->GetLine())
            PrintLine(*side->GetLine());
    }
}

void KEPPolyBodyPrinter::PrintLine(const KEPIPolySurfaceVertexLine& line) const
{
    PrintAddress("    Surface@", line.GetSurface());
    KEPRef<KEPIPolyCurveVertexTangentConstLayer> tangents;
    KEPRef<KEPIPolyCurveVertexWConstLayer> parameters;
    line.GetVertexTangentLayer(tangents.Out());
    line.GetVertexWLayer(parameters.Out());

    // The loop runs over the line's own vertices, which index the position, tangent and parameter.
    // The number written is that of the matching surface vertex, so it can be looked up in the
    // surface's listing.
    for (const int vertex : KEPEach(KEPPolyVerticesOf(line))) {
        *_output << "      Vertex#" << line.GetSurfaceVertex(vertex) << ": POS " << PositionOf(line, vertex) << " TAN "
                 << ValueOf<KEPMathVector>(tangents, vertex);
        if (parameters)
            *_output << " W " << ValueOf<double>(parameters, vertex) << "\n";
        *_output << "\n";
    }
}

void KEPPolyBodyPrinter::PrintVertex(const KEPPolyVertex& vertex, int position) const
{
    PrintAddress("  Vertex@", &vertex);
    if (_pointers) {
        // This walk goes by edges and shows how the vertex is connected; the walk by darts further
        // down shows its points.
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexEdgeIterator(vertex)))
            *_output << "    Point@" << dart->GetPoint() << " Edge@" << dart->GetEdge() << "\n";
    }
    *_output << "    Vertex " << position << " ID " << IdOf(KEPPolyGetAPoint(&vertex)) << "\n";

    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(vertex))) {
        PrintAddress("    Point@", dart->GetPoint());
        // The point's address has been written by now, so skipping here leaves out just the
        // geometry.
        if (!_points || !dart->GetPoint())
            continue;
        // A point that is no surface vertex still gets its position, but no surface address.
        if (const KEPIPolySurfaceVertex* onSurface = dart->GetSurfaceVertex())
            PrintAddress("        Surface@", onSurface->GetSurface());
        *_output << "        POS : " << PositionOf(*dart->GetPoint()) << "\n";
    }
}
