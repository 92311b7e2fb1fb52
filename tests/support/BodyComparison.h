#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/KEPPolyEdge.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/body/cells/KEPPolyVertex.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolyCurve.h"
#include "gorvik/platform/interfaces/KEPIPolyPoint.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Compares a body with one that should be the same, such as its copy through a stream, walk by walk: the cells in their
// order, every dart with its vertex, edge, face, point, curve and mates, the loops of each face, the fans and the faces
// of each vertex, the sides of each edge, and the surfaces, curves and points by what they hold. Geometry is matched by
// what it is, not by address, and may be numbered anew, as long as the numbering is one to one. It needs no test
// framework, so that the fuzzers can use it too.

/// What a layout cannot carry, which the comparison leaves aside.
struct BodyLosses {
    /// The cells' tags: edges are then matched by their order.
    bool cellTags = false;
    /// How the sides of a face meet at a vertex where it has more than two, two that do not meet, or a side of an edge
    /// of more than two; and so the loops of such a face and the fans of such a vertex.
    bool faceJoins = false;
    /// Which sides of an edge are sewn together, where it has more than two or two that are not sewn.
    bool sewingPartners = false;
    /// How the ends of wires meet at a vertex (alpha1 of darts off faces), which a reader joins as it can; and so the
    /// fans of wires at such a vertex.
    bool wireJoins = false;
    /// The ids of the vertices of surfaces, which a mesh may renumber when it is written without them: a vertex of a
    /// surface is then matched by its position, one to one.
    bool vertexIds = true;
    /// That a point is a vertex of a curve that no edge runs along, as the end of a deleted wire is: it comes back
    /// free.
    bool curvesOfNoEdge = false;
    /// That a point is a vertex of a surface that no face rests on and no edge runs along: it comes back free.
    bool surfacesOfNoCell = false;

    /// The layout before 1712 keeps no cell tags and no loops: its reader joins the sides of a face and sews the sides
    /// of an edge as it can. Before 1700 a record rests only on one that the stream holds already. No layout says how
    /// wire ends meet.
    static BodyLosses OfStreamVersion(int version)
    {
        const bool isEarlier = version < 1712;
        return {.cellTags = isEarlier,
                .faceJoins = isEarlier,
                .sewingPartners = isEarlier,
                .wireJoins = true,
                .curvesOfNoEdge = version < 1700,
                .surfacesOfNoCell = version < 1700};
    }
};

namespace BodyComparison {

/// One to one between the objects of two bodies, in both directions.
template <class T>
class Pairing {
public:
    bool Pair(const T& a, const T& b)
    {
        const auto [forward, isNew] = _forward.try_emplace(a, b);
        const auto [backward, isNewBack] = _backward.try_emplace(b, a);
        return forward->second == b && backward->second == a;
    }
    const T* Find(const T& a) const
    {
        const auto found = _forward.find(a);
        return found == _forward.end() ? nullptr : &found->second;
    }
    const T* FindBack(const T& b) const
    {
        const auto found = _backward.find(b);
        return found == _backward.end() ? nullptr : &found->second;
    }

private:
    std::map<T, T> _forward;
    std::map<T, T> _backward;
};

/// The classes of darts joined by two involutions.
class Orbits {
public:
    Orbits(const std::vector<const KEPPolyDart*>& darts, int first, int second) : _rootOf(darts.size())
    {
        std::iota(_rootOf.begin(), _rootOf.end(), std::size_t{0});
        for (std::size_t i = 0; i < darts.size(); ++i)
            _indexOf[darts[i]] = i;
        for (const KEPPolyDart* dart : darts) {
            Join(dart, first == 0 ? dart->GetAlpha0() : (first == 1 ? dart->GetAlpha1() : dart->GetAlpha2()));
            Join(dart, second == 0 ? dart->GetAlpha0() : (second == 1 ? dart->GetAlpha1() : dart->GetAlpha2()));
        }
    }
    std::size_t Of(const KEPPolyDart* dart) { return Root(_indexOf.at(dart)); }

private:
    std::size_t Root(std::size_t i)
    {
        while (_rootOf[i] != i)
            i = _rootOf[i] = _rootOf[_rootOf[i]];
        return i;
    }
    void Join(const KEPPolyDart* a, const KEPPolyDart* b)
    {
        const auto found = _indexOf.find(b);
        if (found != _indexOf.end())
            _rootOf[Root(_indexOf.at(a))] = Root(found->second);
    }

