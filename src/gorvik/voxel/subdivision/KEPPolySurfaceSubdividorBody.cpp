/*
 * Turns pieces into faces and split edges into body edges shared by two faces. For each split edge
 * the end vertices go on both faces first, then each side gets its line and the edge is built.
 * Split edges that meet at a mesh vertex share one body vertex.
 */
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/voxel/subdivision/KEPPolySurfaceSubdividor.h"

#include <algorithm>

/// Makes the cells of the pieces and of the split edges between them.
class KEPPolySurfaceSubdividor::BodyMaker {
public:
    BodyMaker(KEPPolyBody& body, std::span<const Piece> pieces) : _body(body), _pieces(pieces)
    {
        // Faces stand in the order of the pieces, null ones included, so a piece number indexes
        // both lists.
        for (const Piece& piece : pieces)
            _faces.push_back(body.MakeFace(*piece.subMesh));
    }

    /// False when the body could not make a face for every piece.
    bool HasEveryFace() const { return std::ranges::find(_faces, nullptr) == _faces.end(); }

    KEPStatus AddSplitEdge(const SplitEdge& split)
    {
        const std::span<const int> chain = split.vertices;
        // An edge needs two different vertices, so a loop is cut in two.
        const bool isLoop = chain.front() == chain.back();
        // An open chain 7, 3, 5 is cut at its last place and stays whole. The loop 7, 3, 5, 7 has
        // cut = 3 / 2 = 1, which gives the edges 7, 3 and 3, 5, 7; both hold the vertex at the
        // cut.
        const std::size_t cut = isLoop ? (chain.size() - 1) / 2 : chain.size() - 1;
        for (const int end : {chain.front(), chain[cut]}) {
            KEP_TRY(PutVertexOnFace(end, split.leftPiece));
            KEP_TRY(PutVertexOnFace(end, split.rightPiece));
        }
        KEP_TRY(MakeEdge(split, chain.first(cut + 1)));
        return isLoop ? MakeEdge(split, chain.subspan(cut)) : S_OK;
    }

private:
    KEPStatus PutVertexOnFace(int meshVertex, int piece)
    {
        if (_verticesOnFaces.Insert({meshVertex, piece}) != S_OK)
            return S_OK;
        const auto point = KEPMake<KEPPolyMeshVertex>(*_pieces[piece].subMesh, meshVertex);
        // The reference writes the new vertex into the map: the first face creates it, and later
        // faces only add their own point to it.
        KEPPolyVertex*& vertex = _vertices[meshVertex];
        if (vertex)
            return _body.FaceAddVertex(*_faces[piece], *vertex, *point);
        vertex = _body.MakeFaceVertex(*_faces[piece], *point);
        return vertex ? S_OK : E_FAIL;
    }

    KEPStatus MakeLine(int piece, std::span<const int> chain, KEPRef<KEPPolyMeshVertexLine>& line) const
    {
        line = KEPAdopt(KEPPolyMeshVertexLine::New(*_pieces[piece].subMesh));
        int lineVertex = 0;
        for (const int meshVertex : chain)
            KEP_TRY(line->AppendMeshVertex(meshVertex, lineVertex));
        return S_OK;
    }

    KEPStatus MakeEdge(const SplitEdge& split, std::span<const int> chain)
    {
        KEPRef<KEPPolyMeshVertexLine> left;
        KEPRef<KEPPolyMeshVertexLine> right;
        KEP_TRY(MakeLine(split.leftPiece, chain, left));
        KEP_TRY(MakeLine(split.rightPiece, chain, right));
        // The left face creates the edge and the right face joins it with its own line.
        // AddSplitEdge has already put both end vertices in the map.
        KEPPolyEdge* edge = _body.MakeFaceEdge(*_faces[split.leftPiece], *_vertices.GetOr(chain.front()),
                                               *_vertices.GetOr(chain.back()), *left);
        return edge ? _body.FaceAddEdge(*_faces[split.rightPiece], *edge, *right) : E_FAIL;
    }

    KEPPolyBody& _body;
    std::span<const Piece> _pieces;
    std::vector<KEPPolyFace*> _faces;
    KEPHashMap<int, KEPPolyVertex*> _vertices;        ///< By mesh vertex.
    KEPHashSet<std::pair<int, int>> _verticesOnFaces; ///< Mesh vertex and piece.
};

KEPStatus KEPPolySurfaceSubdividor::FillBody(KEPPolyBody& body) const
{
    BodyMaker maker(body, _pieces);
    // A constructor cannot return a status, so null faces are caught here, before AddSplitEdge
    // dereferences them.
    if (!maker.HasEveryFace())
        return E_FAIL;
    for (const SplitEdge& split : _splitEdges)
        KEP_TRY(maker.AddSplitEdge(split));
    return S_OK;
}
