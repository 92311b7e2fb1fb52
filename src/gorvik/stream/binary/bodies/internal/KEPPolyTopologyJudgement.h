#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyLineEnds.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyTopologyCheck.h"

#include <memory>
#include <span>

/// Whether a body comes back from a topology section as it is: the writer hands it each entry as it writes it, in the
/// stream's order, and it runs the reader's own placement over the body's own cells. A step that returns false has
/// found the reason to refuse the body, which Reason gives; the judgement is then over.
class KEPPolyTopologyJudgement {
public:
    /// Takes the ends of the lines from notedEnds, when it has them in the order of the sides, instead of reading the
    /// lines again.
    KEPPolyTopologyJudgement(const KEPPolyBody& body, bool hasLoops, std::span<const KEPPolyLineEnds> notedEnds);
    ~KEPPolyTopologyJudgement();
    KEPPolyTopologyJudgement(const KEPPolyTopologyJudgement&) = delete;
    KEPPolyTopologyJudgement& operator=(const KEPPolyTopologyJudgement&) = delete;

    void Face(KEPPolyFace& face);
    /// A vertex with every one of its darts, in the order of its walk, and the points listed for it.
    bool Vertex(KEPPolyVertex& vertex, std::span<const KEPPolyDart* const> darts,
                std::span<KEPIPolyPoint* const> points);
    bool Wire(const KEPPolyEdge& wire);
    /// The sides of a loop of the face, in the order in which they are written; a negative length for an open loop.
    bool Loop(KEPPolyFace& face, std::span<const KEPPolyDart* const> sides, bool isOpen);
    /// An edge of the layout before 1712, with the sides that it writes.
    bool Edge(const KEPPolyEdge& edge);
    /// Once every entry is given.
    bool Finish();

    KEPPolyTopologyRefusal Reason() const;

private:
    class Mirror;
    std::unique_ptr<Mirror> _mirror;
};
