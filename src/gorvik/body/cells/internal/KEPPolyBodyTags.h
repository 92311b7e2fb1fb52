#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"

#include <span>

/// Lets a reader give back what a stream says of a body and building does not make: the tags that cells were written
/// with, the tag of the body's next cell, a vertex without darts, and a vertex's fans of lone darts on a face.
class KEPPolyBodyTags {
public:
    /// Gives a cell of the body a tag that no other cell of it holds.
    static void SetCellTag(KEPPolyBody& body, KEPPolyCell& cell, unsigned int tag)
    {
        if (body._heldTags) {
            body._heldTags->Remove(cell.GetCellTag());
            body._heldTags->Insert(tag);
        }
        cell.SetCellTag(tag);
    }
    /// Whether another cell of the body holds the tag; known for certain once HoldTags has been called.
    static bool IsTagHeldBesides(const KEPPolyBody& body, const KEPPolyCell& cell, unsigned int tag)
    {
        return tag != cell.GetCellTag() && body.HoldsCellTag(tag);
    }
    /// From now on the body knows the tags of its cells. The cells named, whose tags count for nothing, then take
    /// new ones where they may share them.
    static void HoldTags(KEPPolyBody& body, std::span<KEPPolyCell* const> renamed = {})
    {
        if (!body._heldTags)
            body.HoldCellTags(renamed);
    }
    /// The 32-bit counter, which may have gone past the tags that a cell keeps.
    static unsigned int GetNextTag(const KEPPolyBody& body) { return body.GetCellTag(); }
    /// Any value will do: the body skips the tags that its cells hold when it has to. The cells named, whose tags count
    /// for nothing, then take new ones, as cells made next would.
    static void SetNextTag(KEPPolyBody& body, unsigned int tag, std::span<KEPPolyCell* const> renamed = {})
    {
        body.SetCellTag(tag, renamed);
    }
    static KEPPolyVertex* MakeVertexWithoutDarts(KEPPolyBody& body) { return body.MakeVertexWithoutDarts(); }

    /// Lays a side of a loop, joined at each end to the very open end of the face that the loop comes from or goes
    /// back to (null for none), and sewn to the partner's side, given by its dart at the start (null for none);
    /// without an edge, makes one. The side's dart at the start, or null.
    static KEPPolyDart* LayLoopSide(KEPPolyBody& body, KEPPolyFace& face, KEPPolyEdge* edge, KEPPolyVertex& start,
                                    KEPPolyDart* previous, KEPPolyVertex& end, KEPPolyDart* next,
                                    KEPIPolySurfaceVertexLine& line, KEPPolyDart* partner)
    {
        return body.LayLoopSide(face, edge, start, previous, end, next, line, partner);
    }

    /// Gives the vertex the point, which it may have already, as VertexAddPoint does, but in a fan of its own even
    /// where the vertex has a lone wire end: a reader leaves a point off the faces apart from the wires.
    static KEPStatus AddPointApart(KEPPolyBody& body, KEPPolyVertex& vertex, KEPIPolyPoint& point)
    {
        return body.VertexAddPointP(vertex, point, true);
    }

    /// Adds the face to the edge as FaceAddEdge does without neighbours nor partner, as a side after the edge's other
    /// sides: the layout before 1712 lists an edge's sides in the order in which the edge lists them.
    static KEPStatus AddLastSide(KEPPolyBody& body, KEPPolyFace& face, KEPPolyEdge& edge,
                                 KEPIPolySurfaceVertexLine& line)
    {
        return body.FaceAddLastSide(face, edge, line);
    }

    /// Gives the face its loops in that order, each represented by the dart given for it: one dart of each loop of the
    /// face, an end for an open one. A walk of the face then meets its loops in that order, each from that dart, until
    /// an edit of the face finds them again.
    static void SetLoops(KEPPolyFace& face, std::span<KEPPolyDart* const> loops)
    {
        face.Clear();
        for (auto loop = loops.rbegin(); loop != loops.rend(); ++loop)
            face.AddDart(**loop);
    }

    /// Gives a vertex that is on the face by that point one more fan there, of a dart on no edge, as edits that take
    /// sides off a face leave it. Building never makes one, since the first side at the vertex takes its dart.
    static KEPStatus AddLoneFan(KEPPolyBody& body, KEPPolyFace& face, KEPPolyVertex& vertex,
                                KEPIPolySurfaceVertex& point)
    {
        return body.FaceAddLoneFan(face, vertex, point);
    }

    /// How many lone darts a vertex has on a face where FaceAddVertex put it, once building is done: the one that
    /// FaceAddVertex gives it there, until the first side laid at the vertex takes it, and one for each AddLoneFan.
    static constexpr int CountLoneDarts(bool hasSide, int nbLoneFansAdded)
    {
        return (hasSide ? 0 : 1) + nbLoneFansAdded;
    }
};
