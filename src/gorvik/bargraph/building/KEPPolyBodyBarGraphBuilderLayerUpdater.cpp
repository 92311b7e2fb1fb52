/*
 * Copies positions, normals and texture coordinates of a body into the layers of a graph, one cell
 * at a time. BeginEdge, BeginFace or CopyVertexPosition first selects the sources of the cell for
 * each frame and drops those of the previous cell, and the Copy methods then read from that
 * selection. The sources are the frame layers when given, otherwise the cell's own geometry. Facts
 * about the faces gather in fields during the build, and the destructor turns them into graph
 * flags.
 */
#include "gorvik/bargraph/building/KEPPolyBodyBarGraphBuilderLayerUpdater.h"

#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"
#include "gorvik/geometry/layers/texture/KEPPolyTextureVertexCoords2DLayer.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

using Updater = KEPPolyBodyBarGraphBuilderLayerUpdater;

namespace {

/// A frame layer of a vertex cell has its position at this index.
constexpr int PointIndex = 1;

/// The first point of the vertex that stands somewhere.
const KEPIPolyPoint* FindPoint(const KEPPolyVertex& vertex)
{
    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexPointIterator(vertex))) {
        const KEPIPolyPoint* point = dart->GetPoint();
        const auto* onSurface = KEPIPolySurfaceVertex::Cast(point);
        const auto* onCurve = KEPIPolyCurveVertex::Cast(point);
        // A point whose surface or curve vertex index is 0 is passed over. A point of another sort
        // is taken as it is.
        if (point && !(onSurface && onSurface->GetSurfaceVertexIndex() == 0) &&
            !(onCurve && onCurve->GetCurveVertexIndex() == 0))
            return point;
    }
    return nullptr;
}

/// 0 for a layer that holds no texture coordinates.
unsigned int TextureDimensionOf(KEPIPolyLayer& layer)
{
    if (KEPPolyIsTexCoordLayer(layer))
        return layer.CastAsSurfaceVertexDataLayer()->GetDimension();
    return dynamic_cast<KEPIPolyTextureVertexCoords2DLayer*>(&layer) ? 2 : 0;
}

/// Our own layer numbers its triangles apart from the mesh. Another is taken to number them alike.
int TextureTriangleOf(const KEPIPolyTextureVertexCoords2DLayer& layer, int triangle)
{
    const auto* own = dynamic_cast<const KEPPolyTextureVertexCoords2DLayer*>(&layer);
    int textureTriangle = triangle;
    // Gives 0 when our own layer has no triangle for this one; ReadCoordinates then copies
    // coordinates only if GetTriangle still succeeds.
    return !own || own->GetTexCoordTriangleIndex(triangle, textureTriangle) == S_OK ? textureTriangle : 0;
}

/// Coordinates that the layer does not have for the corner stay as they are.
void ReadCoordinates(KEPIPolyLayer& layer, const Updater::Corner& corner, double& u, double& v)
{
    // The first three kinds are read by mesh vertex. Charts are read by triangle, so that one
    // vertex can have different coordinates in different triangles.
    if (const auto* set = dynamic_cast<KEPIPolySurfaceVertexTextureCoordConstLayer*>(&layer)) {
        set->GetCoords(corner.vertex, u, v);
    } else if (const auto* line = KEPPolySurfaceVertexTexCoordFloat1DLayer::Cast(&layer)) {
        // There is no second coordinate here, so v is left alone.
        line->Get(corner.vertex, u);
    } else if (const auto* plane = KEPPolySurfaceVertexTexCoordFloat2DLayer::Cast(&layer)) {
        plane->Get(corner.vertex, u, v);
    } else if (const auto* charts = dynamic_cast<KEPIPolyTextureVertexCoords2DLayer*>(&layer)) {
        // The corner's position picks the texture vertex: with texture vertices 4, 6, 7 and
        // position 2, the coordinates of 7 are read.
        if (int textureVertices[3] = {};
            charts->GetTriangle(TextureTriangleOf(*charts, corner.triangle), textureVertices) == S_OK)
            charts->Get(textureVertices[corner.position], u, v);
    }
}

} // namespace

