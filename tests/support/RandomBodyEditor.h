/*
 * Applies random edits to a KEPPolyBody and records its state, so that a test can tell whether a
 * step left the body as it was. ChooseStep picks a kind of edit and Run draws arguments for it
 * from the body's present cells, making new mesh vertices, points and lines where the step needs
 * them. Snapshot covers how the darts are linked and TakeShape where the geometry lies; both are
 * taken before and after a step. All draws come from one generator, so their order is part of what
 * a seed means.
 */
#pragma once

#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/Bodies.h"

#include <map>
#include <random>
#include <set>

/// Edits a small body at random, with arguments that are often right and often not. No two cells ever claim one
/// surface vertex. Given a body to start from, it adds as few cells as to an empty one, and either picks the first
/// vertex for half of its edits, so that a vertex of many darts, such as the apex of a fan, is edited often, or makes
/// its new faces on the mesh of the first face, where all the faces of a segmented mesh lie.
class RandomBodyEditor {
public:
    // The order is tied to the weights in ChooseStep, which are matched by position: a new step
    // needs a weight at the same place.
    enum Step {
        eMakeFace,
        eMakeVertex,
        eMakeFaceVertex,
        eAddPoint,
        eFaceAddVertex,
        eMakeEdge,
        eMakeFaceEdge,
        eFaceAddEdge,
        eRemoveVertex,
        eRemoveEdge,
        eDeleteVertex,
        eDeleteEdge,
        eSplitEdge,
        eCollapseEdge,
        eDeleteFace,
        eNbSteps
    };

    /// What a body to start from asks for.
    enum Emphasis { eFirstVertex, eFirstMesh };

    explicit RandomBodyEditor(unsigned int seed) : _random(seed) {}
    // body is declared first and so initialised first, which lets the later initialisers read it
    // after start has been moved from.
    RandomBodyEditor(unsigned int seed, KEPRef<KEPPolyBody> start, Emphasis emphasis = eFirstVertex)
        : body(std::move(start)),
          _random(seed),
          _nbStartFaces(body->GetNbFaces()),
          _nbStartVertices(body->GetNbVertices()),
          _prefersFirstVertex(emphasis == eFirstVertex),
          _sharedMesh(KEPShare(emphasis == eFirstMesh && body->GetNbFaces() > 0 ? &MeshOf(*body->GetFace(1)) : nullptr))
    {}

    Step ChooseStep()
    {
        // The weights add up to 87, so eFaceAddEdge, at index 7 with weight 18, comes up about
        // once in five steps and eDeleteFace once in 87.
        std::discrete_distribution<int> weights{3, 1, 2, 1, 16, 3, 14, 18, 3, 8, 3, 6, 2, 6, 1};
        return static_cast<Step>(weights(_random));
    }

    /// False when the body refused.
    bool Run(Step step)
    {
        // Arguments are drawn before the switch whatever the step, and any of them may be null. A
        // step whose needs are not met returns false without asking the body.
        KEPPolyFace* face = Any(body->GetFaces());
        KEPPolyEdge* edge = Any(body->GetEdges());
        KEPPolyVertex* vertex = AnyVertex();
        KEPPolyVertex* other = Any(body->GetVertices());
        const KEPPolyDart* dart = AnyDart();
        // A body that starts with 10 vertices stops taking new ones from these steps at 16.
        // Splitting an edge is not held to this limit.
        const bool hasRoom = body->GetNbVertices() < _nbStartVertices + 6;
        switch (step) {
        case eMakeFace:
            return body->GetNbFaces() < _nbStartFaces + 4 && MakeFace();
        case eMakeVertex:
            return hasRoom && Poly::MakeVertex(*body, {});
        case eMakeFaceVertex:
            return hasRoom && face && Poly::MakeFaceVertex(*body, *face, NewMeshVertex(*face));
        case eAddPoint:
            return vertex && body->VertexAddPoint(*vertex, *NewPoint(face)) == S_OK;
        case eFaceAddVertex:
            return face && vertex && FaceAddVertex(*face, *vertex);
        case eMakeEdge:
            // Checking vertex is enough for other too, as both come from the same list. They may
            // be the same vertex, which asks for a closed edge.
            return vertex && body->MakeEdge(*vertex, *other, *MakeFreeLine({{0, 0, 0}, {0, 0, 0}}));
        case eMakeFaceEdge:
            return face && vertex && MakeFaceEdge(*face, *vertex, *other);
        case eFaceAddEdge:
            return face && edge && edge->HasDarts() && FaceAddEdge(*face, *edge);
        case eRemoveVertex:
            return dart && dart->GetFace() &&
                   body->FaceRemoveVertex(*dart->GetFace(), *dart->GetVertex(), *dart->GetSurfaceVertex()) == S_OK;
        case eRemoveEdge:
            // One time in four the face is drawn from the whole body, so it may not be the one
            // that the line belongs to.
            return dart && dart->GetLine() &&
                   body->FaceRemoveEdge(*(Chance(4) ? face : dart->GetFace()), *dart->GetEdge(), *dart->GetLine()) ==
                       S_OK;
        case eDeleteVertex:
            return body->DeleteVertex(vertex) == S_OK;
        case eDeleteEdge:
            return body->DeleteEdge(edge) == S_OK;
        case eSplitEdge: {
            KEPPolyEdge *first = nullptr, *second = nullptr;
            return body->SplitEdge(edge, 2, vertex, first, second) == S_OK;
        }
        case eCollapseEdge: {
            // What a collapse cannot do it finds before it changes anything, and refuses.
            const KEPStatus status =
                edge ? body->CollapseEdge(Chance(2) ? edge->GetStartVertex() : edge->GetEndVertex(), edge) : S_FALSE;
            // S_FALSE is a refusal and passes; a negative status is an error and fails the test,
            // though the run goes on.
            EXPECT_GE(status, S_OK);
            return status == S_OK;
        }
        default:
            return body->DeleteFace(face) == S_OK;
        }
    }

