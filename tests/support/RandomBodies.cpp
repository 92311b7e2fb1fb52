#include "tests/support/RandomBodies.h"

#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/cells/internal/KEPPolyBodyTags.h"
#include "gorvik/body/editing/KEPPolyBodyContent.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/geometry/tools/splitting/KEPPolyTrianglePartitionDefiners.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/math/KEPMathBox.h"
#include "gorvik/voxel/subdivision/KEPPolySurfaceSubdividor.h"

#include "tests/support/Bodies.h"
#include "tests/support/RandomBodyEditor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <random>

namespace {

KEPRef<KEPPolyLine> FreeLine(const KEPMathPoint& from, const KEPMathPoint& to)
{
    return MakeFreeLine({from, {(from.x + to.x) / 2, (from.y + to.y) / 2, (from.z + to.z) / 2}, to});
}

/// A chain of wires through the points, each made as callers make one: its ends on its own line.
void AddWires(KEPPolyBody& body, const std::vector<KEPMathPoint>& through, bool joined)
{
    KEPPolyVertex* start = nullptr;
    for (std::size_t i = 0; i + 1 < through.size(); ++i) {
        const auto line = FreeLine(through[i], through[i + 1]);
        if (!joined || !start)
            start = Poly::MakeVertex(body, *line, line->GetStartVertex());
        KEPPolyVertex* end = Poly::MakeVertex(body, *line, line->GetEndVertex());
        ASSERT_TRUE(start && end && body.MakeEdge(*start, *end, *line));
        start = end;
    }
}

/// A face on its own new mesh of one square, with a vertex and an open or closed run of edges along its sides.
void AddSquareFace(KEPPolyBody& body, KEPIPolyMesh& mesh, bool closed)
{
    KEPPolyFace& face = *body.MakeFace(mesh);
    const int corners[] = {1, 2, 4, 3};
    KEPPolyVertex* vertices[4] = {};
    for (int i = 0; i < 4; ++i)
        vertices[i] = Poly::MakeFaceVertex(body, face, corners[i]);
    KEPPolyEdge* previous = nullptr;
    KEPPolyEdge* first = nullptr;
    for (int i = 0; i < (closed ? 4 : 2); ++i) {
        const int next = (i + 1) % 4;
        const auto line = MakeLineOn(mesh, {corners[i], corners[next]});
        previous = body.MakeFaceEdge(face, *vertices[i], previous, *vertices[next], next == 0 ? first : nullptr, *line);
        ASSERT_TRUE(previous);
        first = first ? first : previous;
    }
}

/// A mesh of one unit square at that height, of two triangles: vertices 1, 2 along y = 0, then 3, 4.
KEPRef<KEPPolyMeshImpl> SquareMesh(double z)
{
    const auto mesh = MakeMesh();
    FillMesh(*mesh, {{0, 0, z}, {1, 0, z}, {0, 1, z}, {1, 1, z}}, {{{1, 2, 4}}, {{1, 4, 3}}});
    return mesh;
}

// The smallest bodies of the shapes that once did not come back, or were written when they could not be told.

KEPRef<KEPPolyBody> LoneVertexOnASharedSurface()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2, 2);
    body->MakeFace(*mesh);
    Poly::MakeFaceVertex(*body, *body->MakeFace(*mesh), 5);
    return body;
}

KEPRef<KEPPolyBody> FreeVertexAtAFaceSurfaceVertex()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    body->MakeFace(*mesh);
    KEPPolyVertex* vertex = Poly::MakeVertex(*body, {1, 0, 0});
    body->VertexAddPoint(*vertex, *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 2)));
    return body;
}

KEPRef<KEPPolyBody> WireOnFaceSurfaceVertices()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    body->MakeFace(*mesh);
    const auto line = FreeLine({0, 0, 0}, {1, 0, 0});
    KEPPolyVertex* start = body->MakeVertex(*KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 1)));
    KEPPolyVertex* end = body->MakeVertex(*KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 2)));
    body->MakeEdge(*start, *end, *line);
    return body;
}