Updater::KEPPolyBodyBarGraphBuilderLayerUpdater(KEPPolyBodyBarGraph& graph, const KEPIPolyBodyFrameLayers* frameLayers,
                                                const KEPMathTransformation* placement, bool withNormals,
                                                unsigned int textureDimension)
    : _graph(graph),
      _frameLayers(frameLayers),
      _placement(placement),
      _withNormals(withNormals),
      _textureDimension(textureDimension),
      _frames(graph.GetNbFrames())
{}

Updater::~KEPPolyBodyBarGraphBuilderLayerUpdater()
{
    // These are known only at the end: a single later face can withdraw the float flag or bring
    // the first textures.
    _graph.SetFlagIf(KEPPolyBodyBarGraph::eFloatPositions, _allPositionsInFloat);
    _graph.SetFlagIf(KEPPolyBodyBarGraph::eNormals, _withNormals);
    _graph.SetFlagIf(KEPPolyBodyBarGraph::eTextures1D, _hasFoundTextures && _textureDimension == 1);
    _graph.SetFlagIf(KEPPolyBodyBarGraph::eTextures2D, _hasFoundTextures && _textureDimension == 2);
}

// Drops what was selected for the previous cell. With _surfaceLayers back at null,
// CopySurfaceVertex can't write to the last face by mistake.
void Updater::BeginCell(KEPPolyCell& cell)
{
    _surfaceLayers = nullptr;
    for (unsigned int frame = 0; frame < _frames.size(); ++frame) {
        _frames[frame] = {};
        // Frame layers count from 1 and the graph from 0, so frame 0 here is their frame 1. Where
        // no layer comes back, CopyPosition skips the frame.
        if (_frameLayers)
            _frameLayers->GetVertexPositionLayer(&cell, frame + 1, _frames[frame].positions.Out());
    }
}

KEPStatus Updater::CopyVertexPosition(KEPPolyVertex& vertex, unsigned int node)
{
    BeginCell(vertex);
    if (_frameLayers)
        return CopyPosition(PointIndex, node);
    // A vertex without a usable point is not a failure: its node keeps the position it has.
    if (const KEPIPolyPoint* point = _frames.empty() ? nullptr : FindPoint(vertex)) {
        KEPMathPoint position;
        KEP_TRY(point->GetPosition(position));
        Place(position, node, 0);
    }
    return S_OK;
}

void Updater::BeginEdge(KEPPolyEdge& edge, const KEPIPolyCurve& curve)
{
    BeginCell(edge);
    // The vertex numbers given to CopyPosition are those of the curve from here on, and those of
    // the surface after BeginFace.
    if (!_frameLayers && !_frames.empty())
        _frames[0].positions = KEPPolyPositionsOf(curve);
}

KEPStatus Updater::BeginFace(KEPPolyFace& face, unsigned int cell)
{
    BeginCell(face);
    const KEPIPolySurface& surface = face.GetSurface();
    // An empty surface has no say in the float flag and gets no surface layers.
    if (surface.GetNbVertices() == 0)
        return S_OK;
    if (!_frameLayers && !_frames.empty())
        _frames[0].positions = KEPPolyPositionsOf(surface);
    KEPRef<KEPIPolyVertexFloatPositionConstLayer> floats;
    KEPPolyGetVertexPositionLayer(surface, floats.Out());
    // One surface without float positions clears this for the rest of the build.
    _allPositionsInFloat &= floats.Get() != nullptr;

    // With neither normals nor textures wanted, _surfaceLayers stays null, which makes
    // CopySurfaceVertex do nothing.
    if (!_withNormals && _textureDimension == 0)
        return S_OK;
    KEP_TRY(_graph.AddSurfaceLayers(cell, surface.GetNbVertices()));
    _surfaceLayers = _graph.GetSurfaceLayers(cell);
    for (unsigned int frame = 0; frame < _frames.size(); ++frame) {
        if (_withNormals)
            KEP_TRY(TakeNormals(face, frame));
        if (_textureDimension != 0)
            KEP_TRY(TakeTextures(face, frame));
    }
    return S_OK;
}

