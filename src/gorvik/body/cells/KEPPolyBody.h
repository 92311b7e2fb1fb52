#pragma once

#include "gorvik/body/cells/KEPPolyBodyList.h"
#include "gorvik/body/cells/KEPPolyEdge.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/body/cells/KEPPolyVertex.h"
#include "gorvik/platform/interfaces/KEPIPolyBodyAttributes.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

class KEPMutex;

/// Hooks through which another library follows the lives of bodies. Both are null unless it sets them.
struct KEP_EXPORT KEPPolyBodyLogger {
    static void (*s_Constructor)(const KEPPolyBody& body);
    /// Told the remaining count, before the body is destroyed when that is 0.
    static void (*s_Release)(const KEPPolyBody& body, int count);
};

/// Vertices, edges and faces, joined by darts, over points, curves and surfaces that the body shares and never copies.
/// The body owns its cells, its darts and its attributes. Threads may share its count, but only one may edit it.
///
/// An operation that is refused (null, E_FAIL or S_FALSE) changes nothing; the cells of another body are refused.
/// None of them resets the answers that the attributes have cached.
class KEP_EXPORT KEPPolyBody {
public:
    /// A body without attributes, with one reference for the caller.
    static KEPPolyBody* New() { return new KEPPolyBody; }
    /// The same, with native attributes.
    static KEPPolyBody* NewNative();

    KEPPolyBody();
    KEPPolyBody(const KEPPolyBody&) = delete;
    KEPPolyBody& operator=(const KEPPolyBody&) = delete;

    void AddRef() const { _count.fetch_add(1, std::memory_order_relaxed); }
    void Release() const;

    // Attributes, which are lent

    KEPIPolyBodyAttributes* GetAttributes() { return _attributes.get(); }
    const KEPIPolyBodyAttributes* GetAttributes() const { return _attributes.get(); }
    /// Null and S_FALSE when there are none.
    KEPStatus GetAttributes(KEPIPolyBodyAttributes*& attributes) const;
    /// Takes the attributes over and deletes the old ones. S_FALSE for null.
    KEPStatus AbsorbAttributes(KEPIPolyBodyAttributes* attributes);
    KEPPolyBodyNativeAttributes* GetNativeAttributes();
    const KEPPolyBodyNativeAttributes* GetNativeAttributes() const;
    bool IsNative() const { return GetNativeAttributes() != nullptr; }

    // Cells, oldest first

    int GetNbVertices() const { return _vertices.Size(); }
    int GetNbEdges() const { return _edges.Size(); }
    int GetNbFaces() const { return _faces.Size(); }
    unsigned int GetNbCells() const { return GetNbVertices() + GetNbEdges() + GetNbFaces(); }
    /// Positions run from 1; null past the end.
    KEPPolyVertex* GetVertex(int position) const { return _vertices.At(position); }
    KEPPolyEdge* GetEdge(int position) const { return _edges.At(position); }
    KEPPolyFace* GetFace(int position) const { return _faces.At(position); }
    /// Ranges of pointers: `for (KEPPolyFace* face : body.GetFaces())`.
    const KEPPolyBodyList<KEPPolyVertex>& GetVertices() const { return _vertices; }
    const KEPPolyBodyList<KEPPolyEdge>& GetEdges() const { return _edges; }
    const KEPPolyBodyList<KEPPolyFace>& GetFaces() const { return _faces; }
    const KEPPolyBodyList<KEPPolyDart>& GetDarts() const { return _darts; }
    /// Hands each face to `visit(face)` in the order of GetFaces, its loops up to date. They are what a walk over the
    /// face would find, but a face that holds the body link finds its own just before it is visited, so that a walk
    /// over every face's loops reads each face's darts once. When `visit` throws, the faces not visited yet keep the
    /// body link.
    template <class Visit>
    void VisitFacesWithLoops(Visit visit) const
    {
        // The loops are a cache, which a walk over a const body may fill.
        auto& body = const_cast<KEPPolyBody&>(*this);
        try {
            for (const KEPPolyFace* face : _faces) {
                body.FindOwnFaceOrbits(*face);
                visit(*face);
            }
        } catch (...) {
            body.ForgetFoundFaces();
            throw;
        }
        // No face holds the body link any more.
        body._linkedFaces.RemoveAll();
    }

    /// An estimate of the bytes held, geometry included.
    unsigned int SizeOf() const;

    // Building. Each new cell takes the body's next cell tag, from a counter that runs on past the 2^25 tags that a
    // cell keeps: once it has, a new cell takes the next tag that no cell of the body holds. Only a body that holds
    // 2^25 cells makes no more, and each of these then answers as when a cell cannot be made: null, or S_FALSE for
    // SplitEdge.

