/*
 * Lets a log be slipped in front of an observer, or stand alone, without changing the answers the
 * caller gets. Both queries that return a value, RequestGeometryEvents and
 * GetIndexOfOperandFromTag, pass on what the next observer says. All events go through the one
 * reference _next, and their text goes to the one output _log, with private helpers for the shared
 * line formats.
 */
#pragma once

#include "gorvik/operations/observers/KEPPolyBodyNaryObserver.h"
#include "gorvik/platform/io/KEPZOLOutput.h"

/// Passes every event on to the next observer, if any, and then writes it to a file, which is flushed line by line.
/// A file that cannot be written loses the log, but no event.
class KEP_EXPORT KEPPolyBodyNaryObserverLogger : public KEPPolyBodyNaryObserver {
public:
    // A given next observer is not owned and must stay alive as long as events or queries arrive.
    // Null is allowed.
    KEPPolyBodyNaryObserverLogger(const KEPUnicodeString& fileName, KEPPolyBodyNaryObserver* next);
    // A copy would keep its _next bound to the _nobody of the source, and so dangle once the
    // source is gone.
    KEPPolyBodyNaryObserverLogger(const KEPPolyBodyNaryObserverLogger&) = delete;
    KEPPolyBodyNaryObserverLogger& operator=(const KEPPolyBodyNaryObserverLogger&) = delete;
    ~KEPPolyBodyNaryObserverLogger() override;

    bool RequestGeometryEvents() override;
    // Forwarded without a log line. BeginVertex relies on it as well, to turn tags into indices.
    unsigned int GetIndexOfOperandFromTag(int tag) const override { return _next.GetIndexOfOperandFromTag(tag); }
    void Begins(KEPPolyBodyOperandIterator& operands) override;
    void Result(KEPPolyBody& result, const KEPMathTransformation* position) override;
    void Ends(KEPStatus status) override;
    void BeginVertex(KEPPolyCellPointIterator* points) override;
    void EndVertex(KEPPolyVertex* vertex, KEPPolyBodyOperandCellIterator* origins) override;
    void BeginEdge() override;
    void AppendCurveVertex(int vertex, KEPPolyCellPointIterator* points) override;
    void EndEdge(KEPPolyEdge* edge, KEPPolyBodyOperandCellIterator* origins) override;
    void BeginFace() override;
    void AddSurfaceVertex(int vertex, KEPPolyCellPointIterator* points) override;
    void AddTriangle(int triangle, KEPPolyFace* origin, int originTriangle) override;
    void EndFace(KEPPolyFace* face, KEPPolyBodyOperandCellIterator* origins) override;
    void UneditedSurface(KEPPolyFace& face, const KEPPolyFace& origin, const KEPPolyBody& body, int tag,
                         int orientation, const KEPMapOfIntToInt* vertexMap) override;
    void UneditedCurves(KEPPolyEdge& edge, const KEPPolyEdge& origin, const KEPPolyBody& body, int tag,
                        int orientation) override;
    void UneditedPoints(KEPPolyVertex& vertex, const KEPPolyVertex& origin, const KEPPolyBody& body, int tag) override;

private:
    template <class... Items>
    void WriteLine(const Items&... items);
    void WriteEnd(const char* event, const KEPPolyCell* cell, KEPPolyBodyOperandCellIterator* origins);
    void WriteUnedited(const char* event, const KEPPolyCell& cell, const KEPPolyCell& origin, int tag, int orientation);

    // Takes the events when no next observer is given, which spares each method a null check. It
    // must stay declared ahead of _next.
    KEPPolyBodyNaryObserver _nobody;
    KEPPolyBodyNaryObserver& _next;
    KEPZOLOutput _log;
};
