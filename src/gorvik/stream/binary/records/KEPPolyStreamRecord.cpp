/*
 * Keeps the link between objects and tags on both sides of a stream. The writing side maps
 * addresses to tags and numberings and logs each addition, so that it can go back to an earlier
 * mark; the reading side maps tags to objects. Surfaces and curves of a body need no streamed
 * tags: both sides visit them in the order of their cells' tags and count alike, so the cells must
 * be recorded first.
 */
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

#include "gorvik/body/walks/KEPPolyBodyUtil.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <algorithm>
#include <limits>
#include <new>
#include <numeric>

namespace {

/// Curves longer than that have numberings of their own; their vertices cost more than a numbering does.
constexpr int MaxSharedNumberingSize = 64;

// Stable, so cells that compare equal keep the order they came in.
template <class Cell>
void SortByTag(std::vector<Cell*>& cells, const KEPPolyStreamRecord& cellTags)
{
    const KEPPolyStreamTagCompare order(cellTags);
    std::ranges::stable_sort(cells,
                             [&](const KEPPolyCell* a, const KEPPolyCell* b) { return order.Compare(a, b) < 0; });
}

template <class Cell>
std::vector<Cell*> SortedByTag(const KEPPolyBodyList<Cell>& list, const KEPPolyStreamRecord& cellTags)
{
    std::vector<Cell*> cells;
    for (Cell* cell : list)
        cells.push_back(cell);
    SortByTag(cells, cellTags);
    return cells;
}

/// Visits the surfaces and curves of a body in the one order that both sides of an exchange follow.
template <class Visit>
void VisitEntities(const KEPPolyBody& body, const KEPPolyStreamRecord& cellTags, Visit visit)
{
    const std::vector<KEPPolyFace*> faces = SortedByTag(body.GetFaces(), cellTags);
    for (KEPPolyFace* face : faces)
        visit(&face->GetSurface());

    // Curves that lie on a face come next, face by face, with the edges around each face sorted
    // anew by tag.
    std::vector<KEPPolyEdge*> sides;
    for (const KEPPolyFace* face : faces) {
        sides.clear();
        for (KEPPolyFaceEdgeIterator side(*face); !side.End(); ++side)
            sides.push_back(side.GetEdge());
        SortByTag(sides, cellTags);
        for (const KEPPolyEdge* edge : sides) {
            if (KEPIPolyCurve* curve = KEPPolyBodyUtil::GetCurve(face->GetSurface(), *edge))
                visit(curve);
        }
    }

    // Last come the curves taken from the edges themselves, without those that are lines through
    // surface vertices.
    for (const KEPPolyEdge* edge : SortedByTag(body.GetEdges(), cellTags)) {
        if (KEPIPolyCurve* curve = KEPPolyBodyUtil::GetACurve(*edge); curve && !curve->CastToSurfaceVertexLine())
            visit(curve);
    }
}

// The map keeps its reference and the caller gets a bare pointer, null when the tag is unknown.
template <class Object>
bool Lend(const KEPHashMap<int, KEPRef<Object>>& map, int tag, Object*& object)
{
    const KEPRef<Object>* found = map.Find(tag);
    object = found ? found->Get() : nullptr;
    return object != nullptr;
}

} // namespace

// Null when the address already has a tag, which then stays as it was.
KEPPolyStreamRecord::Held* KEPPolyStreamRecord::Tag(const void* address, unsigned int tag)
{
    // Room in the log is made first, so that the map does not gain an entry that the log then
    // fails to take.
    ReserveOneMore(_tagged);
    Held& held = _held.FindOrInsert(address, Held()).first;
    if (held.HasTag())
        return nullptr;
    _tagged.push_back(address);
    held.tag = tag;
    held.holds |= HasTagBit;
    return &held;
}

// The first numbering recorded for an object stays; a later one is dropped.
void KEPPolyStreamRecord::RecordNumbering(const KEPIPolyObject& object, Numbering numbering)
{
    ReserveNumbering();
    Held& held = _held.FindOrInsert(&object, Held()).first;
    if (!held.HasNumbering())
        AddNumbering(held, &object, std::move(numbering));
}

void KEPPolyStreamRecord::AddNumbering(Held& held, const void* address, Numbering&& numbering)
{
    _numbered.push_back({address, std::move(numbering)});
    // Stores the place in the list, counted from 1 and shifted past the tag's bit: the third
    // numbering gives 3 << 1 = 6. Zero is thus left to mean none.
    held.holds |= static_cast<std::uint32_t>(_numbered.size()) << 1;
}

// Undoes the additions made after the mark and sets the tag counter back, so the forgotten tags
// are given out again. A negative count in the mark acts as 0 and empties that log.
void KEPPolyStreamRecord::ForgetSince(const Mark& mark)
{
    // Each address is logged once for its tag and once for its numbering, so the newest go first.
    const auto forget = [this](const void* address, std::uint32_t kept) {
        Held& held = *_held.Find(address);
        held.holds &= kept;
        if (!held.HasTag())
            held.tag = 0;
        // An address may have been tagged before the mark and numbered after it, or the reverse;
        // its entry goes only when neither is left.
        if (held.holds == 0)
            _held.Remove(address);
    };
    while (std::ssize(_tagged) > std::max(mark.nbTags, 0)) {
        forget(_tagged.back(), ~HasTagBit);
        _tagged.pop_back();
    }
    while (std::ssize(_numbered) > std::max(mark.nbNumberings, 0)) {
        forget(_numbered.back().address, HasTagBit);
        _numbered.pop_back();
    }
    _currentTag = mark.currentTag;
}

