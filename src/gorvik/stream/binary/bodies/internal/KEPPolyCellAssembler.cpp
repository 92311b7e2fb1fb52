#include "gorvik/stream/binary/bodies/internal/KEPPolyCellAssembler.h"

#include "gorvik/body/cells/internal/KEPPolyBodyTags.h"
#include "gorvik/body/cells/internal/KEPPolyFans.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

/// The end of a wire that is still a fan of its own.
bool IsLoneWireEnd(const KEPPolyDart& dart)
{
    return dart.GetEdge() && dart.IsFree1() && dart.IsFree2();
}

/// The two darts of the vertex that are on no face, in the order of its walk; null when it has more or fewer.
std::array<KEPPolyDart*, 2> FindOnlyTwoDartsOffFaces(const KEPPolyVertex& vertex)
{
    std::array<KEPPolyDart*, 2> found{};
    std::size_t count = 0;
    for (KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(vertex))) {
        if (dart->GetFace())
            continue;
        if (count == found.size())
            return {};
        found[count++] = dart;
    }
    return count == found.size() ? found : std::array<KEPPolyDart*, 2>{};
}

/// A point that a vertex was given more than once, on the one face of its surface: how often it was written, and how
/// many fans of the vertex hold it there.
struct FansOfPoint {
    KEPPolyFace* face;
    int nbWritten;
    int nbMade = 0;
    bool hasSides = false;
    /// The number of the last fan that counted, so that a fan counts once however many of its darts hold the point.
    int lastFan = 0;
};
using FansOfPoints = KEPHashMap<const KEPIPolyPoint*, FansOfPoint>;

/// Counts the fans of the vertex that hold each of the points on its face, and notes whether any of them has sides.
void CountFansMade(const KEPPolyVertex& vertex, FansOfPoints& fansOf)
{
    int fanNumber = 0;
    for (const KEPPolyDart* fan : KEPEach(KEPPolyCellOrbitIterator(vertex))) {
        ++fanNumber;
        for (const KEPPolyDart* dart : KEPEach(KEPPolyOrbit12Iterator(fan))) {
            FansOfPoint* fans = fansOf.Find(dart->GetPoint());
            if (!fans || dart->GetFace() != fans->face)
                continue;
            fans->nbMade += std::exchange(fans->lastFan, fanNumber) != fanNumber ? 1 : 0;
            fans->hasSides = fans->hasSides || dart->GetEdge();
        }
    }
}

} // namespace

KEPPolyFace* KEPPolyCellAssembler::MakeFace(KEPIPolySurface& surface)
{
    KEPPolyFace* face = _body.MakeFace(surface);
    if (std::vector<KEPPolyFace*>& faces = _facesOfSurface[&surface]; face && (_hasLoops || faces.empty()))
        faces.push_back(face);
    return face;
}

KEPStatus KEPPolyCellAssembler::AddPoint(KEPPolyVertex*& vertex, KEPIPolyPoint& point)
{
    const bool isFirst = !vertex;
    if (isFirst && !(vertex = _body.MakeVertex(point)))
        return E_FAIL;
    KEPIPolySurfaceVertex* onSurface = point.CastToSurfaceVertex();
    const std::vector<KEPPolyFace*>* faces = onSurface ? _facesOfSurface.Find(onSurface->GetSurface()) : nullptr;
    if (!faces || faces->empty())
        return isFirst ? S_OK : _body.VertexAddPoint(*vertex, point);

    std::size_t& newest =
        _newestClaim.FindOrInsert({onSurface->GetSurface(), onSurface->GetSurfaceVertexIndex()}, NoClaim).first;
    for (std::size_t claim = newest; claim != NoClaim && _claims[claim].vertex == vertex; claim = _claims[claim].next) {
        if (_claims[claim].point != onSurface)
            continue;
        if (faces->size() == 1)
            ++_nbFansOfPoint.FindOrInsert({vertex, onSurface}, 1).first;
        return S_OK;
    }
    const bool waits = faces->size() > 1 || KEPPolyGetPoint(vertex, faces->front());
    _claims.push_back({vertex, onSurface, waits, newest});
    newest = _claims.size() - 1;
    return waits ? S_OK : _body.FaceAddVertex(*faces->front(), *vertex, *onSurface);
}