/// Three faces on one 2 x 2 grid; A and X on the first, B and Y on the second, and A on the third too.
KEPRef<KEPPolyBody> TwoVerticesAtOneSharedMeshVertex(bool sharesTheEdge)
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2, 2);
    KEPPolyFace& f1 = *body->MakeFace(*mesh);
    KEPPolyFace& f2 = *body->MakeFace(*mesh);
    KEPPolyFace& f3 = *body->MakeFace(*mesh);
    KEPPolyVertex& a = *Poly::MakeFaceVertex(*body, f1, 5);
    KEPPolyVertex& x = *Poly::MakeFaceVertex(*body, f1, 1);
    KEPPolyVertex& b = *Poly::MakeFaceVertex(*body, f2, 5);
    KEPPolyVertex& y = *Poly::MakeFaceVertex(*body, f2, 9);
    Poly::CustomFaceAddVertex(*body, f3, 5, a);
    KEPPolyEdge* e1 = body->MakeFaceEdge(f1, a, x, *MakeLineOn(*mesh, {5, 1}));
    body->MakeFaceEdge(f2, b, y, *MakeLineOn(*mesh, {5, 9}));
    if (sharesTheEdge) {
        Poly::CustomFaceAddVertex(*body, f3, 1, x);
        body->FaceAddEdge(f3, *e1, *MakeLineOn(*mesh, {5, 1}));
    } else {
        KEPPolyVertex& z = *Poly::MakeFaceVertex(*body, f3, 3);
        body->MakeFaceEdge(f3, a, z, *MakeLineOn(*mesh, {5, 3}));
    }
    return body;
}

KEPRef<KEPPolyBody> WireChain()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    AddWires(*body, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true);
    return body;
}

KEPRef<KEPPolyBody> FaceWithUniqueNormal()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = KEPAdopt(KEPPolyCompactMesh::New(4, 2, false, false));
    int vertex = 0;
    for (const KEPMathPoint& position : {KEPMathPoint(0, 0, 0), {1, 0, 0}, {0, 1, 0}, {1, 1, 0}})
        mesh->AddVertex(position, vertex);
    int triangle = 0;
    mesh->AddTriangle(std::array{1, 2, 4}.data(), triangle);
    mesh->AddTriangle(std::array{1, 4, 3}.data(), triangle);
    mesh->AddVertexNormalLayer(true);
    body->MakeFace(*mesh);
    return body;
}

/// The partition value of each triangle of a mesh, drawn once.
class TriangleValues final : public KEPPolyTrianglePartitionDefiner {
public:
    int GetPartitionValue(int triangle) const override { return _values.at(triangle); }

    /// Gives each triangle the value of its corners' positions.
    TriangleValues(const KEPIPolyMesh& mesh, const std::function<int(const std::array<KEPMathPoint, 3>&)>& valueOf)
    {
        KEPRef<KEPIPolyMeshTriangleIterator> triangles;
        EXPECT_EQ(mesh.GetTriangleIterator(triangles.Out()), S_OK);
        for (triangles->Begin(); !triangles->End(); ++*triangles) {
            std::array<int, 3> corners{};
            EXPECT_EQ(mesh.GetTriangle(triangles->Get(), corners.data()), S_OK);
            _values[triangles->Get()] =
                valueOf({PositionOf(mesh, corners[0]), PositionOf(mesh, corners[1]), PositionOf(mesh, corners[2])});
        }
    }

private:
    std::map<int, int> _values;
};

/// The box of a mesh's vertices.
KEPMathBox BoxOf(const KEPIPolyMesh& mesh)
{
    KEPMathBox box;
    EXPECT_EQ(KEPPolyGetVertexBox(mesh, box), S_OK);
    return box;
}

/// Bodies of one family, made at random from a seed.
class RandomBody {
public:
    explicit RandomBody(unsigned int seed) : _random(seed) {}

    KEPRef<KEPPolyBody> Make(RandomBodyFamily family)
    {
        switch (family) {
        case RandomBodyFamily::eMixed:
            return MakeMixed();
        case RandomBodyFamily::ePinched:
            return MakePinched();
        case RandomBodyFamily::eStarsLessABranch:
            return MakeStarsLessABranch();
        case RandomBodyFamily::ePastTheTagLimit:
            return MakePastTheTagLimit();
        case RandomBodyFamily::eCutByOctant:
        case RandomBodyFamily::eEditedCutByOctant:
            return MakeCut(ByOctant(), family == RandomBodyFamily::eEditedCutByOctant);
        case RandomBodyFamily::eCutBySilhouette:
        case RandomBodyFamily::eEditedCutBySilhouette:
            return MakeCut(BySilhouette(), family == RandomBodyFamily::eEditedCutBySilhouette);
        case RandomBodyFamily::eCutAtRandom:
        case RandomBodyFamily::eEditedCutAtRandom:
            return MakeCut(AtRandom(), family == RandomBodyFamily::eEditedCutAtRandom);
        }
        return nullptr;
    }

private:
    using Partition = std::function<std::unique_ptr<KEPPolyTrianglePartitionDefiner>(const KEPIPolyMesh&)>;

