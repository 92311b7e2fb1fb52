#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/operations/observers/KEPPolyBodyNaryObserver.h"
#include "gorvik/platform/base/KEPEach.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

/// Keeps what an operation reports. The trace has a character for each event: ( and ) for Begins and Ends, R for
/// Result, v V, e E and f F for the beginning and the end of a cell, u for Unedited, and . for geometry within a cell.
struct BodyEventRecorder : KEPPolyBodyNaryObserver {
    using Origins = std::vector<std::pair<const KEPPolyCell*, int>>;
    struct Unedited {
        const KEPPolyCell* origin = nullptr;
        int orientation = 0;
        std::optional<KEPMapOfIntToInt> vertexMap;
    };

    bool RequestGeometryEvents() override { return wantsGeometry; }
    void Begins(KEPPolyBodyOperandIterator&) override { trace += '('; }
    void Result(KEPPolyBody&, const KEPMathTransformation*) override { trace += 'R'; }
    void Ends(KEPStatus outcome) override
    {
        trace += ')';
        status = outcome;
    }
    void BeginVertex(KEPPolyCellPointIterator*) override { trace += 'v'; }
    void EndVertex(KEPPolyVertex* cell, KEPPolyBodyOperandCellIterator* from) override { Keep('V', cell, from); }
    void BeginEdge() override { trace += 'e'; }
    void AppendCurveVertex(int, KEPPolyCellPointIterator*) override { trace += '.'; }
    void EndEdge(KEPPolyEdge* cell, KEPPolyBodyOperandCellIterator* from) override { Keep('E', cell, from); }
    void BeginFace() override { trace += 'f'; }
    void AddSurfaceVertex(int, KEPPolyCellPointIterator*) override { trace += '.'; }
    void AddTriangle(int, KEPPolyFace*, int) override { trace += '.'; }
    void EndFace(KEPPolyFace* cell, KEPPolyBodyOperandCellIterator* from) override { Keep('F', cell, from); }
    void UneditedSurface(KEPPolyFace& cell, const KEPPolyFace& origin, const KEPPolyBody&, int, int orientation,
                         const KEPMapOfIntToInt* map) override
    {
        Keep(cell, {&origin, orientation, map ? std::optional(*map) : std::nullopt});
    }
    void UneditedCurves(KEPPolyEdge& cell, const KEPPolyEdge& origin, const KEPPolyBody&, int, int orientation) override
    {
        Keep(cell, {&origin, orientation, {}});
    }
    void UneditedPoints(KEPPolyVertex& cell, const KEPPolyVertex& origin, const KEPPolyBody&, int) override
    {
        Keep(cell, {&origin, 0, {}});
    }

    bool wantsGeometry = false;
    std::string trace;
    KEPStatus status = S_FALSE;
    /// The operand cells of each new cell, with their tags.
    std::map<const KEPPolyCell*, Origins> origins;
    std::map<const KEPPolyCell*, Unedited> unedited;

private:
    void Keep(char event, const KEPPolyCell* cell, KEPPolyBodyOperandCellIterator* from)
    {
        trace += event;
        Origins& kept = origins[cell] = {};
        for (const auto& entry : KEPEach(from))
            kept.emplace_back(entry.GetCell(), entry.GetTag());
    }
    void Keep(const KEPPolyCell& cell, Unedited record)
    {
        trace += 'u';
        unedited[&cell] = std::move(record);
    }
};