KEPPolyFace* KEPPolyCellAssembler::FindFace(const KEPIPolyCurve& curve) const
{
    const KEPIPolySurfaceVertexLine* line = curve.CastToSurfaceVertexLine();
    const std::vector<KEPPolyFace*>* faces = line ? _facesOfSurface.Find(line->GetSurface()) : nullptr;
    return faces && !faces->empty() ? faces->front() : nullptr;
}

KEPPolyVertex* KEPPolyCellAssembler::TakeVertex(KEPPolyFace& face, int surfaceVertex, const KEPPolyVertex* expected)
{
    return KEPPolyTakeClaimedVertex(
        _claims, _newestClaim.GetOr({&face.GetSurface(), surfaceVertex}, NoClaim), expected,
        [&](const KEPPolyVertex* vertex) { return KEPPolyGetPoint(vertex, &face) != nullptr; },
        [&](Claim& claim) {
            claim.isWaiting = false;
            return KEPSucceeded(_body.FaceAddVertex(face, *claim.vertex, *claim.point));
        });
}

KEPStatus KEPPolyCellAssembler::PlaceWaitingPoints()
{
    for (const Claim& claim : _claims) {
        if (!claim.isWaiting)
            continue;
        const std::vector<KEPPolyFace*>& faces = _facesOfSurface[claim.point->GetSurface()];
        const auto face = std::ranges::find_if(
            faces, [&](const KEPPolyFace* candidate) { return !KEPPolyGetPoint(claim.vertex, candidate); });
        KEP_TRY(face != faces.end() ? _body.FaceAddVertex(**face, *claim.vertex, *claim.point)
                                    : _body.VertexAddPoint(*claim.vertex, *claim.point));
    }
    return S_OK;
}

KEPStatus KEPPolyCellAssembler::AddLoneFans()
{
    // The points of a vertex are read one after the other, so the repeats of each vertex come together, and each
    // vertex is walked once.
    std::vector<std::pair<KEPIPolySurfaceVertex*, int>> repeats;
    KEPPolyVertex* vertex = nullptr;
    for (const auto& [place, nbFans] : _nbFansOfPoint) {
        if (place.first != vertex)
            KEP_TRY(AddLoneFans(vertex, repeats));
        vertex = place.first;
        repeats.emplace_back(place.second, nbFans);
    }
    return AddLoneFans(vertex, repeats);
}

KEPStatus KEPPolyCellAssembler::AddLoneFans(KEPPolyVertex* vertex,
                                            std::vector<std::pair<KEPIPolySurfaceVertex*, int>>& repeats)
{
    if (!vertex)
        return S_OK;
    FansOfPoints fansOf;
    for (const auto& [point, nbWritten] : repeats)
        fansOf.Insert(point, {_facesOfSurface[point->GetSurface()].front(), nbWritten});
    CountFansMade(*vertex, fansOf);
    for (const auto& [point, nbWritten] : repeats) {
        FansOfPoint& fans = fansOf[point];
        // Without loops the sides are joined as the reader guesses, so their fans cannot be counted on.
        if (!_hasLoops && fans.hasSides)
            continue;
        for (; fans.nbMade < fans.nbWritten; ++fans.nbMade)
            KEP_TRY(KEPPolyBodyTags::AddLoneFan(_body, *fans.face, *vertex, *point));
    }
    repeats.clear();
    return S_OK;
}

void KEPPolyCellAssembler::JoinWires()
{
    // Building joins a new end of a wire to the vertex's only other dart off its faces when that ends a wire too, and
    // a third dart parts them again.
    // Each vertex is walked once, however many wires it has.
    KEPHashSet<const KEPPolyVertex*> walked;
    for (int position = _nbFormerEdges + 1; position <= _body.GetNbEdges(); ++position) {
        const KEPPolyEdge& edge = *_body.GetEdge(position);
        if (edge.HasIncidentFaces())
            continue;
        for (KEPPolyVertex* vertex : {edge.GetStartVertex(), edge.GetEndVertex()}) {
            if (walked.Insert(vertex) != S_OK)
                continue;
            const auto [newer, older] = FindOnlyTwoDartsOffFaces(*vertex);
            if (!newer || !IsLoneWireEnd(*newer) || !IsLoneWireEnd(*older))
                continue;
            // The walk meets the newest fan first. The joined fan walks from the end that was read first, as the
            // written one did.
            vertex->RemovePseudoManifoldVertex(*older);
            KEPPolyFans::Extend(*newer, *older);
        }
    }
}