    std::vector<std::size_t> _rootOf;
    std::unordered_map<const KEPPolyDart*, std::size_t> _indexOf;
};

class Comparison {
public:
    Comparison(const KEPPolyBody& expected, const KEPPolyBody& actual, BodyLosses losses)
        : _expected(expected), _actual(actual), _losses(losses)
    {
        for (const KEPPolyDart* dart : expected.GetDarts()) {
            if (dart->GetEdge() && dart->GetCurve())
                _curvesOfEdges.insert(dart->GetCurve());
            if (const KEPIPolySurfaceVertexLine* line =
                    dart->GetCurve() ? dart->GetCurve()->CastToSurfaceVertexLine() : nullptr)
                _surfacesOfCells.insert(line->GetSurface());
        }
        for (const KEPPolyFace* face : expected.GetFaces())
            _surfacesOfCells.insert(&face->GetSurface());
    }

    std::string Run()
    {
        // A face that still holds its body link shows no loops until a walk finds them, as every walk does first.
        for (const KEPPolyBody* body : {&_expected, &_actual}) {
            for (const KEPPolyFace* face : body->GetFaces())
                face->UpdateLoops();
        }
        MatchCells();
        if (_difference.empty())
            MatchDarts();
        if (_difference.empty())
            CompareGeometry();
        if (_difference.empty())
            CompareCells();
        return _difference;
    }

private:
    using Dart = const KEPPolyDart*;
    using Cell = const KEPPolyCell*;

    bool Differs(const std::string& what)
    {
        if (_difference.empty())
            _difference = what;
        return false;
    }

    template <class T>
    static std::vector<const T*> ListOf(const KEPPolyBodyList<T>& list)
    {
        return {list.begin(), list.end()};
    }

    std::string Name(Cell cell) const
    {
        if (!cell)
            return "none";
        const auto found = _nameOf.find(cell);
        return found == _nameOf.end() ? "an unknown cell" : found->second;
    }

    std::string Name(Dart dart) const
    {
        return "the dart at " + Name(dart->GetVertex()) + " on " + Name(dart->GetEdge()) + " and " +
               Name(dart->GetFace());
    }

    template <class T>
    void MatchList(const char* kind, const std::vector<const T*>& expected, const std::vector<const T*>& actual)
    {
        if (expected.size() != actual.size()) {
            Differs(std::to_string(expected.size()) + " " + kind + "s became " + std::to_string(actual.size()));
            return;
        }
        for (std::size_t i = 0; i < expected.size(); ++i)
            Match(kind, i + 1, expected[i], actual[i]);
    }

    void Match(const char* kind, std::size_t position, Cell expected, Cell actual)
    {
        const std::string name = std::string(kind) + " " + std::to_string(position) + " (tag " +
                                 std::to_string(expected->GetCellTag()) + ")";
        _nameOf[expected] = name;
        _nameOf[actual] = name;
        _cells[expected] = actual;
        if (!_losses.cellTags && expected->GetCellTag() != actual->GetCellTag())
            Differs(name + " came back with the tag " + std::to_string(actual->GetCellTag()));
    }

