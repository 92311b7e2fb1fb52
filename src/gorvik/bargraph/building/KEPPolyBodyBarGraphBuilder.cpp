/*
 * Turns the cells and triangle meshes of a body into nodes and bars of a graph. Vertices go first,
 * then edges, then faces, because each step looks up nodes that earlier ones entered in the index
 * map: an edge needs its end nodes, and a triangle corner on a border needs the node of its vertex
 * or edge. The updater has to be pointed at a cell before that cell's data is copied. An observer,
 * if given, hears of the cells and nodes along the way.
 */
#include "gorvik/bargraph/building/KEPPolyBodyBarGraphBuilder.h"

#include "gorvik/bargraph/building/internal/KEPPolyTriangleLinker.h"
#include "gorvik/body/attributes/KEPPolyBodyFlags.h"
#include "gorvik/body/walks/KEPPolyBarQueries.h"
#include "gorvik/body/walks/KEPPolyCellIndexMap.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

namespace {

using Updater = KEPPolyBodyBarGraphBuilderLayerUpdater;

/// What every step of one build works on.
struct Build {
    KEPPolyBodyBarGraph& graph;
    KEPPolyCellIndexMap& indices;
    Updater& updater;
    KEPPolyBodyBarGraphBuilder::Observer* observer;

    // Runs before the cell is processed, so the observer learns the number before it hears of
    // nodes that use it.
    unsigned int AddCell(KEPPolyCell* cell) const
    {
        const unsigned int number = graph.AddCell();
        if (observer)
            observer->AddCell(cell, number);
        return number;
    }
    void TellNode(int vertex, unsigned int node, unsigned int cell) const
    {
        if (observer)
            observer->AddNode(vertex, node, cell);
    }
};

/// The first of the edge's curves that has the most vertices.
const KEPIPolyCurve* FinestCurve(const KEPPolyEdge& edge)
{
    const KEPIPolyCurve* finest = nullptr;
    for (const KEPPolyDart* dart : KEPEach(KEPPolyEdgeDartIterator(edge))) {
        const KEPIPolyCurve* curve = dart->GetCurve();
        if (curve && (!finest || curve->GetNbVertices() > finest->GetNbVertices()))
            finest = curve;
    }
    return finest;
}

// Lays a chain of nodes and bars along the finest curve. With 4 vertices that is the start node,
// two new edge nodes and the end node, joined by three bars. An edge without a curve keeps its
// cell number, but gets no nodes or bars.
KEPStatus ProcessEdge(const Build& build, KEPPolyEdge& edge, unsigned int cell)
{
    const KEPIPolyCurve* curve = FinestCurve(edge);
    if (!curve)
        return S_OK;
    build.updater.BeginEdge(edge, *curve);
    KEPMapOfIntToInt* nodeOfVertex = nullptr;
    KEP_TRY(build.indices.AddEdge(&edge, curve->GetNbVertices(), nodeOfVertex, static_cast<int>(cell)));
    KEPRef<KEPIPolyCurveVertexIterator> vertices;
    KEP_TRY(curve->GetVertexIterator(vertices.Out()));
    const unsigned int startNode = build.indices.GetVertexIndex(edge.GetStartVertex());
    const unsigned int endNode = build.indices.GetVertexIndex(edge.GetEndVertex());
    // 0 stands for a vertex without a node, to which the edge can't be attached.
    if (!vertices || startNode == 0 || endNode == 0)
        return E_FAIL;

    unsigned int previous = 0;
    for (vertices->Begin(); !vertices->End();) {
        const int vertex = **vertices;
        // Moving on before the node is chosen lets End() tell whether this vertex is the last one,
        // which takes the existing end node instead of a new one.
        ++*vertices;
        unsigned int node = previous == 0 ? startNode : endNode;
        if (previous != 0 && !vertices->End()) {
            KEP_TRY(build.graph.AddEdgeNode(cell, node));
            KEP_TRY(build.updater.CopyPosition(vertex, node));
        }
        // The two end vertices are entered as well, so that NodeOn finds a node for them too when
        // a face refers to them through the edge.
        nodeOfVertex->Insert(vertex, static_cast<int>(node));
        build.TellNode(vertex, node, cell);
        if (unsigned int bar = 0; previous != 0)
            KEP_TRY(build.graph.AddEdgeBar(cell, 0, previous, node, 0, bar));
        previous = node;
    }
    return S_OK;
}

/// Adds the triangles of one face.
class FaceBuild {
public:
    FaceBuild(const Build& build, const KEPIPolyMesh& mesh, const KEPIPolySurfaceVertexCellConstLayer* cells,
              unsigned int face)
        : _build(build), _mesh(mesh), _cells(cells), _face(face), _nodeOfVertex(mesh.GetNbVertices())
    {}