    KEPRef<KEPPolyBody> MakeMixed()
    {
        body = Base();
        AddSome({
            {3, [&] { AddLoneVertices(); }},
            {3, [&] { AddLoneFaceVertex(); }},
            {3,
             [&] {
                 AddWires(*body, {Point(), Point()}, false);
             }},
            {3,
             [&] {
                 AddWires(*body, {Point(), Point(), Point()}, true);
             }},
            {4, [&] { AddOverlayFace(); }},
            {4, [&] { AddSubMeshFace(); }},
            {4, [&] { AddFaceWithUniqueNormal(); }},
            {8, [&] { AddVertexAtAFaceSurfaceVertex(); }},
            {4, [&] { AddStar(2, 3); }},
            {10, [&] { AddWiresApart(); }},
            {10, [&] { AddPointAtAWireEnd(); }},
            {4, [&] { DeleteAnyFace(); }},
            {2, [&] { Edit(); }},
        });
        return body;
    }

    /// A cone of triangles round an apex, closed round it or open, with a base or without, whose triangles are
    /// grouped into faces at random. One face at least holds two triangles round the apex with another face between.
    KEPRef<KEPPolyBody> MakePinched()
    {
        const int nbSides = 4 + Below(5);
        const bool isClosed = !Chance(3);
        const bool hasBase = isClosed && Chance(2);
        // The apex is point 1, then the rim from angle 0 on, then the centre of the base.
        std::vector<KEPMathPoint> points = {{0, 0, 1}};
        const int nbRimPoints = isClosed ? nbSides : nbSides + 1;
        for (int rim = 0; rim < nbRimPoints; ++rim) {
            const double angle = 2 * std::numbers::pi * rim / (isClosed ? nbSides : nbSides + 2);
            points.emplace_back(std::cos(angle), std::sin(angle), 0);
        }
        points.emplace_back(0, 0, 0);
        const auto rimPoint = [&](int rim) { return 2 + rim % nbRimPoints; };

        const int nbFaces = 2 + Below(2);
        std::vector<std::vector<Corners>> faces(nbFaces + 1);
        std::vector<int> faceOfSide(nbSides);
        for (int& face : faceOfSide)
            face = Below(nbFaces);
        const int pinch = Below(nbSides - 2);
        faceOfSide[pinch + 2] = faceOfSide[pinch];
        faceOfSide[pinch + 1] = (faceOfSide[pinch] + 1 + Below(nbFaces - 1)) % nbFaces;
        for (int side = 0; side < nbSides; ++side)
            faces[faceOfSide[side]].push_back({1, rimPoint(side), rimPoint(side + 1)});
        for (int side = 0; hasBase && side < nbSides; ++side) {
            faces[Below(nbFaces + 1)].push_back({static_cast<int>(points.size()), rimPoint(side + 1), rimPoint(side)});
        }
        std::erase_if(faces, [](const std::vector<Corners>& triangles) { return triangles.empty(); });
        body = MakeTriangleFacesBody(points, faces);
        if (Chance(4))
            DeleteAnyFace();
        if (Chance(3))
            Edit();
        return body;
    }

    /// Stars of wires less one branch, among bodies and wires of other kinds.
    KEPRef<KEPPolyBody> MakeStarsLessABranch()
    {
        body = Chance(2) ? Base() : KEPAdopt(KEPPolyBody::NewNative());
        for (int count = 1 + Below(2); count > 0; --count)
            AddStarLessABranch();
        AddSome({
            {3, [&] { AddStar(2, 3); }},
            {3, [&] { AddWiresApart(); }},
            {3, [&] { AddPointAtAWireEnd(); }},
            {3,
             [&] {
                 AddWires(*body, {Point(), Point(), Point()}, true);
             }},
            {4, [&] { Edit(); }},
        });
        return body;
    }

