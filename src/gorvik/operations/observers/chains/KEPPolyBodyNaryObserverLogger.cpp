/*
 * Turns each observer event into lines of text after handing it to the next observer. Because the
 * next observer runs first, an event is logged only once that call has returned, and a crash
 * inside it leaves an earlier event as the last one in the file. Short events go through WriteLine
 * in one piece, while Begins, BeginVertex and AddTriangle build a line bit by bit on _log and let
 * WriteLine end it. The closing events share WriteEnd and the Unedited events share WriteUnedited,
 * which also name the cells of origin.
 */
#include "gorvik/operations/observers/chains/KEPPolyBodyNaryObserverLogger.h"

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/base/KEPEach.h"

namespace {

// The blanks on both sides let the name stand between two numbers. Whatever is neither a face nor
// an edge is written as a vertex.
const char* KindOf(const KEPPolyCell& cell)
{
    return cell.IsFace() ? " Face " : (cell.IsEdge() ? " Edge " : " Vertex ");
}

const char* NameOf(KEPStatus status)
{
    switch (status) {
    case S_OK:
        return "S_OK";
    case S_FALSE:
        return "S_FALSE";
    case E_FAIL:
        return "E_FAIL";
    // Other codes keep only their outcome, so two different failures both read FAILED.
    default:
        return KEPFailed(status) ? "FAILED" : "SUCCEEDED";
    }
}

} // namespace

// Called without items, the fold leaves just _log, so the call ends and flushes a line that
// earlier insertions have begun.
template <class... Items>
void KEPPolyBodyNaryObserverLogger::WriteLine(const Items&... items)
{
    (_log << ... << items) << '\n';
    _log.Flush();
}

// _nobody is declared before _next, so it is already built when the reference is bound to it.
KEPPolyBodyNaryObserverLogger::KEPPolyBodyNaryObserverLogger(const KEPUnicodeString& fileName,
                                                             KEPPolyBodyNaryObserver* next)
    : _next(next ? *next : _nobody), _log(KEPZOLOutput::ToFile(fileName, KEPOutputFile::eInPlace))
{
    WriteLine("BEGIN LOGGING N-ARY OBSERVER EVENTS");
}

KEPPolyBodyNaryObserverLogger::~KEPPolyBodyNaryObserverLogger()
{
    // The log is still open here, since members are destroyed only after this body has run.
    WriteLine("END LOGGING N-ARY OBSERVER EVENTS");
}

bool KEPPolyBodyNaryObserverLogger::RequestGeometryEvents()
{
    // The logger asks for nothing on its own account: the caller gets the next observer's answer,
    // so logging does not alter it.
    const bool wanted = _next.RequestGeometryEvents();
    WriteLine(">> RequestGeometryEvents: ", wanted ? "true" : "false");
    return wanted;
}

void KEPPolyBodyNaryObserverLogger::Begins(KEPPolyBodyOperandIterator& operands)
{
    _next.Begins(operands);
    WriteLine(">> Begins (n-ary): ");
    bool isLineOpen = false;
    for (const auto& operand : KEPEach(operands)) {
        _log << "   Operand " << operand.GetTag();
        // Ends the line after every second operand. With three operands the exchange answers
        // false, true, false: the first two share a line, and the third leaves isLineOpen set for
        // the check after the loop.
        if (std::exchange(isLineOpen, !isLineOpen))
            WriteLine();
    }
    if (isLineOpen)
        WriteLine();
}

void KEPPolyBodyNaryObserverLogger::Result(KEPPolyBody& result, const KEPMathTransformation* position)
{
    _next.Result(result, position);
    WriteLine(">> Result ");
}

void KEPPolyBodyNaryObserverLogger::Ends(KEPStatus status)
{
    _next.Ends(status);
    WriteLine(">> Ends: ", NameOf(status));
}

void KEPPolyBodyNaryObserverLogger::BeginVertex(KEPPolyCellPointIterator* points)
{
    _next.BeginVertex(points);
    WriteLine(">> BeginVertex : ");
    _log << "   ";
    for (const auto& entry : KEPEach(points)) {
        // Each entry fills one column, with dashes where there is no cell point. The number is the
        // operand's index, whereas the lines written by WriteEnd and WriteUnedited show its tag.
        if (entry.GetCellPoint())
            _log << "CellPoint " << GetIndexOfOperandFromTag(entry.GetTag()) << " ";
        else
            _log << "------------ ";
    }
    WriteLine();
}

void KEPPolyBodyNaryObserverLogger::EndVertex(KEPPolyVertex* vertex, KEPPolyBodyOperandCellIterator* origins)
{
    _next.EndVertex(vertex, origins);
    WriteEnd(">> EndVertex: ", vertex, origins);
}