    // Links one triangle into the graph, turned round when reverse is set: corners 5, 8, 9 are
    // then added as 5, 9, 8. A triangle with two equal corners is skipped with S_OK.
    KEPStatus AddTriangle(int triangle, bool reverse)
    {
        int vertices[3] = {};
        KEP_TRY(_mesh.GetTriangle(triangle, vertices));
        if (HasTwins(vertices))
            return S_OK;

        const int order[3] = {0, reverse ? 2 : 1, reverse ? 1 : 2};
        KEPPolyGraphTriangle added{_face, {}, {}};
        // order[i] is the corner's position in the mesh's own triangle, which texture layers with
        // triangles of their own are read by. It must not be replaced by i.
        for (int i = 0; i < 3; ++i)
            KEP_TRY(FindOrAddNode({vertices[order[i]], triangle, order[i]}, added.nodes[i]));
        // Different mesh vertices can stand on the same node, as where a surface meets one edge
        // twice, so the nodes need the test again.
        if (HasTwins(added.nodes))
            return S_OK;
        // edges[i] belongs to the side from node i to the next. A side with an end inside the face
        // can't follow an edge and stays 0. Two border nodes may still be joined across the face,
        // so EdgeAlong asks the mesh.
        for (int i = 0; i < 3; ++i) {
            if (IsOnBorder(added.nodes[i]) && IsOnBorder(added.nodes[(i + 1) % 3]))
                added.edges[i] = EdgeAlong(vertices[order[i]], vertices[order[(i + 1) % 3]]);
        }
        return KEPPolyLinkTriangle(_build.graph, added);
    }

private:
    static bool HasTwins(const auto& ids) { return ids[0] == ids[1] || ids[1] == ids[2] || ids[2] == ids[0]; }
    bool IsOnBorder(unsigned int node) const
    {
        return _build.graph.GetNodeType(node) != KEPPolyBodyBarGraph::eFaceNode;
    }

    // Makes the node on the first visit to a mesh vertex and finds it again for later triangles.
    // The surface vertex is therefore copied from the corner of the first triangle that reaches
    // it.
    KEPStatus FindOrAddNode(const Updater::Corner& corner, unsigned int& node)
    {
        node = _nodeOfVertex.GetOr(corner.vertex);
        if (node != 0)
            return S_OK;
        KEPPolyCell* cell = nullptr;
        int index = 0;
        if (_cells)
            KEP_TRY(_cells->Get(corner.vertex, cell, index));
        // A vertex on a border takes the node made for its edge or vertex cell, which is how
        // neighbouring faces come to share nodes. Its position is already set and is not copied
        // again.
        if (cell && !cell->IsFace()) {
            node = NodeOn(*cell, index);
            if (node == 0)
                return E_FAIL;
        } else {
            KEP_TRY(_build.graph.AddFaceNode(_face, node));
            KEP_TRY(_build.updater.CopyPosition(corner.vertex, node));
        }
        KEP_TRY(_build.updater.CopySurfaceVertex(corner, node));
        _build.TellNode(corner.vertex, node, _face);
        return _nodeOfVertex.Insert(corner.vertex, node);
    }

    // For an edge, curveVertex is the number under which ProcessEdge entered the node; for a
    // vertex cell it is not used. Returns 0 when there is no node.
    unsigned int NodeOn(const KEPPolyCell& cell, int curveVertex) const
    {
        if (cell.IsVertex())
            return _build.indices.GetVertexIndex(cell.CastToVertex());
        const KEPMapOfIntToInt* nodeOfVertex = _build.indices.GetEdgeIndices(cell.CastToEdge());
        return nodeOfVertex ? nodeOfVertex->GetOr(curveVertex) : 0;
    }

    unsigned int EdgeAlong(int a, int b) const
    {
        int indexA = 0;
        int indexB = 0;
        // _cells is not null here: without it the nodes of this face are all face nodes, and
        // AddTriangle asks only about border nodes.
        return _build.indices.GetEdgeCell(Poly::IsBarOnAnEdge(_mesh, *_cells, a, b, indexA, indexB));
    }