    /// Cells made and deleted across the greatest tag that a cell keeps: the tags run out, or go on from the least
    /// one free.
    KEPRef<KEPPolyBody> MakePastTheTagLimit()
    {
        body = Base();
        KEPPolyBodyTags::SetNextTag(*body, KEPPolyCell::NbCellTags - 1 - Below(8));
        for (int count = 4 + Below(8); count > 0; --count) {
            KEPPolyVertex* vertex = Poly::MakeVertex(*body, Point());
            if (vertex && Chance(2)) {
                EXPECT_EQ(body->DeleteVertex(vertex), S_OK);
            }
        }
        RandomBodyEditor editor(_random(), body);
        for (int steps = 4 + Below(20); steps > 0; --steps)
            editor.Run(editor.ChooseStep());
        KEPPolyBodyGeoServicesHelper::GetFlags(*body->GetNativeAttributes()).SetValidityFlag(KEPPolyBodyFlags::eTrue);
        return body;
    }

    /// A torus, a sphere, a grid or a half disc cut into faces by the surface subdividor, and then edited or not.
    KEPRef<KEPPolyBody> MakeCut(const Partition& partition, bool isEdited)
    {
        const auto mesh = MakeMesh();
        switch (Below(4)) {
        case 0:
            FillTorus(*mesh, 8 + Below(13), 5 + Below(6));
            break;
        case 1:
            FillSphere(*mesh, 6 + Below(11), 3 + Below(6));
            break;
        case 2:
            FillGrid(*mesh, 3 + Below(8), 3 + Below(8));
            break;
        default:
            FillHalfDisc(*mesh);
        }
        Roughen(*mesh);
        const auto definer = partition(*mesh);
        body = KEPAdopt(KEPPolyBody::NewNative());
        KEPPolySurfaceSubdividor subdividor(*mesh, *definer);
        EXPECT_EQ(subdividor.Run(body.Get()), S_OK);
        if (isEdited)
            EditCut();
        return body;
    }

    /// Moves each vertex a little, as a scanned or modelled shape is uneven, and lifts a flat one off its plane: so
    /// that a cut zigzags between the triangles.
    void Roughen(KEPPolyMeshImpl& mesh)
    {
        const KEPMathVector size = BoxOf(mesh).GetSize();
        const double step = 0.4 * std::max({size.x, size.y, size.z}) / std::sqrt(mesh.GetNbTriangles());
        for (int vertex = 1; vertex <= mesh.GetNbVertices(); ++vertex) {
            const KEPMathVector offset(step * (Unit() - 0.5), step * (Unit() - 0.5), step * (Unit() - 0.5));
            ASSERT_EQ(mesh.SetVertexPosition(vertex, PositionOf(mesh, vertex) + offset), S_OK);
        }
    }

    /// In a frame turned at random, whose centre is moved off the middle of the shape so as to cut it unevenly.
    Partition ByOctant()
    {
        return [this](const KEPIPolyMesh& mesh) {
            const KEPMathBox box = BoxOf(mesh);
            const KEPMathVector size = box.GetSize();
            const KEPMathVector shift(size.x * (0.35 + 0.3 * Unit()), size.y * (0.35 + 0.3 * Unit()),
                                      size.z * (0.35 + 0.3 * Unit()));
            const KEPMathPoint centre = box.GetLow() + shift;
            const std::array<KEPMathVector, 3> axes = TurnedFrame();
            return std::make_unique<TriangleValues>(mesh, [centre, axes](const std::array<KEPMathPoint, 3>& corners) {
                const KEPMathVector offset =
                    (corners[0].ToVector() + corners[1].ToVector() + corners[2].ToVector()) / 3 - centre.ToVector();
                int octant = 0;
                for (int axis = 0; axis < 3; ++axis)
                    octant |= offset.Dot(axes[axis]) > 0 ? 1 << axis : 0;
                return octant;
            });
        };
    }

