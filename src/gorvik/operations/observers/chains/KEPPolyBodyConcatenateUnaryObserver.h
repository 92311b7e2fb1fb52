#pragma once

#include "gorvik/operations/observers/KEPPolyBodyUnaryObserver.h"
#include "gorvik/platform/base/KEPRef.h"

#include <memory>
#include <vector>

/// Reports a sequence of operations on one body, each applied to the result of the one before, as a single operation.
/// Hand it to each of them, call NextRun between two, and Concatenate after the last.
///
/// A cell that an earlier run did not report stands for its own origin, so the intermediate bodies are held for as long
/// as the observer lives.
class KEP_EXPORT KEPPolyBodyConcatenateUnaryObserver : public KEPPolyBodyUnaryObserver {
public:
    /// The wrapped observer must outlive this one.
    explicit KEPPolyBodyConcatenateUnaryObserver(KEPPolyBodyUnaryObserver& wrapped);
    ~KEPPolyBodyConcatenateUnaryObserver() override;

    using KEPPolyBodyUnaryObserver::Begins, KEPPolyBodyUnaryObserver::BeginVertex;
    using KEPPolyBodyUnaryObserver::EndEdge, KEPPolyBodyUnaryObserver::EndFace, KEPPolyBodyUnaryObserver::EndVertex;

    bool RequestGeometryEvents() override { return _wantsGeometry; }
    void Result(KEPPolyBody& result, const KEPMathTransformation* position) override;
    void Ends(KEPStatus status) override;
    void UneditedSurface(KEPPolyFace& face, const KEPPolyFace& origin, const KEPPolyBody& body, int tag,
                         int orientation, const KEPMapOfIntToInt* vertexMap) override;
    void UneditedCurves(KEPPolyEdge& edge, const KEPPolyEdge& origin, const KEPPolyBody& body, int tag,
                        int orientation) override;
    void UneditedPoints(KEPPolyVertex& vertex, const KEPPolyVertex& origin, const KEPPolyBody& body, int tag) override;
    void Begins(const KEPPolyBody& body, const KEPMathTransformation* position, int tag) override;
    void BeginVertex(const KEPPolyCellPoint* point) override;
    void EndVertex(KEPPolyVertex* vertex, KEPPolyCell* origin) override;
    void EndEdge(KEPPolyEdge* edge, KEPPolyCell* origin) override;
    void EndFace(KEPPolyFace* face, KEPPolyFace* origin) override;

    void NextRun();
    /// Replays the vertices, edges and faces of the last run, and of the geometry events only BeginVertex.
    /// With `withBeginsAndEnds`, they stand between Begins and Result and Ends.
    void Concatenate(bool withBeginsAndEnds);

private:
    using KEPPolyBodyUnaryObserver::UneditedCurves, KEPPolyBodyUnaryObserver::UneditedPoints;
    using KEPPolyBodyUnaryObserver::UneditedSurface;
    struct Run;

    Run& CurrentRun();

    std::unique_ptr<Run> _current;
    std::unique_ptr<Run> _previous;
    std::vector<KEPRef<const KEPPolyBody>> _intermediateBodies;
    KEPPolyBodyUnaryObserver& _wrapped;
    bool _wantsGeometry;
};
