#pragma once

#include "gorvik/geometry/bars/KEPPolyBarsIterators.h"
#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

#include <vector>

class KEPIPolyCurveVertexPositionConstLayer;
class KEPPolyBarsBarSupportLayer;

/// Walks the chains of a set of bars and makes a polyline of each. A chain goes on through the vertices where exactly
/// two bars meet, as long as their support id stays the same. It holds no reference on what it is given.
class KEP_EXPORT KEPPolyBarsToPolyCurveFactory {
public:
    /// Starts on the first chain. Without supports all bars have the same; unoriented chains may run against a bar.
    KEPPolyBarsToPolyCurveFactory(const KEPPolyBars& bars, const KEPIPolyCurveVertexPositionConstLayer* positions,
                                  const KEPPolyBarsBarSupportLayer* supports, bool unoriented);
    virtual ~KEPPolyBarsToPolyCurveFactory() = default;

    KEPPolyBarsToPolyCurveFactory& Begin();
    bool End() const { return _firstBar == 0; }
    /// Goes to the chain of the next bar that is in no curve yet.
    KEPPolyBarsToPolyCurveFactory& operator++();
    /// The curve of the current chain, for the caller to release; null at the end. Call it once for each chain.
    KEPIPolyCurve* GetCurve();
    /// The first bar of the current chain, 0 at the end.
    int GetFirstBar() const { return _firstBar; }

protected:
    virtual KEPIPolyCurve* NewCurve() const;
    virtual KEPStatus AppendVertex(KEPIPolyCurve& curve, int vertex) const;

private:
    struct Ends {
        int first = 0;
        int second = 0;
    };

    void Rewind(int bar);
    Ends EndsOf(int bar) const;
    int GetCurveSupportID(int bar) const;
    /// The one other bar at an end of a bar, when it has the same support; else 0.
    int ContinuationOf(int bar, int vertex) const;

    const KEPPolyBars* _bars;
    const KEPIPolyCurveVertexPositionConstLayer* _positions;
    const KEPPolyBarsBarSupportLayer* _supports;
    KEPPolyBarsBarIterator _iterator;
    std::vector<bool> _isUsed;
    int _firstBar = 0;
    bool _isUnoriented;
    /// The chain runs along its first bar from the second vertex.
    bool _isReversed = false;
};

/// Makes lines through the vertices of a mesh, along the direction of the bars.
class KEP_EXPORT KEPPolyBarsMeshVertexLineIterator : public KEPPolyBarsToPolyCurveFactory {
public:
    KEPPolyBarsMeshVertexLineIterator(const KEPIPolyMesh& mesh, const KEPPolyBars& bars,
                                      const KEPPolyBarsBarSupportLayer* supports = nullptr)
        : KEPPolyBarsToPolyCurveFactory(bars, nullptr, supports, false), _mesh(&mesh)
    {}

protected:
    KEPIPolyCurve* NewCurve() const override;
    KEPStatus AppendVertex(KEPIPolyCurve& curve, int vertex) const override;

private:
    const KEPIPolyMesh* _mesh;
};