    const Build& _build;
    const KEPIPolyMesh& _mesh;
    const KEPIPolySurfaceVertexCellConstLayer* _cells;
    unsigned int _face;
    KEPHashMap<int, unsigned int> _nodeOfVertex;
};

KEPStatus ProcessFace(const Build& build, KEPPolyFace& face, bool reverse, unsigned int cell)
{
    // Has to come before AddTriangle, which copies from the layers selected here.
    KEP_TRY(build.updater.BeginFace(face, cell));
    const KEPIPolyMesh* mesh = std::as_const(face).GetSurface().CastToTriMesh();
    // A face without a triangle mesh is no error, and adds no nodes or bars.
    if (!mesh)
        return S_OK;
    KEPRef<KEPIPolySurfaceVertexCellConstLayer> cells;
    KEP_TRY(face.GetSurfaceVertexCellLayer(cells.Out()));
    KEPRef<KEPIPolyMeshTriangleIterator> triangles;
    KEP_TRY(mesh->GetTriangleIterator(triangles.Out()));
    if (!triangles)
        return E_FAIL;

    FaceBuild faceBuild(build, *mesh, cells.Get(), cell);
    for (const int triangle : KEPEach(*triangles))
        KEP_TRY(faceBuild.AddTriangle(triangle, reverse));
    return S_OK;
}

} // namespace

KEPStatus KEPPolyBodyBarGraphBuilder::ProcessVertex(KEPPolyVertex* vertex, unsigned int cell,
                                                    KEPPolyBodyBarGraph& graph, KEPPolyCellIndexMap& indices,
                                                    Updater& updater, Observer* observer)
{
    if (!vertex)
        return E_FAIL;
    unsigned int node = 0;
    KEP_TRY(graph.AddVertexNode(cell, node));
    // ProcessEdge finds its end nodes through this entry.
    indices.AddVertex(vertex, static_cast<int>(node));
    KEP_TRY(updater.CopyVertexPosition(*vertex, node));
    if (observer)
        observer->AddNode(0, node, cell);
    return S_OK;
}

KEPStatus KEPPolyBodyBarGraphBuilder::RunPrivate(const KEPPolyBody& body, const KEPIPolyBodyFrameLayers* frameLayers,
                                                 const KEPMathTransformation* placement, KEPPolyBodyBarGraph& graph,
                                                 Observer* observer) const
{
    // Tested before anything is added. Without frame layers, a graph with 3 frames is refused.
    if ((frameLayers ? frameLayers->GetNbFrames() : 1) != graph.GetNbFrames())
        return E_FAIL;
    // The updater's destructor writes flags to the graph, so they are set on every way out from
    // here, also after a failure.
    Updater updater(graph, frameLayers, placement, _withNormals, _textureDimension);
    KEPPolyCellIndexMap indices;
    const Build build{graph, indices, updater, observer};
    // A mirroring placement, such as one that negates x and has determinant -1, reverses the sense
    // of the triangles. Taking their corners in the opposite order makes up for it.
    const bool isMirrored = placement && placement->GetMatrix().Determinant() < 0;

    for (KEPPolyVertex* vertex : body.GetVertices())
        KEP_TRY(ProcessVertex(vertex, build.AddCell(vertex), graph, indices, updater, observer));
    for (KEPPolyEdge* edge : body.GetEdges())
        KEP_TRY(ProcessEdge(build, *edge, build.AddCell(edge)));
    for (KEPPolyFace* face : body.GetFaces())
        KEP_TRY(ProcessFace(build, *face, isMirrored, build.AddCell(face)));

    if (const KEPIPolyBodyAttributes* attributes = body.GetAttributes()) {
        const auto has = [&](KEPPolyBodyFlags::Dimension dimension) {
            // An answer other than eTrue counts as no.
            return attributes->DoesBodyContainDomainsOfDimension(dimension) == KEPPolyBodyFlags::eTrue;
        };
        graph.SetFlagIf(KEPPolyBodyBarGraph::eSolids, has(KEPPolyBodyFlags::eSolid));
        graph.SetFlagIf(KEPPolyBodyBarGraph::eSkins, has(KEPPolyBodyFlags::eSkin));
        graph.SetFlagIf(KEPPolyBodyBarGraph::eWires, has(KEPPolyBodyFlags::eWire));
    }
    return S_OK;
}
