#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyPointClaims.h"

/// Puts the vertices of a body that is being read on its faces. The stream names a vertex's points but not its faces:
/// a point on the surface of one face puts the vertex there, and one on a surface that several faces share waits until
/// a loop needs it.
class KEPPolyCellAssembler {
public:
    /// Without loops to come, every cell goes to the first face on its surface.
    KEPPolyCellAssembler(KEPPolyBody& body, bool hasLoops)
        : _body(body), _hasLoops(hasLoops), _nbFormerEdges(body.GetNbEdges())
    {}

    KEPPolyFace* MakeFace(KEPIPolySurface& surface);
    /// Gives the point to the vertex, which is made when it is null.
    KEPStatus AddPoint(KEPPolyVertex*& vertex, KEPIPolyPoint& point);

    /// The first face on the surface of a line, null for any other curve.
    KEPPolyFace* FindFace(const KEPIPolyCurve& curve) const;
    /// The body vertex at a vertex of the face's surface, the expected one if it is there; now on the face. Else null.
    KEPPolyVertex* TakeVertex(KEPPolyFace& face, int surfaceVertex, const KEPPolyVertex* expected);
    /// Gives each point that no loop needed to the first face on its surface that lacks its vertex.
    KEPStatus PlaceWaitingPoints();
    /// A point is written once for each fan that holds it. Where the sides of a face did not make as many fans of its
    /// point as that, the others were fans of a lone dart, as edits that take sides off a face leave them.
    KEPStatus AddLoneFans();
    /// Joins the ends of two new wires at each vertex where they are the only darts off its faces, as building a chain
    /// of wires joins them: the stream does not say how wires are joined.
    void JoinWires();

private:
    static constexpr std::size_t NoClaim = KEPPolyNoClaim;

    /// For one vertex, null for none, and the number of times that each of its points was written.
    KEPStatus AddLoneFans(KEPPolyVertex* vertex, std::vector<std::pair<KEPIPolySurfaceVertex*, int>>& repeats);

    /// A point by which a vertex stands at a surface vertex. The claims on one surface vertex are chained.
    struct Claim {
        KEPPolyVertex* vertex;
        KEPIPolySurfaceVertex* point;
        bool isWaiting;
        std::size_t next;
    };

    KEPPolyBody& _body;
    bool _hasLoops;
    /// The edges that the body had before the read, which it leaves alone.
    int _nbFormerEdges;
    KEPHashMap<const KEPIPolySurface*, std::vector<KEPPolyFace*>> _facesOfSurface;
    KEPHashMap<std::pair<const KEPIPolySurface*, int>, std::size_t> _newestClaim;
    std::vector<Claim> _claims;
    /// How many times each point of a surface of one face was given to its vertex.
    KEPHashMap<std::pair<KEPPolyVertex*, KEPIPolySurfaceVertex*>, int> _nbFansOfPoint;
};