    /// Faces and vertices keep their order; edges keep their tags, or else their order.
    void MatchCells()
    {
        MatchList("face", ListOf(_expected.GetFaces()), ListOf(_actual.GetFaces()));
        MatchList("vertex", ListOf(_expected.GetVertices()), ListOf(_actual.GetVertices()));
        std::vector<const KEPPolyEdge*> edges = ListOf(_expected.GetEdges());
        std::vector<const KEPPolyEdge*> copies = ListOf(_actual.GetEdges());
        if (!_losses.cellTags) {
            const auto byTag = [](const KEPPolyEdge* a, const KEPPolyEdge* b) {
                return a->GetCellTag() < b->GetCellTag();
            };
            std::ranges::stable_sort(edges, byTag);
            std::ranges::stable_sort(copies, byTag);
        }
        MatchList("edge", edges, copies);
        if (_expected.GetDarts().Size() != _actual.GetDarts().Size())
            Differs(std::to_string(_expected.GetDarts().Size()) + " darts became " +
                    std::to_string(_actual.GetDarts().Size()));
    }

    Cell Mapped(Cell cell) const { return cell ? _cells.at(cell) : nullptr; }

    /// A position that is equal to itself and ordered even when a coordinate is not a number, as a read one may be.
    using Coordinates = std::array<std::pair<bool, double>, 3>;

    static Coordinates CoordinatesOf(const KEPMathPoint& position)
    {
        Coordinates coordinates;
        for (int i = 0; const double value : {position.x, position.y, position.z})
            coordinates[i++] = std::isnan(value) ? std::pair(true, 0.0) : std::pair(false, value);
        return coordinates;
    }

    static Coordinates PositionOf(const KEPIPolyPoint& point)
    {
        KEPMathPoint position;
        point.GetPosition(position);
        return CoordinatesOf(position);
    }

    /// What rests on a surface or a curve is told by the position of its vertex there. A surface of a face is told by
    /// the face; one of no face by what it holds, once all darts are paired.
    std::tuple<int, const void*, int, Coordinates> PointValue(const KEPIPolyPoint& point, bool isExpected) const
    {
        const void* host = nullptr;
        int kind = 0;
        int id = 0;
        if (const KEPIPolySurfaceVertex* onSurface =
                isExpected ? KeptSurfaceVertex(point) : point.CastToSurfaceVertex()) {
            kind = 1;
            const KEPIPolySurface* surface = onSurface->GetSurface();
            host = isExpected ? MappedSurface(surface) : (_surfaces.FindBack(surface) ? surface : nullptr);
            id = _losses.vertexIds ? 0 : onSurface->GetSurfaceVertexIndex();
        } else if (const KEPIPolyCurveVertex* onCurve = point.CastToCurveVertex()) {
            kind = !isExpected || !_losses.curvesOfNoEdge || _curvesOfEdges.contains(onCurve->GetCurve()) ? 2 : 0;
        }
        return {kind, host, id, PositionOf(point)};
    }

    /// The point as a vertex of its surface, unless it is none or the layout does not keep it so.
    const KEPIPolySurfaceVertex* KeptSurfaceVertex(const KEPIPolyPoint* point) const
    {
        const KEPIPolySurfaceVertex* onSurface = point ? point->CastToSurfaceVertex() : nullptr;
        return onSurface && (!_losses.surfacesOfNoCell || _surfacesOfCells.contains(onSurface->GetSurface()))
                   ? onSurface
                   : nullptr;
    }
    const KEPIPolySurfaceVertex* KeptSurfaceVertex(const KEPIPolyPoint& point) const
    {
        return KeptSurfaceVertex(&point);
    }

    /// The ids of the surface's vertices along the line.
    static std::vector<int> IdsAlong(const KEPIPolySurfaceVertexLine& line)
    {
        std::vector<int> ids;
        for (const int vertex : KEPEach(KEPPolyVerticesOf(line)))
            ids.push_back(line.GetSurfaceVertex(vertex));
        return ids;
    }

    const KEPIPolySurface* MappedSurface(const KEPIPolySurface* surface) const
    {
        const auto* found = _surfaces.Find(surface);
        return found ? *found : nullptr;
    }

