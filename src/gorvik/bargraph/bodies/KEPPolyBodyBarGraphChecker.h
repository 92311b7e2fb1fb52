#pragma once

#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraph.h"

/// Checks that the fans, the adjacent faces and the kinds of a body bar graph agree. Each check sets the errors that it
/// finds, and answers S_FALSE when there is any. The loops are the corners whose walk closes after 2, 3 or more steps.
class KEP_EXPORT KEPPolyBodyBarGraphChecker {
public:
    enum Error : int {
        /// A bar is on the boundary by its faces but not by its flag. The layers derive one from the other.
        eBadBoundaryFlag = 1,
        /// A face bar has no face, or two different ones.
        eBadFaceBar = 2,
        /// The bars round a triangle, or at the ends of a fan, disagree on a face.
        eFacesDisagree = 4,
        eOpenLoop = 8,
        eMissingFace = 16,
        eMissingSurfaceVertex = 32,
        eShouldBeVertexNode = 64,
        eShouldBeEdgeNode = 128,
    };

    KEPStatus CheckNodeAdjacencies(const KEPPolyBodyBarGraph& graph, unsigned int node, unsigned int& loops2,
                                   unsigned int& loops3, unsigned int& loopsMore, int& errors) const;
    /// Whether the node has a surface vertex in each face around it that has surface layers.
    KEPStatus CheckAdjacentFaceSurfaceVertex(const KEPPolyBodyBarGraph& graph, unsigned int node, int& errors) const;
    /// Both checks, of every node. It adds to the counts of loops.
    KEPStatus CheckBarGraph(const KEPPolyBodyBarGraph& graph, unsigned int& loops2, unsigned int& loops3,
                            unsigned int& loopsMore, int& errors) const;
    /// The same, but a node of the wrong kind is given the right one, of cell 0, and is no error.
    KEPStatus CheckAndFixBarGraph(KEPPolyBodyBarGraph& graph, int& errors) const;
};