    bool Chance(unsigned int oneIn) { return _random() % oneIn == 0; }

    std::vector<const void*> Snapshot() const
    {
        // One null per cell comes first, so a change in the number of cells shows even when no
        // dart is touched: 5 cells and 2 darts give 5 + 2 * 6 = 17 entries.
        std::vector<const void*> state(body->GetNbCells());
        for (const KEPPolyDart* dart : body->GetDarts())
            state.insert(state.end(), {dart, dart->GetAlpha0(), dart->GetAlpha1(), dart->GetAlpha2(), dart->GetEdge(),
                                       dart->GetFace()});
        return state;
    }

    /// The position of each point of a dart, each vertex of a dart's curve and each vertex of a face's surface, by what
    /// holds it and its id there.
    using Shape = std::map<std::pair<const void*, int>, KEPMathPoint>;

    Shape TakeShape() const
    {
        Shape shape;
        // Darts can share a curve and faces a mesh; each geometry is walked once.
        std::set<const void*> seen;
        const auto add = [&](const auto& geometry) {
            if (!seen.insert(&geometry).second)
                return;
            for (const int vertex : KEPEach(KEPPolyVerticesOf(geometry))) {
                if (KEPMathPoint position; geometry.GetVertexPosition(vertex, position) == S_OK)
                    shape.emplace(std::pair(&geometry, vertex), position);
            }
        };
        for (const KEPPolyDart* dart : body->GetDarts()) {
            if (KEPMathPoint position; dart->GetPoint() && dart->GetPoint()->GetPosition(position) == S_OK)
                shape.emplace(std::pair(dart->GetPoint(), 0), position);
            if (dart->GetCurve())
                add(*dart->GetCurve());
        }
        // Meshes are read through the faces, so mesh vertices that no dart uses are covered as
        // well.
        for (const KEPPolyFace* face : body->GetFaces()) {
            if (const KEPIPolyMesh* mesh = face->GetSurface().CastToTriMesh())
                add(*mesh);
        }
        return shape;
    }

    /// Whether all that was there still is, where it was. Arguments made for a refused step may add to it.
    static testing::AssertionResult KeepsShape(const Shape& before, const Shape& after)
    {
        // Only the earlier shape is walked, so additions pass. Positions must match exactly, with
        // no tolerance.
        for (const auto& [holder, position] : before) {
            const auto found = after.find(holder);
            if (found == after.end())
                return testing::AssertionFailure() << "vertex " << holder.second << " of a geometry is gone";
            if (found->second != position)
                return testing::AssertionFailure() << "vertex " << holder.second << " of a geometry moved";
        }
        return testing::AssertionSuccess();
    }

    const KEPRef<KEPPolyBody> body = KEPAdopt(KEPPolyBody::NewNative());

private:
    KEPPolyVertex* AnyVertex()
    {
        return _prefersFirstVertex && Chance(2) ? body->GetVertex(1) : Any(body->GetVertices());
    }

    const KEPPolyDart* AnyDart()
    {
        KEPPolyVertex* first = _prefersFirstVertex && Chance(2) ? body->GetVertex(1) : nullptr;
        // Falls back to the whole body when vertex 1 is missing or has no darts.
        return first && first->HasDarts() ? AnyDartOf(*first) : Any(body->GetDarts());
    }

    template <class T>
    T* Any(const KEPPolyBodyList<T>& list)
    {
        // Ids start at 1: with 3 cells, a draw of 7 gives 1 + 7 % 3 = 2. The max avoids a modulo
        // by zero on an empty list, which is then asked for id 1.
        return list.At(1 + _random() % std::max(list.Size(), 1));
    }