    KEPPolyVertex* MakeVertex(KEPIPolyPoint& point);
    /// S_FALSE when the vertex already has the point.
    KEPStatus VertexAddPoint(KEPPolyVertex& vertex, KEPIPolyPoint& point);
    /// An edge on no face, between two different vertices; the one that is already there, if any.
    KEPPolyEdge* MakeEdge(KEPPolyVertex& start, KEPPolyVertex& end, KEPIPolyCurve& curve);
    KEPPolyFace* MakeFace(KEPIPolySurface& surface);

    /// The point must lie on the face's surface.
    KEPPolyVertex* MakeFaceVertex(KEPPolyFace& face, KEPIPolySurfaceVertex& point);
    /// A vertex that is already on the face must be there through this very point.
    KEPStatus FaceAddVertex(KEPPolyFace& face, KEPPolyVertex& vertex, KEPIPolySurfaceVertex& point);

    /// An edge between two different vertices of the face, along a line of its surface. At each end it is joined to
    /// the face's other edge there, when there is exactly one.
    KEPPolyEdge* MakeFaceEdge(KEPPolyFace& face, KEPPolyVertex& start, KEPPolyVertex& end,
                              KEPIPolySurfaceVertexLine& line);
    /// The same, joined to the given edges of the face only, which may be null and must still be open at that end.
    KEPPolyEdge* MakeFaceEdge(KEPPolyFace& face, KEPPolyVertex& start, KEPPolyEdge* previous, KEPPolyVertex& end,
                              KEPPolyEdge* next, KEPIPolySurfaceVertexLine& line);
    /// Gives an edge of one side a second side on the face, sewn to the first. Both its vertices must be on the face,
    /// and the line must run the edge's way. Its ends are joined as MakeFaceEdge joins them.
    KEPStatus FaceAddEdge(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line);
    KEPStatus FaceAddEdge(KEPPolyFace& face, KEPPolyEdge* previous, KEPPolyEdge& edge, KEPPolyEdge* next,
                          KEPIPolySurfaceVertexLine& line);
    /// Sews the new side to the neighbour's. Without such a side (null too) it becomes an orbit of its own.
    KEPStatus FaceAddEdge(KEPPolyFace& face, KEPPolyEdge* previous, KEPPolyEdge& edge, KEPPolyEdge* next,
                          KEPIPolySurfaceVertexLine& line, KEPPolyFace* neighbour);

    // Removing and deleting. A deleted cell's pointer is set to null; a null one gives S_FALSE.

    /// Takes a vertex that has no edge on the face off it.
    KEPStatus FaceRemoveVertex(KEPPolyFace& face, KEPPolyVertex& vertex, KEPIPolySurfaceVertex& point);
    /// Takes the side along that line off the edge. Its vertices stay on the face.
    KEPStatus FaceRemoveEdge(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line);
    /// S_FALSE for a vertex that has an edge, a face or several fans.
    KEPStatus DeleteVertex(KEPPolyVertex*& vertex);
    /// S_FALSE for an edge that has a face or several orbits. Its vertices stay.
    KEPStatus DeleteEdge(KEPPolyEdge*& edge);
    /// Both take the cell off the face, and then delete it unless it is still in use (S_FALSE).
    KEPStatus DeleteFaceVertex(KEPPolyFace& face, KEPPolyVertex*& vertex, KEPIPolySurfaceVertex& point);
    KEPStatus DeleteFaceEdge(KEPPolyFace& face, KEPPolyEdge*& edge, KEPIPolySurfaceVertexLine& line);
    /// Also deletes the edges and vertices that only this face used. After a failure the face stays, with what is left.
    KEPStatus DeleteFace(KEPPolyFace*& face);

    // Editing topology and geometry together. The first three answer S_FALSE unless the body is native.

    /// Deletes an edge of one bar, and gives all that its other end had to the kept vertex. That other end stays in the
    /// body without darts. S_FALSE when a second edge joins the two, when a face has both but not their bar, when a
    /// side of the edge off the faces is sewn to another side, which it must not be to go alone, or when a line or a
    /// surface to be edited cannot be, as a sub-mesh cannot. A point of the other end that refuses to move gives its
    /// failure, and the points that had moved are put back.
    KEPStatus CollapseEdge(KEPPolyVertex* kept, KEPPolyEdge*& edge);
    /// Deletes a face without facets that two edges bound, and the second of them, whose place the kept edge takes.
    /// S_FALSE when neither edge has another face.
    KEPStatus CollapseFace(KEPPolyEdge* kept, KEPPolyFace*& face);
    /// Replaces an edge by two, which meet in a new vertex at an inner vertex of its curves.
    /// S_FALSE unless Poly::SplitCurve can cut every one of them, and the sides on one face cut it at one vertex.
    KEPStatus SplitEdge(KEPPolyEdge*& edge, int curveVertex, KEPPolyVertex*& newVertex, KEPPolyEdge*& firstEdge,
                        KEPPolyEdge*& secondEdge);
    /// Lays a side of the edge along another line of its face. S_FALSE unless that joins the same surface vertices.
    KEPStatus Substitute(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& oldLine,
                         KEPIPolySurfaceVertexLine& newLine);

private:
    friend class KEPPolyBodyCopy;
    friend class KEPPolyBodyRewiring;
    friend class KEPPolyBodyTags;
    friend class KEPPolyFace;