    /// Three unit vectors square to each other.
    std::array<KEPMathVector, 3> TurnedFrame()
    {
        std::array<KEPMathVector, 3> axes;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            KEPMathVector& vector = axes[axis];
            do {
                vector = {2 * Unit() - 1, 2 * Unit() - 1, 2 * Unit() - 1};
                for (std::size_t before = 0; before < axis; ++before)
                    vector -= vector.Dot(axes[before]) * axes[before];
            } while (vector.SquareNorm() < 0.01);
            vector = vector.Normalized();
        }
        return axes;
    }

    /// Seen from far away along a random direction, or from a random eye not far from the shape.
    Partition BySilhouette()
    {
        return [this](const KEPIPolyMesh& mesh) {
            const KEPMathBox box = BoxOf(mesh);
            const KEPMathVector size = box.GetSize();
            const bool isPerspective = Chance(2);
            const double reach = isPerspective ? 2 * std::max({size.x, size.y, size.z}) : 1;
            std::array<double, 3> view{};
            for (double& coordinate : view)
                coordinate = reach * (2 * Unit() - 1);
            if (isPerspective) {
                const KEPMathPoint centre = box.GetBoxCenter();
                view = {view[0] + centre.x, view[1] + centre.y, view[2] + centre.z};
            }
            return std::make_unique<KEPPolySilhouettePartition>(mesh, view.data(), isPerspective, 0.05 * Below(3));
        };
    }

    /// By the nearest of a few random vertices, and now and then a random value for a triangle here and there.
    Partition AtRandom()
    {
        return [this](const KEPIPolyMesh& mesh) {
            std::vector<KEPMathPoint> centres;
            for (int count = 2 + Below(5); count > 0; --count)
                centres.push_back(PositionOf(mesh, 1 + Below(mesh.GetNbVertices())));
            const int oneInWhichIsNoise = Chance(3) ? 8 : 0;
            return std::make_unique<TriangleValues>(mesh, [&](const std::array<KEPMathPoint, 3>& corners) {
                if (oneInWhichIsNoise != 0 && Chance(oneInWhichIsNoise))
                    return Below(static_cast<int>(centres.size()));
                const KEPMathPoint middle((corners[0].ToVector() + corners[1].ToVector() + corners[2].ToVector()) / 3);
                const auto distance = [&](const KEPMathPoint& centre) { return (middle - centre).SquareNorm(); };
                return static_cast<int>(std::ranges::min_element(centres, {}, distance) - centres.begin());
            });
        };
    }

    /// Splits, collapses and deletions, as a caller edits a cut model. Each is done or refused whole.
    void EditCut()
    {
        for (int steps = 1 + Below(8); steps > 0; --steps) {
            const int nbEdges = body->GetNbEdges();
            KEPPolyEdge* edge = nbEdges > 0 ? body->GetEdge(1 + Below(nbEdges)) : nullptr;
            switch (std::discrete_distribution<int>{3, 4, 1, 1, 1}(_random)) {
            case 0:
                SplitAnyPoint(edge);
                break;
            case 1:
                CollapseAtAnyEnd(edge);
                break;
            case 2:
                DeleteSide(edge);
                break;
            case 3:
                DeleteAnyVertex();
                break;
            default:
                DeleteAnyFace();
            }
        }
        KEPPolyBodyGeoServicesHelper::GetFlags(*body->GetNativeAttributes()).SetValidityFlag(KEPPolyBodyFlags::eTrue);
    }

    /// Onto one of its ends or the other. A face whose mesh cannot merge the bar's vertices, as a sub-mesh of the cut,
    /// refuses it.
    void CollapseAtAnyEnd(KEPPolyEdge* edge)
    {
        if (edge) {
            EXPECT_GE(body->CollapseEdge(Chance(2) ? edge->GetStartVertex() : edge->GetEndVertex(), edge), S_OK);
        }
    }

    /// At an inner vertex of the edge's curve.
    void SplitAnyPoint(KEPPolyEdge* edge)
    {
        const int nbCurveVertices = edge ? static_cast<int>(Poly::GetNbCurveVertices(*edge)) : 0;
        if (nbCurveVertices < 3)
            return;
        KEPPolyVertex* vertex = nullptr;
        KEPPolyEdge* first = nullptr;
        KEPPolyEdge* second = nullptr;
        EXPECT_GE(body->SplitEdge(edge, 2 + Below(nbCurveVertices - 2), vertex, first, second), S_OK);
    }

    /// Takes a side of the edge off its face, and deletes the edge once it has none; a wire is deleted at once.
    void DeleteSide(KEPPolyEdge* edge)
    {
        const KEPPolyDart* side = nullptr;
        unsigned int nbSides = 0;
        if (edge) {
            for (const KEPPolyDart* dart : KEPEach(KEPPolyEdgeDartIterator(*edge)))
                side = dart->GetFace() && Chance(++nbSides) ? dart : side;
        }
        if (!side) {
            EXPECT_GE(body->DeleteEdge(edge), S_OK);
            return;
        }
        // The side's line goes with the side.
        const KEPRef<KEPIPolySurfaceVertexLine> line = KEPShare(side->GetLine());
        if (line) {
            EXPECT_GE(body->DeleteFaceEdge(*side->GetFace(), edge, *line), S_OK);
        }
    }

    /// Most often one that a collapse left without darts; else a vertex is taken off a face where it has no edge, or
    /// deleted when it can be.
    void DeleteAnyVertex()
    {
        KEPPolyVertex* chosen = nullptr;
        for (KEPPolyVertex* vertex : body->GetVertices()) {
            if (!vertex->HasDarts())
                chosen = vertex;
        }
        if (!chosen || Chance(4))
            chosen = body->GetNbVertices() > 0 ? body->GetVertex(1 + Below(body->GetNbVertices())) : nullptr;
        const KEPPolyDart* dart = chosen && chosen->HasDarts() ? chosen->GetVeryFirstDart() : nullptr;
        const KEPRef<KEPIPolySurfaceVertex> point =
            KEPShare(dart && dart->GetFace() && !dart->GetEdge() ? dart->GetSurfaceVertex() : nullptr);
        if (point) {
            EXPECT_GE(body->DeleteFaceVertex(*dart->GetFace(), chosen, *point), S_OK);
        } else {
            EXPECT_GE(body->DeleteVertex(chosen), S_OK);
        }
    }

    /// Three or four wires out of one vertex, the first made on its start, as callers build a chain; then one of
    /// them is deleted with its far end.
    void AddStarLessABranch()
    {
        Branches branches;
        AddStar(3, 2, &branches);
        ASSERT_FALSE(branches.empty());
        auto [edge, end] = branches[Below(static_cast<int>(branches.size()))];
        ASSERT_EQ(body->DeleteEdge(edge), S_OK);
        ASSERT_EQ(body->DeleteVertex(end), S_OK);
    }

    KEPRef<KEPPolyBody> body;

    bool Chance(unsigned int oneIn) { return _random() % oneIn == 0; }

    /// Each extra comes to one body in so many, in their order.
    void AddSome(std::initializer_list<std::pair<unsigned int, std::function<void()>>> extras)
    {
        for (const auto& [oneIn, add] : extras) {
            if (Chance(oneIn))
                add();
        }
    }
    int Below(int count) { return static_cast<int>(_random() % static_cast<unsigned int>(count)); }
    double Unit() { return Below(1000) / 1000.0; }

    KEPMathPoint Point()
    {
        ++_nbPoints;
        return {10.0 + _nbPoints, static_cast<double>(Below(5)), 3.0 + Below(3)};
    }

    /// Faces on meshes of their own, sewn where they meet, with a third side on an edge now and then; or a shape of
    /// the shared ones.
    KEPRef<KEPPolyBody> Base()
    {
        const std::vector<std::function<KEPRef<KEPPolyBody>()>> makers = {
            MakeCubeBody,
            MakeFaceWithHoleBody,
            [&] { return MakeGridOnOneMeshBody(1 + Below(2)); },
            [&] { return MakeFanBody(3 + Below(3)); },
            [] { return KEPAdopt(KEPPolyBody::NewNative()); },
            LoneVertexOnASharedSurface,
            FreeVertexAtAFaceSurfaceVertex,
            WireOnFaceSurfaceVertices,
            [] { return TwoVerticesAtOneSharedMeshVertex(true); },
            [] { return TwoVerticesAtOneSharedMeshVertex(false); },
            WireChain,
            [&] { return MakeWireBody(2 + Below(3), Chance(2)); },
            FaceWithUniqueNormal,
        };
        // Half of the bodies are faces sewn together.
        const int choice = Below(2 * static_cast<int>(makers.size()));
        return choice < static_cast<int>(makers.size()) ? makers[choice]() : PolygonBody();
    }

    KEPRef<KEPPolyBody> PolygonBody()
    {
        // A 3 x 3 lattice at z = 0, numbered row by row, and two points above and below the middle of its edge 2-5.
        std::vector<KEPMathPoint> points;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x)
                points.emplace_back(x, y, 0);
        }
        points.emplace_back(1, 0.5, 1);
        points.emplace_back(1, 0.5, -1);
        const std::vector<std::vector<int>> candidates = {{1, 2, 5, 4}, {2, 3, 6, 5}, {4, 5, 8, 7},
                                                          {5, 6, 9, 8}, {2, 5, 10},   {5, 2, 11}};
        std::vector<std::vector<int>> polygons;
        for (const auto& polygon : candidates) {
            if (Chance(2))
                polygons.push_back(polygon);
        }
        return MakePolygonBody(points, polygons);
    }

    void AddLoneVertices()
    {
        for (int count = 1 + Below(2); count > 0; --count)
            ASSERT_TRUE(Poly::MakeVertex(*body, Point()));
    }

    /// On a new vertex of a face's mesh that is far from the others.
    void AddLoneFaceVertex()
    {
        if (body->GetNbFaces() == 0)
            return;
        KEPPolyFace& face = *body->GetFace(1 + Below(body->GetNbFaces()));
        int meshVertex = 0;
        ASSERT_EQ(MeshOf(face).AddVertex(Point(), meshVertex), S_OK);
        ASSERT_TRUE(Poly::MakeFaceVertex(*body, face, meshVertex));
    }

    /// Two to four wires out of the start of the first, as callers build them.
    /// The wires of a star and their far ends.
    using Branches = std::vector<std::pair<KEPPolyEdge*, KEPPolyVertex*>>;

    /// The fewest wires and up to that many more out of the start of the first, as callers build them.
    void AddStar(int nbFewest, int nbMore, Branches* branches = nullptr)
    {
        const KEPMathPoint centre = Point();
        KEPPolyVertex* middle = nullptr;
        for (int count = nbFewest + Below(nbMore); count > 0; --count) {
            const auto line = FreeLine(centre, Point());
            if (!middle)
                middle = Poly::MakeVertex(*body, *line, line->GetStartVertex());
            KEPPolyVertex* end = Poly::MakeVertex(*body, *line, line->GetEndVertex());
            ASSERT_TRUE(middle && end);
            KEPPolyEdge* edge = body->MakeEdge(*middle, *end, *line);
            ASSERT_TRUE(edge);
            if (branches)
                branches->emplace_back(edge, end);
        }
    }

    /// Two wires end to end, whose common vertex was given both ends before either edge was made.
    void AddWiresApart()
    {
        const KEPMathPoint middlePoint = Point();
        const auto first = FreeLine(Point(), middlePoint);
        const auto second = FreeLine(middlePoint, Point());
        KEPPolyVertex* start = Poly::MakeVertex(*body, *first, first->GetStartVertex());
        KEPPolyVertex* middle = Poly::MakeVertex(*body, *first, first->GetEndVertex());
        KEPPolyVertex* end = Poly::MakeVertex(*body, *second, second->GetEndVertex());
        ASSERT_TRUE(start && middle && end);
        ASSERT_EQ(body->VertexAddPoint(*middle, *KEPAdopt(KEPPolyCurveVertex::New(*second, second->GetStartVertex()))),
                  S_OK);
        ASSERT_TRUE(body->MakeEdge(*start, *middle, *first) && body->MakeEdge(*middle, *end, *second));
    }

    /// A wire whose end vertex is then given a plain point, which is joined to the wire's end.
    void AddPointAtAWireEnd()
    {
        const KEPMathPoint endPoint = Point();
        const auto line = FreeLine(Point(), endPoint);
        KEPPolyVertex* start = Poly::MakeVertex(*body, *line, line->GetStartVertex());
        KEPPolyVertex* end = Poly::MakeVertex(*body, *line, line->GetEndVertex());
        ASSERT_TRUE(start && end && body->MakeEdge(*start, *end, *line));
        ASSERT_EQ(body->VertexAddPoint(*end, *KEPAdopt(KEPPolyPoint::New(endPoint))), S_OK);
    }

    /// Random edits, as callers make them: sides taken off faces, cells deleted, edges split and collapsed.
    void Edit()
    {
        RandomBodyEditor editor(_random(), body,
                                Chance(2) ? RandomBodyEditor::eFirstVertex : RandomBodyEditor::eFirstMesh);
        for (int steps = 1 + Below(40); steps > 0; --steps)
            editor.Run(editor.ChooseStep());
        // A full check may fail on what the edits leave, and a body whose check fails is not written; these are
        // to be written.
        KEPPolyBodyGeoServicesHelper::GetFlags(*body->GetNativeAttributes()).SetValidityFlag(KEPPolyBodyFlags::eTrue);
    }

    /// Leaves holes in the lists of cells and gaps in their tags.
    void DeleteAnyFace()
    {
        KEPPolyFace* face = body->GetNbFaces() > 0 ? body->GetFace(1 + Below(body->GetNbFaces())) : nullptr;
        EXPECT_GE(body->DeleteFace(face), S_OK);
    }

    void AddOverlayFace()
    {
        const KEPRef<KEPIPolyMesh> parent = SquareMesh(5 + _nbPoints++);
        const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(*parent));
        AddSquareFace(*body, *overlay, Chance(2));
    }

    void AddSubMeshFace()
    {
        const auto parent = MakeMesh();
        FillGrid(*parent, 2, 1);
        const double z = -5.0 - _nbPoints++;
        for (int i = 1; i <= 6; ++i)
            parent->SetVertexPosition(i, {PositionOf(*parent, i).x, PositionOf(*parent, i).y, z});
        const auto part = KEPAdopt(KEPPolySubMesh::New(*parent));
        ASSERT_EQ(part->AddParentTriangle(1), S_OK);
        ASSERT_EQ(part->AddParentTriangle(2), S_OK);
        KEPPolyFace& face = *body->MakeFace(*part);
        KEPPolyVertex* start = Poly::MakeFaceVertex(*body, face, 1);
        KEPPolyVertex* end = Poly::MakeFaceVertex(*body, face, 2);
        ASSERT_TRUE(start && end && body->MakeFaceEdge(face, *start, *end, *MakeLineOn(*part, {1, 2})));
    }

    void AddFaceWithUniqueNormal()
    {
        const double z = 20.0 + _nbPoints++;
        const auto mesh = KEPAdopt(KEPPolyCompactMesh::New(4, 2, false, false));
        int vertex = 0;
        for (const KEPMathPoint& position : {KEPMathPoint(0, 0, z), {1, 0, z}, {0, 1, z}, {1, 1, z}})
            mesh->AddVertex(position, vertex);
        int triangle = 0;
        mesh->AddTriangle(std::array{1, 2, 4}.data(), triangle);
        mesh->AddTriangle(std::array{1, 4, 3}.data(), triangle);
        ASSERT_EQ(mesh->AddVertexNormalLayer(true), S_OK);
        AddSquareFace(*body, *mesh, Chance(2));
    }

    void AddVertexAtAFaceSurfaceVertex()
    {
        if (body->GetNbFaces() == 0)
            return;
        KEPIPolySurface& surface = body->GetFace(1 + Below(body->GetNbFaces()))->GetSurface();
        // A surface that takes no new vertex, such as a compact one, lends one of its own.
        int meshVertex = 0;
        if (surface.AddVertex(meshVertex) != S_OK)
            meshVertex = surface.GetNbVertices() > 0 ? 1 + Below(surface.GetNbVertices()) : 0;
        if (meshVertex == 0)
            return;
        KEPPolyVertex* vertex = Poly::MakeVertex(*body, Point());
        ASSERT_EQ(body->VertexAddPoint(*vertex, *KEPAdopt(KEPPolySurfaceVertex::New(surface, meshVertex))), S_OK);
    }

    std::mt19937 _random;
    int _nbPoints = 0;
};

} // namespace