KEPStatus Updater::TakeNormals(KEPPolyFace& face, unsigned int frame)
{
    auto& normals = _frames[frame].normals;
    if (_frameLayers)
        _frameLayers->GetVertexNormalLayer(&face, frame + 1, normals.Out());
    else
        std::as_const(face).GetSurface().GetVertexNormalLayer(normals.Out());
    // The graph gets a normal layer only for a frame that has normals to copy. CopySurfaceVertex
    // relies on this when it uses the layer without a test.
    return normals ? _surfaceLayers->AddVertexNormalLayer(frame) : S_OK;
}

KEPStatus Updater::TakeTextures(KEPPolyFace& face, unsigned int frame)
{
    KEPRef<KEPIPolyLayerIterator> layers;
    if (_frameLayers)
        _frameLayers->GetLayerIterator(&face, frame + 1, layers.Out());
    else
        face.GetSurface().GetLayerIterator(layers.Out());
    if (!layers)
        return S_OK;

    auto& textures = _frames[frame].textures;
    for (KEPIPolyLayer* layer : KEPEach(*layers)) {
        const unsigned int dimension = layer ? TextureDimensionOf(*layer) : 0;
        if (dimension == 0)
            continue;
        const auto* charts = dynamic_cast<KEPIPolyTextureVertexCoords2DLayer*>(layer);
        // The number of the new layer is the count of textures so far, so textures[n] and
        // coordinate layer n belong together. CopySurfaceVertex counts along both in the same way.
        KEP_TRY(_surfaceLayers->AddVertexTextureCoordLayer(static_cast<unsigned int>(textures.size()), frame,
                                                           layer->GetClassID(), dimension,
                                                           charts ? charts->GetIdentifier() : ""));
        textures.push_back(KEPShare(layer));
        _hasFoundTextures = true;
        // A limit of 2 stops after the second layer. The list is not empty at this point, so a
        // limit of 0 is never met and means no limit.
        if (textures.size() == _graph._textureConstraints)
            break;
    }
    return S_OK;
}

KEPStatus Updater::CopyPosition(int vertex, unsigned int node)
{
    for (unsigned int frame = 0; frame < _frames.size(); ++frame) {
        // A frame without positions is passed over, and the node keeps what it has there.
        if (const auto& positions = _frames[frame].positions) {
            KEPMathPoint position;
            KEP_TRY(positions->Get(vertex, position));
            Place(position, node, frame);
        }
    }
    return S_OK;
}

// Takes the point by value, so applying the placement leaves the caller's point as it was.
void Updater::Place(KEPMathPoint position, unsigned int node, unsigned int frame)
{
    if (_placement)
        position = *_placement * position;
    std::ranges::copy(std::array{position.x, position.y, position.z}, _graph.GetNodePositionLayer(frame)->Get(node));
}

KEPStatus Updater::CopySurfaceVertex(const Corner& corner, unsigned int node)
{
    if (!_surfaceLayers)
        return S_OK;
    // One entry serves all frames and layers: the same number is the index into each normal and
    // coordinate array below.
    unsigned int entry = 0;
    KEP_TRY(_surfaceLayers->AddSurfaceVertex(entry));
    KEP_TRY(_surfaceLayers->SetSurfaceVertex(node, entry));

    for (unsigned int frame = 0; frame < _frames.size(); ++frame) {
        // A vertex may have no normal: it then keeps the zero one.
        if (KEPMathVector normal;
            _frames[frame].normals && KEPSucceeded(_frames[frame].normals->Get(corner.vertex, normal))) {
            // A placement that scales also stretches the normal: at scale 2, (0, 0, 1) becomes (0,
            // 0, 2) and is brought back to length 1.
            if (_placement)
                normal = (*_placement * normal).Normalized();
            std::ranges::copy(std::array{normal.x, normal.y, normal.z},
                              _surfaceLayers->GetVertexNormalLayer(frame)->At(entry));
        }
        for (unsigned int layer = 0; const auto& texture : _frames[frame].textures) {
            double* uv = _surfaceLayers->GetVertexTextureCoordLayer(layer++, frame)->At(entry);
            // The two doubles are passed by reference, so what the layer lacks for this corner
            // keeps the value the entry already had.
            ReadCoordinates(*texture, corner, uv[0], uv[1]);
        }
    }
    return S_OK;
}