    /// How a new side will meet a vertex of its face.
    struct SideEnd;
    /// No value: the edge's only side. Null: no side.
    using Neighbour = std::optional<KEPPolyFace*>;
    /// Where a side that is sewn to no other goes in the list of its edge's orbits.
    enum class OrbitPlace : unsigned char { eFirst, eLast };

    ~KEPPolyBody();

    /// When the variable "KEPPolyBodyLogger" is set, lets the logging library install its hooks. Runs once, at load.
    static void ActivateLogger();
    static const bool s_isLoggerActivated;
    static KEPMutex& GetRefCountedMutex();
    unsigned int GetCellTag() const { return _nextTag; }
    /// Sets the counter, and skips the tags that cells hold from then on when some of them are not below it. The cells
    /// named, whose tags count for nothing, then take new ones.
    void SetCellTag(unsigned int tag, std::span<KEPPolyCell* const> renamed = {});
    /// Whether that many new cells can still take a tag that no cell of the body holds.
    bool HasCellTags(unsigned int count = 1) const
    {
        return std::uint64_t(GetNbCells()) + count <= KEPPolyCell::NbCellTags;
    }
    /// The tag of a new cell. The caller has checked HasCellTags.
    unsigned int TakeCellTag();
    /// From now on the tags that cells hold are known, so that new cells skip them. Two cells of one tag, as a read
    /// that was cut short may leave, are told apart first; then the cells named, whose tags count for nothing, take new
    /// ones.
    void HoldCellTags(std::span<KEPPolyCell* const> renamed = {});
    /// Whether a cell of the body holds the tag. Known only while the tags are held, and false otherwise.
    bool HoldsCellTag(unsigned int tag) const { return _heldTags && _heldTags->Contains(tag); }
    /// A vertex without darts, as an edit may leave one; null when the body has no tag left.
    KEPPolyVertex* MakeVertexWithoutDarts();

    bool Owns(const KEPPolyVertex& vertex) const { return _vertices.Contains(vertex); }
    bool Owns(const KEPPolyEdge& edge) const { return _edges.Contains(edge); }
    bool Owns(const KEPPolyFace& face) const { return _faces.Contains(face); }

    KEPPolyDart& NewDart(KEPIPolyPoint& point);
    KEPPolyEdge& NewEdge();
    /// The dart must be free and represent no orbit.
    void DeleteDart(KEPPolyDart*& dart);
    template <class Cell>
    KEPStatus DeleteCell(KEPPolyBodyList<Cell>& list, Cell*& cell);
    /// Finds the loops of the faces that hold the body link.
    void FindFaceOrbits();
    /// Finds the loops of one face, if they are to be found again, and leaves the other faces as they are. The face
    /// stays in the set of linked faces, which the walk that asks empties at its end, or ForgetFoundFaces mends.
    void FindOwnFaceOrbits(const KEPPolyFace& face);
    /// Forgets the faces whose loops FindOwnFaceOrbits found. It allocates nothing.
    void ForgetFoundFaces();

    /// Lays a side of the edge along the curve, between two darts without an edge, and takes it away.
    static void EdgeSew0(KEPPolyEdge& edge, KEPIPolyCurve& curve, KEPPolyDart& a, KEPPolyDart& b);
    static void EdgeUnsew0(KEPPolyEdge& edge, KEPPolyDart& a, KEPPolyDart& b);

