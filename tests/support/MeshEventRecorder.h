/*
 * Turns the callbacks of a mesh observer into lines of text that a test can compare with an
 * expected list. Each callback hands its name and numbers to Note, which appends one line to a log
 * owned by the caller. Recorders that share a log therefore show how their events interleave.
 */
#pragma once

#include "gorvik/platform/interfaces/KEPIPolySurfaceObserver.h"

#include <string>
#include <vector>

/// Writes the events of a mesh as lines such as "SplitBar 2 3 5". Events before an edit start with "Will".
class MeshEventRecorder : public KEPIPolyMeshObserver {
public:
    /// Several recorders may share a log, each with a prefix of its own.
    explicit MeshEventRecorder(std::vector<std::string>& log, std::string prefix = "")
        : _log(log), _prefix(std::move(prefix))
    {}

    KEPStatus ReactToAddVertex(int vertex) override { return Note("AddVertex", {vertex}); }
    KEPStatus PrepareToRemoveVertex(int vertex) override { return Note("WillRemoveVertex", {vertex}); }
    KEPStatus ReactToSplitBar(int start, int end, int middle) override
    {
        return Note("SplitBar", {start, end, middle});
    }
    KEPStatus PrepareToMergeVertices(int kept, int removed) override { return Note("WillMerge", {kept, removed}); }
    KEPStatus ReactToMergeVertices(int kept, int removed) override { return Note("Merge", {kept, removed}); }
    // The new position is left out, so moves of one vertex to different places give the same line.
    KEPStatus ReactToSetVertexPosition(int vertex, const KEPMathPoint&) override { return Note("Move", {vertex}); }
    KEPStatus ReactToAddTriangle(int a, int b, int c, int triangle) override
    {
        return Note("AddTriangle", {a, b, c, triangle});
    }
    KEPStatus PrepareToRemoveTriangle(int triangle) override { return Note("WillRemoveTriangle", {triangle}); }
    KEPStatus ReactToFlipBar(int a, int b) override { return Note("FlipBar", {a, b}); }
    KEPStatus ReactToSplitTriangle(int old, int triangle, int added) override
    {
        return Note("SplitTriangle", {old, triangle, added});
    }
    KEPStatus ReactToUpdateTriangle(int old, int triangle, int kept, int removed) override
    {
        return Note("UpdateTriangle", {old, triangle, kept, removed});
    }
    /// Notes the sizes of the two maps.
    KEPStatus ReactToCompact(const KEPMapOfIntToInt& vertices, const KEPMapOfIntToInt& triangles) override
    {
        return Note("Compact", {vertices.Size(), triangles.Size()});
    }

private:
    // With the prefix "a:", the event "SplitBar" and 2, 3, 5 the line is "a:SplitBar 2 3 5"; no
    // space follows the prefix by itself. The answer is S_OK for every event, so no edit is
    // refused here.
    KEPStatus Note(const char* event, std::initializer_list<int> numbers)
    {
        // The reference stays valid because nothing is added to the log until the line is
        // complete.
        std::string& line = _log.emplace_back(_prefix + event);
        for (const int number : numbers)
            line.append(" ").append(std::to_string(number));
        return S_OK;
    }

    // Held by reference: the log must outlive the recorder.
    std::vector<std::string>& _log;
    std::string _prefix;
};