    /// Kept from one call to the next, as a curve is met at every dart of its side.
    const std::vector<Coordinates>& PositionsAlong(const KEPIPolyCurve& curve) const
    {
        const auto [known, isNew] = _positionsAlong.try_emplace(&curve);
        if (isNew) {
            for (const int vertex : KEPEach(KEPPolyVerticesOf(curve))) {
                KEPMathPoint position;
                curve.GetVertexPosition(vertex, position);
                known->second.push_back(CoordinatesOf(position));
            }
        }
        return known->second;
    }

    bool SameCurve(const KEPIPolyCurve* a, const KEPIPolyCurve* b) const
    {
        if (!a || !b)
            return a == b;
        const KEPIPolySurfaceVertexLine* lineA = a->CastToSurfaceVertexLine();
        const KEPIPolySurfaceVertexLine* lineB = b->CastToSurfaceVertexLine();
        if (!lineA != !lineB || (lineA && MappedSurface(lineA->GetSurface()) != lineB->GetSurface()))
            return false;
        if (lineA && !_losses.vertexIds && IdsAlong(*lineA) != IdsAlong(*lineB))
            return false;
        return PositionsAlong(*a) == PositionsAlong(*b);
    }

    static bool IsFree(Dart dart, int involution) { return dart->IsFree(involution); }

    /// What two darts disagree on, mates aside; null when nothing.
    const char* Mismatch(Dart a, Dart b) const
    {
        if (Mapped(a->GetVertex()) != b->GetVertex())
            return "another vertex";
        if (Mapped(a->GetEdge()) != b->GetEdge())
            return "another edge";
        if (Mapped(a->GetFace()) != b->GetFace())
            return "another face";
        if (!a->GetPoint() != !b->GetPoint() ||
            (a->GetPoint() && PointValue(*a->GetPoint(), true) != PointValue(*b->GetPoint(), false)))
            return "another point";
        if (!SameCurve(a->GetCurve(), b->GetCurve()))
            return "another curve";
        static const char* const freeAt[] = {"another alpha0 mate", "another alpha1 mate", "another alpha2 mate"};
        for (const int involution : {0, 1, 2}) {
            if (Follows(a, involution) && IsFree(a, involution) != IsFree(b, involution))
                return freeAt[involution];
        }
        return nullptr;
    }

    /// Whether the comparison follows that mate of the dart.
    bool Follows(Dart dart, int involution) const
    {
        if (involution == 1)
            return !(_losses.faceJoins && _looseCorners.contains({dart->GetFace(), dart->GetVertex()})) &&
                   !(_losses.wireJoins && !dart->GetFace());
        if (involution == 2)
            return !(_losses.sewingPartners && _looseEdges.contains(dart->GetEdge()));
        return true;
    }

    static Dart Mate(Dart dart, int involution)
    {
        return involution == 0 ? dart->GetAlpha0() : (involution == 1 ? dart->GetAlpha1() : dart->GetAlpha2());
    }

    /// Pairs the darts that the mates of a first pair reach; false, with nothing paired, when they disagree.
    bool Propagate(Dart seed, Dart candidate)
    {
        std::unordered_map<Dart, Dart> tried;
        std::unordered_map<Dart, Dart> triedBack;
        std::vector<std::pair<Dart, Dart>> waiting{{seed, candidate}};
        while (!waiting.empty()) {
            const auto [a, b] = waiting.back();
            waiting.pop_back();
            const auto found = tried.find(a);
            if (found != tried.end() || triedBack.contains(b)) {
                if (found == tried.end() || found->second != b) {
                    _lastMismatch = Name(a) + " met mates that lead elsewhere";
                    return false;
                }
                continue;
            }
            const char* mismatch =
                _darts.contains(a) || _dartsBack.contains(b) ? "a dart paired already" : Mismatch(a, b);
            if (mismatch) {
                _lastMismatch = Name(a) + " met " + mismatch;
                return false;
            }
            tried[a] = b;
            triedBack[b] = a;
            for (const int involution : {0, 1, 2}) {
                if (Follows(a, involution) && !IsFree(a, involution))
                    waiting.emplace_back(Mate(a, involution), Mate(b, involution));
            }
        }
        _darts.merge(tried);
        _dartsBack.merge(triedBack);
        return true;
    }