std::span<const RandomBodyFamily> AllRandomBodyFamilies()
{
    static constexpr RandomBodyFamily Families[] = {RandomBodyFamily::eMixed,
                                                    RandomBodyFamily::ePinched,
                                                    RandomBodyFamily::eStarsLessABranch,
                                                    RandomBodyFamily::ePastTheTagLimit,
                                                    RandomBodyFamily::eCutByOctant,
                                                    RandomBodyFamily::eCutBySilhouette,
                                                    RandomBodyFamily::eCutAtRandom,
                                                    RandomBodyFamily::eEditedCutByOctant,
                                                    RandomBodyFamily::eEditedCutBySilhouette,
                                                    RandomBodyFamily::eEditedCutAtRandom};
    return Families;
}

const char* NameOf(RandomBodyFamily family)
{
    // In the order of the enumeration.
    static constexpr const char* Names[] = {"mixed",
                                            "pinched faces",
                                            "stars less a branch",
                                            "past the tag limit",
                                            "cut by octant",
                                            "cut by silhouette",
                                            "cut at random",
                                            "cut by octant, edited",
                                            "cut by silhouette, edited",
                                            "cut at random, edited"};
    return Names[static_cast<int>(family)];
}

std::string TestNameOf(RandomBodyFamily family)
{
    std::string name = NameOf(family);
    std::erase_if(name, [](char letter) { return !std::isalnum(static_cast<unsigned char>(letter)); });
    return name;
}

KEPRef<KEPPolyBody> MakeRandomBody(RandomBodyFamily family, unsigned int seed)
{
    return RandomBody(seed).Make(family);
}
