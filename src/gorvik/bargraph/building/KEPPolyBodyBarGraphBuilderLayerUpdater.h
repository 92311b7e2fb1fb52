#pragma once

#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraph.h"
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

/// Copies positions, normals and texture coordinates into a body bar graph, one cell after another, while it is built.
/// They come from the frame layers, which must have as many frames as the graph, or else from the cells' own geometry.
class KEP_EXPORT KEPPolyBodyBarGraphBuilderLayerUpdater {
public:
    /// A corner of a triangle of the face at hand, as its mesh has it.
    struct Corner {
        int vertex;
        int triangle;
        int position;
    };

    KEPPolyBodyBarGraphBuilderLayerUpdater(KEPPolyBodyBarGraph& graph, const KEPIPolyBodyFrameLayers* frameLayers,
                                           const KEPMathTransformation* placement, bool withNormals,
                                           unsigned int textureDimension);
    KEPPolyBodyBarGraphBuilderLayerUpdater(const KEPPolyBodyBarGraphBuilderLayerUpdater&) = delete;
    KEPPolyBodyBarGraphBuilderLayerUpdater& operator=(const KEPPolyBodyBarGraphBuilderLayerUpdater&) = delete;
    /// Tells the graph what kinds of data it was given.
    ~KEPPolyBodyBarGraphBuilderLayerUpdater();

    KEPStatus CopyVertexPosition(KEPPolyVertex& vertex, unsigned int node);
    void BeginEdge(KEPPolyEdge& edge, const KEPIPolyCurve& curve);
    KEPStatus BeginFace(KEPPolyFace& face, unsigned int cell);
    /// Of a vertex of the curve or the surface at hand.
    KEPStatus CopyPosition(int vertex, unsigned int node);
    /// Binds the node to a new surface vertex with the corner's normal and texture coordinates.
    KEPStatus CopySurfaceVertex(const Corner& corner, unsigned int node);

private:
    struct Frame {
        KEPRef<KEPIPolyVertexPositionConstLayer> positions;
        KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
        std::vector<KEPRef<KEPIPolyLayer>> textures;
    };

    /// Lets go of the last cell's layers, and takes this one's positions from the frame layers.
    void BeginCell(KEPPolyCell& cell);
    KEPStatus TakeNormals(KEPPolyFace& face, unsigned int frame);
    KEPStatus TakeTextures(KEPPolyFace& face, unsigned int frame);
    void Place(KEPMathPoint position, unsigned int node, unsigned int frame);

    KEPPolyBodyBarGraph& _graph;
    const KEPIPolyBodyFrameLayers* _frameLayers;
    const KEPMathTransformation* _placement;
    bool _withNormals;
    unsigned int _textureDimension;
    std::vector<Frame> _frames;
    KEPPolyBodyBarGraphSurfaceLayers* _surfaceLayers = nullptr;
    bool _allPositionsInFloat = true;
    bool _hasFoundTextures = false;
};
