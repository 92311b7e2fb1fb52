#pragma once

#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"

/// Walks the representatives of a face's loops, which it first brings up to date.
class KEPPolyFaceOrbitIterator : public KEPPolyCellOrbitIterator {
public:
    KEPPolyFaceOrbitIterator() = default;
    explicit KEPPolyFaceOrbitIterator(const KEPPolyFace& face) { Begin(face); }

    using KEPPolyCellOrbitIterator::Begin;
    void Begin(const KEPPolyFace& face)
    {
        face.UpdateLoops();
        KEPPolyCellOrbitIterator::operator=(KEPPolyCellOrbitIterator(face));
    }
};

/// Walks the sides of a face, loop after loop, through the dart at which the loop enters each.
class KEPPolyFaceEdgeIterator : public KEPPolyDartWalk {
public:
    KEPPolyFaceEdgeIterator() = default;
    explicit KEPPolyFaceEdgeIterator(const KEPPolyFace& face) : _loops(face) { StartLoop(); }

    void Begin(const KEPPolyFace& face) { *this = KEPPolyFaceEdgeIterator(face); }
    void Begin()
    {
        _loops.Begin();
        StartLoop();
    }
    KEPPolyFaceEdgeIterator& operator++()
    {
        if (!_dart)
            return *this;
        const KEPPolyDart* exit = _dart->GetAlpha0();
        _dart = exit->GetAlpha1();
        if (_dart == exit || _dart == *_loops || !_dart->GetEdge()) {
            ++_loops;
            StartLoop();
        }
        return *this;
    }

    /// Null at the end.
    KEPPolyEdge* GetEdge() const { return _dart ? _dart->GetEdge() : nullptr; }

private:
    /// Goes to the first side of the current loop, or of the next one that has any.
    void StartLoop()
    {
        for (; !_loops.End(); ++_loops) {
            _dart = _loops->GetEdge() ? *_loops : _loops->GetAlpha1();
            if (_dart->GetEdge())
                return;
        }
        _dart = nullptr;
    }

    KEPPolyFaceOrbitIterator _loops;
};