void KEPPolyBodyNaryObserverLogger::BeginEdge()
{
    _next.BeginEdge();
    WriteLine(">> BeginEdge ");
}

void KEPPolyBodyNaryObserverLogger::AppendCurveVertex(int vertex, KEPPolyCellPointIterator* points)
{
    // The points go to the next observer alone; the log keeps just the vertex number.
    _next.AppendCurveVertex(vertex, points);
    WriteLine(">> AddCurveVertex: ", vertex);
}

void KEPPolyBodyNaryObserverLogger::EndEdge(KEPPolyEdge* edge, KEPPolyBodyOperandCellIterator* origins)
{
    _next.EndEdge(edge, origins);
    WriteEnd(">> EndEdge: ", edge, origins);
}

void KEPPolyBodyNaryObserverLogger::BeginFace()
{
    _next.BeginFace();
    WriteLine(">> BeginFace ");
}

void KEPPolyBodyNaryObserverLogger::AddSurfaceVertex(int vertex, KEPPolyCellPointIterator* points)
{
    _next.AddSurfaceVertex(vertex, points);
    WriteLine(">> AddSurfaceVertex: ", vertex);
}

void KEPPolyBodyNaryObserverLogger::AddTriangle(int triangle, KEPPolyFace* origin, int originTriangle)
{
    _next.AddTriangle(triangle, origin, originTriangle);
    _log << ">> AddTriangle: " << triangle;
    // Without an origin face, originTriangle is left out too. Triangle 4 taken from triangle 2 of
    // face 7 reads ">> AddTriangle: 4 from Face 7 Triangle 2".
    if (origin)
        _log << " from Face " << origin->GetCellTag() << " Triangle " << originTriangle;
    WriteLine();
}

void KEPPolyBodyNaryObserverLogger::EndFace(KEPPolyFace* face, KEPPolyBodyOperandCellIterator* origins)
{
    _next.EndFace(face, origins);
    WriteEnd(">> EndFace: ", face, origins);
}

void KEPPolyBodyNaryObserverLogger::UneditedSurface(KEPPolyFace& face, const KEPPolyFace& origin,
                                                    const KEPPolyBody& body, int tag, int orientation,
                                                    const KEPMapOfIntToInt* vertexMap)
{
    _next.UneditedSurface(face, origin, body, tag, orientation, vertexMap);
    WriteUnedited(">> UneditedSurface: ", face, origin, tag, orientation);
}

void KEPPolyBodyNaryObserverLogger::UneditedCurves(KEPPolyEdge& edge, const KEPPolyEdge& origin,
                                                   const KEPPolyBody& body, int tag, int orientation)
{
    _next.UneditedCurves(edge, origin, body, tag, orientation);
    WriteUnedited(">> UneditedCurves: ", edge, origin, tag, orientation);
}

void KEPPolyBodyNaryObserverLogger::UneditedPoints(KEPPolyVertex& vertex, const KEPPolyVertex& origin,
                                                   const KEPPolyBody& body, int tag)
{
    _next.UneditedPoints(vertex, origin, body, tag);
    // This event carries no orientation, so the shared line format is given 0.
    WriteUnedited(">> UneditedPoints: ", vertex, origin, tag, 0);
}

// Writes the resulting cell, or a dash when there is none, and then one line for each origin. A
// face 12 that comes from face 5 of operand 1 gives ">> EndFace: 12" and "   Operand 1 Face 5".
void KEPPolyBodyNaryObserverLogger::WriteEnd(const char* event, const KEPPolyCell* cell,
                                             KEPPolyBodyOperandCellIterator* origins)
{
    if (cell)
        WriteLine(event, cell->GetCellTag());
    else
        WriteLine(event, " - ");
    for (const auto& entry : KEPEach(origins)) {
        if (const KEPPolyCell* origin = entry.GetCell())
            WriteLine("   Operand ", entry.GetTag(), KindOf(*origin), origin->GetCellTag());
        else
            WriteLine("   Operand ", entry.GetTag(), " NULL");
    }
}

// The body and the vertex map of an Unedited event do not reach the log; the origin is identified
// by operand tag, kind and cell tag.
void KEPPolyBodyNaryObserverLogger::WriteUnedited(const char* event, const KEPPolyCell& cell, const KEPPolyCell& origin,
                                                  int tag, int orientation)
{
    WriteLine(event, cell.GetCellTag());
    WriteLine("   Operand ", tag, KindOf(origin), origin.GetCellTag(), " Orientation ", orientation);
}