    void MatchDarts()
    {
        for (const KEPPolyEdge* edge : _expected.GetEdges())
            _nbSidesOf[edge] = 0;
        _nbSidesOf[nullptr] = 0;
        std::set<const KEPPolyEdge*> unsewn;
        for (Dart dart : _expected.GetDarts()) {
            if (!dart->GetFace())
                _wireVertices.insert(dart->GetVertex());
            ++_nbSidesOf[dart->GetEdge()];
            if (dart->GetFace() && dart->IsFree2())
                unsewn.insert(dart->GetEdge());
        }
        // A reader that joins a side to the only other one at a vertex of its face rebuilds the joins there, unless
        // a side belongs to an edge of more than two, which it joins to nothing.
        std::map<std::pair<Cell, Cell>, std::pair<int, bool>> corners;
        for (Dart dart : _expected.GetDarts()) {
            if (dart->GetFace() && dart->GetEdge()) {
                auto& [nbSideEnds, isOpen] = corners[{dart->GetFace(), dart->GetVertex()}];
                ++nbSideEnds;
                isOpen = isOpen || dart->IsFree1() || _nbSidesOf.at(dart->GetEdge()) > 4;
            }
        }
        for (const auto& [corner, ends] : corners) {
            if (ends.first > 2 || (ends.first == 2 && ends.second)) {
                _looseCorners.insert(corner);
                _looseCells.insert(corner.first);
                _looseCells.insert(corner.second);
            }
        }
        for (const auto& [edge, nbDarts] : _nbSidesOf) {
            if (edge && (nbDarts > 4 || (nbDarts == 4 && unsewn.contains(edge)))) {
                _looseEdges.insert(edge);
                _looseCells.insert(edge->GetStartVertex());
                _looseCells.insert(edge->GetEndVertex());
            }
        }
        for (const KEPPolyFace* face : _expected.GetFaces())
            _surfaces.Pair(&face->GetSurface(), &Mapped(face)->CastToFace()->GetSurface());

        std::unordered_map<Cell, std::vector<Dart>> candidatesAt;
        for (Dart dart : _actual.GetDarts())
            candidatesAt[dart->GetVertex()].push_back(dart);
        for (Dart dart : _expected.GetDarts()) {
            if (_darts.contains(dart))
                continue;
            std::vector<Dart>& candidates = candidatesAt[Mapped(dart->GetVertex())];
            // A dart paired already tells nothing of why this one found no match.
            std::erase_if(candidates, [&](Dart candidate) { return _dartsBack.contains(candidate); });
            if (std::ranges::none_of(candidates, [&](Dart candidate) { return Propagate(dart, candidate); })) {
                Differs(Name(dart) + " did not come back" +
                        (candidates.empty() ? std::string(": its vertex has no dart left") : ": " + _lastMismatch));
                return;
            }
        }
    }