void KEPPolyStreamRecord::Reserve(int nbTags, int nbNumberings)
{
    _held.Reserve(_held.Size() + std::max(nbTags, 0));
    _tagged.reserve(_tagged.size() + std::max(nbTags, 0));
    _numbered.reserve(_numbered.size() + std::max(nbNumberings, 0));
}

KEPStatus KEPPolyStreamRecord::RecordAllEntities(const KEPPolyBody& body)
{
    // A tag is generated on each visit, even for an entity met twice, which keeps the count in
    // step with the reader's.
    VisitEntities(body, *this, [&](const auto* entity) { Record(entity, GenerateTag()); });
    return S_OK;
}

// Made on first demand and then shared; null for a negative size or one above the limit. Asking
// for 3 makes slots 0 to 3 but fills only slot 3.
KEPPolyStreamRecord::Numbering KEPPolyStreamRecord::MakeSequentialNumbering(int nbVertices)
{
    if (nbVertices < 0 || nbVertices > MaxSharedNumberingSize)
        return nullptr;
    if (nbVertices >= std::ssize(_sequentialNumberings))
        _sequentialNumberings.resize(nbVertices + 1);
    // Taken after the resize, which may move the slots.
    Numbering& numbering = _sequentialNumberings[nbVertices];
    if (!numbering) {
        std::vector<int> vertices(nbVertices);
        std::iota(vertices.begin(), vertices.end(), 1);
        const auto made = std::make_shared<KEPPolyStreamNumbering>();
        made->vertices = KEPPolySurfaceCompactVertexIndexMapper(vertices);
        numbering = made;
    }
    return numbering;
}

// Null also when the reader keeps the vertex ids, since ranks then do not tell what it reads.
const KEPPolySurfaceCompactVertexIndexMapper* KEPPolyStreamRecord::GetVertexMapper(const KEPIPolySurface& surface) const
{
    const Numbering* numbering = NumberingOf(&surface);
    return numbering && *numbering && !(*numbering)->keepsVertexIds ? &(*numbering)->vertices : nullptr;
}

// The map takes a reference of its own to the object. A null object, or an insertion that does not
// give S_OK, fails and leaves the highest tag alone.
template <class Object>
KEPStatus KEPPolyUnstreamRecord::RecordIn(KEPHashMap<int, KEPRef<Object>>& map, unsigned int tag, Object* object)
{
    if (!object || map.Insert(static_cast<int>(tag), KEPShare(object)) != S_OK)
        return E_FAIL;
    _highestTag = std::max(_highestTag, tag);
    return S_OK;
}

KEPStatus KEPPolyUnstreamRecord::Record(unsigned int tag, KEPIPolyCurve* curve)
{
    return RecordIn(_curves, tag, curve);
}

KEPStatus KEPPolyUnstreamRecord::Record(unsigned int tag, KEPIPolyPoint* point)
{
    return RecordIn(_points, tag, point);
}

KEPStatus KEPPolyUnstreamRecord::Record(unsigned int tag, KEPIPolySurface* surface)
{
    return RecordIn(_surfaces, tag, surface);
}

// Unlike the other kinds, a cell is held by bare pointer, and a null one gives S_FALSE rather than
// a failure.
KEPStatus KEPPolyUnstreamRecord::Record(unsigned int tag, KEPPolyCell* cell)
{
    const KEPStatus status = cell ? _cells.Insert(static_cast<int>(tag), cell) : S_FALSE;
    if (status == S_OK)
        _highestTag = std::max(_highestTag, tag);
    return status;
}

bool KEPPolyUnstreamRecord::Find(int tag, KEPIPolyCurve*& curve) const
{
    return Lend(_curves, tag, curve);
}

bool KEPPolyUnstreamRecord::Find(int tag, KEPIPolyPoint*& point) const
{
    return Lend(_points, tag, point);
}

bool KEPPolyUnstreamRecord::Find(int tag, KEPIPolySurface*& surface) const
{
    return Lend(_surfaces, tag, surface);
}

bool KEPPolyUnstreamRecord::Find(int tag, KEPPolyCell*& cell) const
{
    cell = _cells.GetOr(tag);
    return cell != nullptr;
}

KEPStatus KEPPolyUnstreamRecord::RecordAllEntities(unsigned int startTag, const KEPPolyBody& body)
{
    // The order is asked by cell, but this side maps tags to cells, so the map is turned round
    // first.
    KEPPolyStreamRecord cellTags;
    for (const auto& [tag, cell] : _cells)
        cellTags.Record(cell, static_cast<unsigned int>(tag));

    unsigned int nextTag = startTag;
    // The tag moves on whether or not the entity could be recorded; otherwise all later ones would
    // be off by one.
    VisitEntities(body, cellTags, [&](auto* entity) { Record(nextTag++, entity); });
    return S_OK;
}

// Collected once and then kept, so later changes to the mesh's triangles do not show here.
const std::vector<int>& KEPPolyUnstreamRecord::GetTrianglesByRank(const KEPIPolyMesh& mesh)
{
    IdsByRank& entry = _idsByRank[&mesh];
    // Holding the mesh keeps its address from being reused by another object, which would then be
    // given these ids.
    if (!entry.owner)
        entry = {KEPShare(&mesh), KEPPolyCollectIds(KEPPolyTrianglesOf(mesh), mesh.GetNbTriangles())};
    return entry.ids;
}

// Shares the cache of the meshes, keyed by address, and gives back the id that a streamed rank
// stands for: with vertices 4, 7, 9, rank 1 is 7.
const std::vector<int>& KEPPolyUnstreamRecord::GetVerticesByRank(const KEPIPolyCurve& curve)
{
    IdsByRank& entry = _idsByRank[&curve];
    if (!entry.owner)
        entry = {KEPShare(&curve), KEPPolyCollectIds(KEPPolyVerticesOf(curve), curve.GetNbVertices())};
    return entry.ids;
}
