/*
 * Declares a printer that is set up through its switches and can then be used for any number of
 * bodies. Print and its helpers are const, so a dump leaves the switches as they were.
 */
#pragma once

#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"
#include "gorvik/platform/io/KEPZOLOutput.h"

class KEPPolyEdge;
class KEPPolyVertex;

/// Dumps bodies to the shared output. At first it writes the cells and their addresses, but not their geometry.
class KEP_EXPORT KEPPolyBodyPrinter {
public:
    void DoPrintFaces(bool on) { _faces = on; }
    void DoPrintEdges(bool on) { _edges = on; }
    void DoPrintVertices(bool on) { _vertices = on; }
    // The geometry switches work only within their cells: surfaces need faces switched on, curves
    // need edges, and points need vertices.
    void DoPrintSurfaces(bool on) { _surfaces = on; }
    void DoPrintCurves(bool on) { _curves = on; }
    void DoPrintPoints(bool on) { _points = on; }
    void DoPrintPointers(bool on) { _pointers = on; }

    KEPStatus Print(const KEPPolyBody& body) const;

private:
    void PrintAddress(const char* label, const void* address) const;
    void PrintFace(const KEPPolyFace& face, int position) const;
    void PrintSurface(const KEPPolyFace& face) const;
    void PrintCellAt(const KEPPolyFace& face, int vertex) const;
    void PrintEdge(const KEPPolyEdge& edge, int position) const;
    void PrintLine(const KEPIPolySurfaceVertexLine& line) const;
    void PrintVertex(const KEPPolyVertex& vertex, int position) const;

    // Points to the shared output, which the printer does not own.
    KEPZOLOutput* _output = &KEPZOLOutput::GetOut();
    bool _faces = true;
    bool _edges = true;
    bool _vertices = true;
    bool _surfaces = false;
    bool _curves = false;
    bool _points = false;
    // Also governs the lists of neighbouring cells, which are written as addresses.
    bool _pointers = true;
};
