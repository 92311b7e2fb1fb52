#pragma once

#include "gorvik/bargraph/building/KEPPolyBodyBarGraphBuilderLayerUpdater.h"

class KEPPolyCellIndexMap;

/// Fills a body bar graph from a triangulated body: a node for each vertex, each inner vertex of an edge and each other
/// vertex of a face's triangles, and bars along the edges and between the triangles. Where more than two triangles
/// meet, or two that disagree on their orientation, several bars join the same two nodes.
class KEP_EXPORT KEPPolyBodyBarGraphBuilder {
public:
    class Observer {
    public:
        /// Says what a cell number stands for.
        virtual void AddCell(KEPPolyCell* cell, unsigned int number) = 0;
        /// Says which node stands for a vertex of the cell's curve or surface; that of a vertex cell is 0.
        virtual void AddNode(int vertex, unsigned int node, unsigned int cell) = 0;

    protected:
        ~Observer() = default;
    };

    /// Texture coordinates are copied unless their dimension is 0.
    KEPPolyBodyBarGraphBuilder(bool withNormals, unsigned int textureDimension)
        : _withNormals(withNormals), _textureDimension(textureDimension)
    {}

    /// Adds the body, placed when a placement is given, to what the graph holds. E_FAIL, with nothing added, unless the
    /// graph has one frame, or as many as the frame layers. After any other failure, what was built stays.
    KEPStatus AddPolyBody(const KEPPolyBody& body, const KEPMathTransformation* placement, KEPPolyBodyBarGraph& graph,
                          Observer* observer = nullptr) const
    {
        return RunPrivate(body, nullptr, placement, graph, observer);
    }
    KEPStatus AddPolyBody(const KEPPolyBody& body, const KEPIPolyBodyFrameLayers& frameLayers,
                          const KEPMathTransformation* placement, KEPPolyBodyBarGraph& graph,
                          Observer* observer = nullptr) const
    {
        return RunPrivate(body, &frameLayers, placement, graph, observer);
    }

    /// Adds the node of one vertex.
    static KEPStatus ProcessVertex(KEPPolyVertex* vertex, unsigned int cell, KEPPolyBodyBarGraph& graph,
                                   KEPPolyCellIndexMap& indices, KEPPolyBodyBarGraphBuilderLayerUpdater& updater,
                                   Observer* observer);

private:
    KEPStatus RunPrivate(const KEPPolyBody& body, const KEPIPolyBodyFrameLayers* frameLayers,
                         const KEPMathTransformation* placement, KEPPolyBodyBarGraph& graph, Observer* observer) const;

    bool _withNormals;
    unsigned int _textureDimension;
};
