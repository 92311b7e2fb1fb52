/*
 * Cuts a set of bars into chains and turns them into curves, one at a time. The bar iterator
 * proposes a bar, Rewind goes back from it to the first bar of its chain, and GetCurve walks
 * forward from there, appending vertices and marking the bars it passes. operator++ skips marked
 * bars, so a chain whose curve was not asked for is met again at its next bar. The mesh subclass
 * replaces how a curve is made and how a vertex is appended, and keeps the walk.
 */
#include "gorvik/operations/builders/KEPPolyBarsToPolyCurveFactory.h"

#include "gorvik/geometry/bars/KEPPolyBars.h"
#include "gorvik/geometry/bars/KEPPolySupportLayers.h"
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"

KEPPolyBarsToPolyCurveFactory::KEPPolyBarsToPolyCurveFactory(const KEPPolyBars& bars,
                                                             const KEPIPolyCurveVertexPositionConstLayer* positions,
                                                             const KEPPolyBarsBarSupportLayer* supports,
                                                             bool unoriented)
    : _bars(&bars), _positions(positions), _supports(supports), _isUnoriented(unoriented)
{
    Begin();
}

KEPPolyBarsToPolyCurveFactory& KEPPolyBarsToPolyCurveFactory::Begin()
{
    // The marks are indexed by bar id, hence the extra slot beyond the highest id.
    _isUsed.assign(_bars->GetMaxBarIndex() + 1, false);
    Rewind(*_iterator.Begin(*_bars));
    return *this;
}

KEPPolyBarsToPolyCurveFactory& KEPPolyBarsToPolyCurveFactory::operator++()
{
    if (End())
        return *this;
    // Bars may have been added since the marks were made; their slots come in unmarked.
    _isUsed.resize(_bars->GetMaxBarIndex() + 1);
    do
        ++_iterator;
    while (!_iterator.End() && _isUsed[*_iterator]);
    Rewind(*_iterator);
    return *this;
}

KEPPolyBarsToPolyCurveFactory::Ends KEPPolyBarsToPolyCurveFactory::EndsOf(int bar) const
{
    Ends ends;
    _bars->GetBar(bar, ends.first, ends.second);
    return ends;
}

int KEPPolyBarsToPolyCurveFactory::GetCurveSupportID(int bar) const
{
    // A bar whose support cannot be read counts as support 0 and so chains with others of support
    // 0.
    int support = 0;
    return _supports && KEPSucceeded(_supports->Get(bar, support)) ? support : 0;
}

int KEPPolyBarsToPolyCurveFactory::ContinuationOf(int bar, int vertex) const
{
    const std::span<const int> bars = _bars->BarsOf(vertex);
    if (bars.size() != 2)
        return 0;
    const int other = bars[0] == bar ? bars[1] : bars[0];
    return GetCurveSupportID(other) == GetCurveSupportID(bar) ? other : 0;
}

void KEPPolyBarsToPolyCurveFactory::Rewind(int bar)
{
    _firstBar = bar;
    _isReversed = false;
    if (bar == 0)
        return;

    // With bars 1 = (10, 11) and 2 = (11, 12), starting at 2 looks back from vertex 11, finds 1
    // ending there, and goes on from vertex 10, where the chain begins.
    int vertex = EndsOf(bar).first;
    while (const int previous = ContinuationOf(_firstBar, vertex)) {
        const auto [first, second] = EndsOf(previous);
        if (second != vertex && !_isUnoriented)
            return;
        _firstBar = previous;
        // A bar that starts at the shared vertex is run backwards. With 1 = (11, 10) and 2 = (11,
        // 12) the unoriented chain is 10, 11, 12.
        _isReversed = second != vertex;
        vertex = _isReversed ? second : first;
        // Back at the bar it set out from, the walk has gone round a loop and would otherwise
        // never end.
        if (previous == bar)
            return;
    }
}

KEPIPolyCurve* KEPPolyBarsToPolyCurveFactory::GetCurve()
{
    KEPRef<KEPIPolyCurve> curve = KEPAdopt(End() ? nullptr : NewCurve());
    if (!curve)
        return nullptr;
    _isUsed.resize(_bars->GetMaxBarIndex() + 1);

    auto [start, end] = EndsOf(_firstBar);
    if (_isReversed)
        std::swap(start, end);
    AppendVertex(*curve, start);
    _isUsed[_firstBar] = true;
    // A loop ends when the next vertex is the start, which is not appended again: bars (5, 6), (6,
    // 7), (7, 5) give the vertices 5, 6, 7 and a closed curve.
    for (int bar = _firstBar; end != start;) {
        AppendVertex(*curve, end);
        bar = ContinuationOf(bar, end);
        if (bar == 0 || _isUsed[bar])
            break;
        const auto [first, second] = EndsOf(bar);
        if (first != end && !_isUnoriented)
            break;
        _isUsed[bar] = true;
        end = first == end ? second : first;
    }

    if (end == start)
        curve->Close();
    else
        curve->Open();
    return curve.Detach();
}

KEPIPolyCurve* KEPPolyBarsToPolyCurveFactory::NewCurve() const
{
    return KEPPolyLine::New(KEPIPolyObject::eDoublePrecision, false, false);
}

KEPStatus KEPPolyBarsToPolyCurveFactory::AppendVertex(KEPIPolyCurve& curve, int vertex) const
{
    if (!_positions)
        return E_FAIL;
    KEPMathPoint position;
    KEP_TRY(_positions->Get(vertex, position));
    int index = 0;
    return curve.AppendVertex(position, index);
}

KEPIPolyCurve* KEPPolyBarsMeshVertexLineIterator::NewCurve() const
{
    return KEPPolyMeshVertexLine::New(const_cast<KEPIPolyMesh&>(*_mesh));
}

KEPStatus KEPPolyBarsMeshVertexLineIterator::AppendVertex(KEPIPolyCurve& curve, int vertex) const
{
    // The line takes the vertex id itself, so no position layer is needed here.
    KEPIPolySurfaceVertexLine* line = curve.CastToSurfaceVertexLine();
    int index = 0;
    return line ? line->AppendSurfaceVertex(vertex, index) : E_FAIL;
}