    /// One surface, curve and vertex numbering for another, and the same content.
    void CompareGeometry()
    {
        Pairing<const KEPIPolyCurve*> curves;
        Pairing<std::pair<const void*, int>> vertices;
        for (const auto& [a, b] : _darts) {
            if (a->GetCurve() && !curves.Pair(a->GetCurve(), b->GetCurve()))
                return void(Differs("the curves of " + Name(a) + " are not paired one to one"));
            const KEPIPolySurfaceVertex* onSurface = KeptSurfaceVertex(a->GetPoint());
            if (onSurface &&
                !vertices.Pair({onSurface->GetSurface(), onSurface->GetSurfaceVertexIndex()},
                               {b->GetSurfaceVertex()->GetSurface(), b->GetSurfaceVertex()->GetSurfaceVertexIndex()}))
                return void(Differs("the surface vertex of " + Name(a) + " is not paired one to one"));
        }
        for (const KEPPolyFace* face : _expected.GetFaces()) {
            if (const std::string difference =
                    SurfaceDifference(face->GetSurface(), *MappedSurface(&face->GetSurface()));
                !difference.empty())
                return void(Differs("the surface of " + Name(face) + " " + difference));
        }
        // The surfaces that only points rest on, one to one with those of the copy and beside those of its faces.
        for (const auto& [a, b] : _darts) {
            const KEPIPolySurfaceVertex* onSurface = KeptSurfaceVertex(a->GetPoint());
            if (!onSurface || MappedSurface(onSurface->GetSurface()))
                continue;
            const KEPIPolySurface* copy = b->GetSurfaceVertex()->GetSurface();
            if (!_surfaces.Pair(onSurface->GetSurface(), copy))
                return void(Differs("the surface of the point of " + Name(a) + " is not paired one to one"));
            if (const std::string difference = SurfaceDifference(*onSurface->GetSurface(), *copy); !difference.empty())
                return void(Differs("the surface of the point of " + Name(a) + " " + difference));
        }
    }

    static std::multiset<std::vector<Coordinates>> FacetsOf(const KEPIPolySurface& surface)
    {
        const auto positions = KEPPolyPositionsOf(surface);
        std::multiset<std::vector<Coordinates>> facets;
        for (const int facet : KEPEach(KEPPolyFacetsOf(surface))) {
            KEPRawCollint corners;
            surface.GetFacet(facet, corners);
            std::vector<Coordinates> cornerPositions;
            for (int corner = 1; corner <= corners.Size(); ++corner) {
                KEPMathPoint position;
                if (positions)
                    positions->Get(corners[corner], position);
                cornerPositions.push_back(CoordinatesOf(position));
            }
            // The same facet from another corner.
            if (!cornerPositions.empty())
                std::ranges::rotate(cornerPositions, std::ranges::min_element(cornerPositions));
            facets.insert(std::move(cornerPositions));
        }
        return facets;
    }

    static std::string NormalsOf(const KEPIPolySurface& surface)
    {
        KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
        if (surface.GetVertexNormalLayer(normals.Out()) < 0 || !normals)
            return "none";
        KEPMathVector unique;
        if (normals->HasUniqueNormal(unique) != S_OK)
            return "one a vertex";
        return (std::ostringstream() << "one for all, " << unique.x << ' ' << unique.y << ' ' << unique.z).str();
    }

    static std::string SurfaceDifference(const KEPIPolySurface& a, const KEPIPolySurface& b)
    {
        if (a.GetNbVertices() != b.GetNbVertices() || a.GetNbFacets() != b.GetNbFacets())
            return "has other counts of vertices or facets";
        if (FacetsOf(a) != FacetsOf(b))
            return "has other facets";
        if (NormalsOf(a) != NormalsOf(b))
            return "had normals " + NormalsOf(a) + " and came back with " + NormalsOf(b);
        return {};
    }

    /// The orbits of a cell are the same classes of darts, each named once.
    bool SameOrbits(Cell a, Cell b, Orbits& orbitsOfB)
    {
        std::multiset<std::size_t> expected;
        std::multiset<std::size_t> actual;
        for (Dart dart : KEPEach(KEPPolyCellOrbitIterator(*a)))
            expected.insert(orbitsOfB.Of(_darts.at(dart)));
        for (Dart dart : KEPEach(KEPPolyCellOrbitIterator(*b)))
            actual.insert(orbitsOfB.Of(dart));
        return expected == actual;
    }

    /// A walk of an open fan of wires starts from the end that represents it. Which end stands for a fan of faces
    /// follows the order in which a reader lays their sides, which no layout keeps.
    bool SameEndsOfWireFans(Cell a, Cell b) const
    {
        std::set<Dart> representatives;
        for (Dart dart : KEPEach(KEPPolyCellOrbitIterator(*b)))
            representatives.insert(dart);
        for (Dart dart : KEPEach(KEPPolyCellOrbitIterator(*a))) {
            if (!dart->GetFace() && !representatives.contains(_darts.at(dart)))
                return false;
        }
        return true;
    }