    KEPPolyDart& VertexAddDart(KEPPolyVertex& vertex, KEPIPolyPoint& point);
    /// VertexAddPoint, whose new dart joins the vertex's only wire end, as building a chain does, or with `apart` is
    /// a fan of its own, as a reader leaves a point off the faces that no wire ends at.
    KEPStatus VertexAddPointP(KEPPolyVertex& vertex, KEPIPolyPoint& point, bool apart);
    void FaceAddLoneDart(KEPPolyFace& face, KEPPolyDart& dart);
    /// A new fan of one dart on no edge for a vertex that is already on the face by that point.
    KEPStatus FaceAddLoneFan(KEPPolyFace& face, KEPPolyVertex& vertex, KEPIPolySurfaceVertex& point);
    KEPPolyDart& MakeEndDart(KEPPolyFace& face, const SideEnd& end);
    KEPPolyEdge* MakeFaceEdge(KEPPolyFace& face, const SideEnd& start, const SideEnd& end,
                              KEPIPolySurfaceVertexLine& line);
    KEPStatus FaceAddEdgeP(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line, const SideEnd& start,
                           const SideEnd& end, Neighbour neighbour, OrbitPlace place = OrbitPlace::eFirst);
    /// For a reader of the layout before 1712: as FaceAddEdge without neighbours and without a partner, but the side
    /// is an orbit after the others, so that an edge lists its sides in the order in which they were read.
    KEPStatus FaceAddLastSide(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line);
    /// Lays the side, sewn to the partner's side, which must be open and at the same vertex, or else as an orbit of
    /// its own at the given place. Answers its dart at the start, or null when it may not.
    KEPPolyDart* SewFaceSide(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line,
                             const SideEnd& start, const SideEnd& end, KEPPolyDart* partner,
                             OrbitPlace place = OrbitPlace::eFirst);
    /// For a copy, which knows the very darts that a side meets. At each end it joins the given open end of the face,
    /// takes the given dart of the face that has no edge yet, or with null starts a fan of its own. It is sewn to the
    /// partner's side, or with null starts an orbit of its own after the others, so that laying the sides in the order
    /// of the source's orbits lists them in that order. Without an edge, it makes one.
    KEPPolyDart* LayFaceSide(KEPPolyFace& face, KEPPolyEdge* edge, KEPPolyVertex& start, KEPPolyDart* previous,
                             KEPPolyVertex& end, KEPPolyDart* next, KEPIPolySurfaceVertexLine& line,
                             KEPPolyDart* partner);
    /// For a reader, which knows the very open ends of the face that a side of a loop meets: as FaceAddEdge and
    /// MakeFaceEdge with neighbouring edges, but joined at each end to the given open end, or with null as they are
    /// given no neighbour there; so that an edge with two open ends at a vertex of the face is joined by the right one.
    /// It is sewn to the partner's side (its dart at the start), or with null starts an orbit of its own. Without an
    /// edge, it makes one. Answers the side's dart at the start, or null when it may not.
    KEPPolyDart* LayLoopSide(KEPPolyFace& face, KEPPolyEdge* edge, KEPPolyVertex& start, KEPPolyDart* previous,
                             KEPPolyVertex& end, KEPPolyDart* next, KEPIPolySurfaceVertexLine& line,
                             KEPPolyDart* partner);

    /// Both take a side off its edge; a is its dart at the start vertex. A dart that is deleted is set to null.
    KEPStatus FaceRemoveEdgeP(KEPPolyFace& face, KEPPolyEdge& edge, KEPPolyDart*& a, KEPPolyDart*& b);
    KEPStatus DeleteManifoldEdge(KEPPolyEdge& edge, KEPPolyDart*& a, KEPPolyDart*& b);
    KEPStatus FaceRemoveLoneDart(KEPPolyFace& face, KEPPolyDart* dart);
    KEPStatus DeletePseudoManifoldVertex(KEPPolyVertex& vertex, KEPPolyDart* dart);

    /// Changes the geometry of a dart, or of its whole side, and moves the observers with it.
    static void ReplacePoint(KEPPolyDart& dart, KEPIPolyPoint& point);
    static void ReplaceCurve(KEPPolyDart& side, KEPIPolyCurve& curve);
    /// Gives a dart, with its point, to another vertex. The fans of both are left to the caller.
    static void MoveDart(KEPPolyDart& dart, KEPPolyVertex& vertex);
    /// Fills an empty body with the cells and darts of another, in its order, on these surfaces and without points
    /// or curves.
    void CopyTopology(const KEPPolyBody& source, const std::vector<KEPIPolySurface*>& surfaces);

    class EdgeCollapse;
    /// Hands the only side of an edge over to another edge between the same vertices, along a new line.
    static void MoveSide(KEPPolyDart& start, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line);

    KEPPolyBodyList<KEPPolyDart> _darts;
    KEPPolyBodyList<KEPPolyFace> _faces;
    KEPPolyBodyList<KEPPolyEdge> _edges;
    KEPPolyBodyList<KEPPolyVertex> _vertices;
    KEPHashSet<KEPPolyFace*> _linkedFaces;
    std::unique_ptr<KEPIPolyBodyAttributes> _attributes;
    /// Below 2^25 and above every cell's tag, unless _heldTags holds those tags.
    unsigned int _nextTag = 0;
    /// The tags of the cells, once the counter has gone past the tags that a cell keeps; else null.
    std::unique_ptr<KEPHashSet<unsigned int>> _heldTags;
    mutable std::atomic<int> _count = 1;
};

using KEPListPtrKEPPolyBody = KEPListPtr<KEPPolyBody>;