    // Picks evenly in one pass without knowing the count: the nth dart replaces the choice one
    // time in n. Of three darts, the first is kept with chance 1 * 1/2 * 2/3 = 1/3. Null only when
    // the vertex has no darts.
    KEPPolyDart* AnyDartOf(const KEPPolyVertex& vertex)
    {
        KEPPolyDart* chosen = nullptr;
        for (unsigned int count = 0; KEPPolyDart * dart : KEPEach(KEPPolyVertexDartIterator(vertex)))
            chosen = Chance(++count) ? dart : chosen;
        return chosen;
    }

    KEPPolyEdge* AnyEdgeAt(const KEPPolyVertex& vertex)
    {
        return vertex.HasDarts() && Chance(2) ? AnyDartOf(vertex)->GetEdge() : nullptr;
    }

    // The mesh grows before the body is asked for anything, so the vertex stays even if the step
    // is then refused.
    static int NewMeshVertex(KEPPolyFace& face)
    {
        int vertex = 0;
        face.GetSurface().AddVertex(vertex);
        return vertex;
    }

    KEPRef<KEPIPolyPoint> NewPoint(KEPPolyFace* face)
    {
        if (face && Chance(2))
            return KEPAdopt(KEPPolySurfaceVertex::New(face->GetSurface(), NewMeshVertex(*face)));
        return KEPAdopt(KEPPolyPoint::New());
    }

    // An end that already has a dart in the face reuses that dart's mesh vertex; otherwise it gets
    // a new one. The middle vertex is always new, so two lines between the same ends stay
    // distinct.
    static KEPRef<KEPPolySurfaceVertexLine> NewLine(KEPPolyFace& face, const KEPPolyVertex& start,
                                                    const KEPPolyVertex& end)
    {
        const auto meshVertexOf = [&](const KEPPolyVertex& vertex) {
            for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(vertex))) {
                if (dart->GetFace() == &face)
                    return dart->GetSurfaceVertex()->GetSurfaceVertexIndex();
            }
            return NewMeshVertex(face);
        };
        return MakeLineOn(face.GetSurface(), {meshVertexOf(start), NewMeshVertex(face), meshVertexOf(end)});
    }

    bool MakeFace()
    {
        KEPPolyFace* face = _sharedMesh ? body->MakeFace(*_sharedMesh) : body->MakeFace(*MakeMesh());
        if (face && Chance(2))
            face->FlushSurfaceVertexCellLayer();
        return face;
    }

    bool FaceAddVertex(KEPPolyFace& face, KEPPolyVertex& vertex)
    {
        // Offering a surface vertex that this same vertex already holds, perhaps on another face,
        // keeps the rule that no two cells claim one.
        if (KEPIPolySurfaceVertex* held = vertex.HasDarts() ? AnyDartOf(vertex)->GetSurfaceVertex() : nullptr;
            held && Chance(2))
            return body->FaceAddVertex(face, vertex, *held) == S_OK;
        if (Chance(4))
            return Poly::CustomFaceAddVertex(*body, face, NewMeshVertex(face), vertex) == S_OK;
        return body->FaceAddVertex(face, vertex, *KEPMake<KEPPolyMeshVertex>(MeshOf(face), NewMeshVertex(face))) ==
               S_OK;
    }

    bool MakeFaceEdge(KEPPolyFace& face, KEPPolyVertex& start, KEPPolyVertex& end)
    {
        const auto line = NewLine(face, start, end);
        if (Chance(2))
            return body->MakeFaceEdge(face, start, end, *line);
        // Drawn in its own statement because C++ does not fix the order in which call arguments
        // are evaluated; two draws inside the call could swap between compilers.
        KEPPolyEdge* previous = AnyEdgeAt(start);
        return body->MakeFaceEdge(face, start, previous, end, AnyEdgeAt(end), *line);
    }

    bool FaceAddEdge(KEPPolyFace& face, KEPPolyEdge& edge)
    {
        const auto line = NewLine(face, *edge.GetStartVertex(), *edge.GetEndVertex());
        KEPPolyEdge* previous = AnyEdgeAt(*edge.GetStartVertex());
        KEPPolyEdge* next = AnyEdgeAt(*edge.GetEndVertex());
        if (Chance(2))
            return body->FaceAddEdge(face, edge, *line) == S_OK;
        if (Chance(2))
            return body->FaceAddEdge(face, previous, edge, next, *line) == S_OK;
        // Reached one time in four; the last argument is then null in a quarter of the cases, or
        // any face of the body.
        return body->FaceAddEdge(face, previous, edge, next, *line, Chance(4) ? nullptr : Any(body->GetFaces())) ==
               S_OK;
    }

    std::mt19937 _random;
    int _nbStartFaces = 0;
    int _nbStartVertices = 0;
    bool _prefersFirstVertex = false;
    // Null unless eFirstMesh was asked for and the body had a face; each new face then gets a mesh
    // of its own.
    KEPRef<KEPIPolyMesh> _sharedMesh;
};