    void CompareCells()
    {
        const std::vector<Dart> actualDarts = ListOf(_actual.GetDarts());
        Orbits loops(actualDarts, 0, 1);
        Orbits sides(actualDarts, 0, 2);
        Orbits fans(actualDarts, 1, 2);
        for (const KEPPolyFace* face : _expected.GetFaces()) {
            if (!(_losses.faceJoins && _looseCells.contains(face)) && !SameOrbits(face, Mapped(face), loops))
                return void(Differs("the loops of " + Name(face) + " changed"));
        }
        for (const KEPPolyEdge* edge : _expected.GetEdges()) {
            if (!(_losses.sewingPartners && _looseEdges.contains(edge)) && !SameOrbits(edge, Mapped(edge), sides))
                return void(Differs("the orbits of " + Name(edge) + " changed"));
        }
        for (const KEPPolyVertex* vertex : _expected.GetVertices()) {
            const bool isLoose = ((_losses.faceJoins || _losses.sewingPartners) && _looseCells.contains(vertex)) ||
                                 (_losses.wireJoins && _wireVertices.contains(vertex));
            if (!isLoose && !SameOrbits(vertex, Mapped(vertex), fans))
                return void(Differs("the fans of " + Name(vertex) + " changed"));
            if (!(_losses.wireJoins && _wireVertices.contains(vertex)) && !SameEndsOfWireFans(vertex, Mapped(vertex)))
                return void(Differs("a fan of wires of " + Name(vertex) + " is walked from its other end"));
            std::set<Cell> expected;
            std::set<Cell> actual;
            for (Dart dart : KEPEach(KEPPolyVertexFaceIterator(*vertex)))
                expected.insert(Mapped(dart->GetFace()));
            for (Dart dart : KEPEach(KEPPolyVertexFaceIterator(*Mapped(vertex)->CastToVertex())))
                actual.insert(dart->GetFace());
            if (expected != actual)
                return void(Differs("the faces of " + Name(vertex) + " changed"));
        }
    }

    const KEPPolyBody& _expected;
    const KEPPolyBody& _actual;
    BodyLosses _losses;
    std::unordered_set<const KEPIPolyCurve*> _curvesOfEdges;
    std::unordered_set<const KEPIPolySurface*> _surfacesOfCells;
    std::string _difference;
    std::unordered_map<Cell, std::string> _nameOf;
    std::unordered_map<Cell, Cell> _cells;
    /// The darts of each edge, two a side.
    std::unordered_map<const KEPPolyEdge*, std::size_t> _nbSidesOf;
    /// Edges whose sewing a layout without loops does not keep.
    std::set<const KEPPolyEdge*> _looseEdges;
    /// The vertices of faces where a layout without loops does not keep the joins.
    std::set<std::pair<Cell, Cell>> _looseCorners;
    /// The faces and vertices whose orbits it may not keep.
    std::set<Cell> _looseCells;
    /// The vertices that have darts off faces.
    std::set<Cell> _wireVertices;
    Pairing<const KEPIPolySurface*> _surfaces;
    std::unordered_map<Dart, Dart> _darts;
    std::unordered_map<Dart, Dart> _dartsBack;
    std::string _lastMismatch;
    mutable std::unordered_map<const KEPIPolyCurve*, std::vector<Coordinates>> _positionsAlong;
};

} // namespace BodyComparison

/// Empty when the actual body is the expected one, but for the losses; else the first difference found.
inline std::string DescribeDifference(const KEPPolyBody& expected, const KEPPolyBody& actual, BodyLosses losses = {})
{
    return BodyComparison::Comparison(expected, actual, losses).Run();
}
