#pragma once

#include "gorvik/platform/base/KEPCompareElements.h"
#include "gorvik/platform/interfaces/KEPIPolyCurve.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/interfaces/KEPIPolyPoint.h"
#include "gorvik/stream/binary/records/KEPPolyStreamNumbering.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

/// What the streams of one exchange have written so far, each object under a tag by which later records refer to it.
/// It holds no reference: the objects must stay alive, and keep their ids, for as long as it is in use.
class KEP_EXPORT KEPPolyStreamRecord {
public:
    /// The first tag is 1.
    unsigned int GenerateTag() { return ++_currentTag; }
    unsigned int GetCurrentTag() const { return _currentTag; }

    /// An object that is already there keeps its first tag, and gives S_FALSE. The current tag does not change.
    KEPStatus Record(const KEPPolyCell* cell, unsigned int tag) { return RecordAddress(cell, tag); }
    KEPStatus Record(const KEPIPolyCurve* curve, unsigned int tag) { return RecordAddress(curve, tag); }
    KEPStatus Record(const KEPIPolyPoint* point, unsigned int tag) { return RecordAddress(point, tag); }
    KEPStatus Record(const KEPIPolySurface* surface, unsigned int tag) { return RecordAddress(surface, tag); }

    /// False, with tag 0, for an object that is not recorded.
    bool Find(const KEPPolyCell* cell, unsigned int& tag) const { return FindAddress(cell, tag); }
    bool Find(const KEPIPolyCurve* curve, unsigned int& tag) const { return FindAddress(curve, tag); }
    bool Find(const KEPIPolyPoint* point, unsigned int& tag) const { return FindAddress(point, tag); }
    bool Find(const KEPIPolySurface* surface, unsigned int& tag) const { return FindAddress(surface, tag); }

    /// How far the record has come, so that a write that is refused can be taken back.
    struct Mark {
        int nbTags = 0;
        int nbNumberings = 0;
        unsigned int currentTag = 0;
    };
    Mark GetMark() const { return {static_cast<int>(_tagged.size()), static_cast<int>(_numbered.size()), _currentTag}; }
    /// Forgets what was recorded after the mark, and the tags generated since, so that the objects of a write that was
    /// taken back are written in full by the next one.
    void ForgetSince(const Mark& mark);

    /// Tags the geometry of a body without writing it: the surfaces of the faces, then the curves of each face's
    /// edges, then the curves that lie on no surface. Faces and edges go by the tags that they have in this record.
    KEPStatus RecordAllEntities(const KEPPolyBody& body);

    /// How a surface or a curve was numbered when it was first written; null when it was not written.
    using Numbering = std::shared_ptr<const KEPPolyStreamNumbering>;
    Numbering FindNumbering(const KEPIPolyObject& object) const
    {
        const Numbering* numbering = NumberingOf(&object);
        return numbering ? *numbering : nullptr;
    }
    /// An object that has a numbering already keeps it.
    void RecordNumbering(const KEPIPolyObject& object, Numbering numbering);
    /// Lends the mapper of a surface that was written; null for any other, and when its vertices keep their ids.
    const KEPPolySurfaceCompactVertexIndexMapper* GetVertexMapper(const KEPIPolySurface& surface) const;

private:
    friend class KEPPolyStreamTagCompare;
    friend class KEPPolyBodyDefaultStreamer;
    friend class KEPPolyRecordWriter;

    /// What the record holds of one address.
    struct Held {
        unsigned int tag = 0;
        /// Bit 0 says whether the address has a tag; the others are one more than the place of its numbering in
        /// `_numbered`, or 0 when it has none. An address that holds neither has no entry.
        std::uint32_t holds = 0;

        bool HasTag() const { return (holds & HasTagBit) != 0; }
        bool HasNumbering() const { return holds > HasTagBit; }
    };
    static constexpr std::uint32_t HasTagBit = 1;

    /// An address and its numbering, in the order in which they were recorded.
    struct Numbered {
        const void* address = nullptr;
        Numbering numbering;
    };

    /// Room for that many more tags and numberings, which the writer of a body knows before it writes.
    void Reserve(int nbTags, int nbNumberings);

    bool FindAddress(const void* address, unsigned int& tag) const
    {
        const Held* held = _held.Find(address);
        const bool isTagged = held && held->HasTag();
        tag = isTagged ? held->tag : 0;
        return isTagged;
    }
    /// Null when the address has no numbering.
    const Numbering* NumberingOf(const void* address) const
    {
        const Held* held = _held.Find(address);
        return held && held->HasNumbering() ? &_numbered[(held->holds >> 1) - 1].numbering : nullptr;
    }
    KEPStatus RecordAddress(const void* address, unsigned int tag) { return Tag(address, tag) ? S_OK : S_FALSE; }
    /// The entry of an address that it tags, null when it had a tag already.
    Held* Tag(const void* address, unsigned int tag);
    /// Tags an object that was written, and gives it its numbering in the same probe when the tag is new and the
    /// numbering is not null.
    template <class Object>
    void RecordWritten(const Object& object, unsigned int tag, Numbering&& numbering)
    {
        // The numbering goes by the address of the object's base, which is the object's own as long as no other base
        // comes before it.
        const KEPIPolyObject& numbered = object;
        if (!numbering || static_cast<const void*>(&object) != &numbered) {
            if (Tag(&object, tag) && numbering)
                RecordNumbering(numbered, std::move(numbering));
            return;
        }
        ReserveNumbering();
        if (Held* held = Tag(&object, tag); held && !held->HasNumbering())
            AddNumbering(*held, &object, std::move(numbering));
    }

    /// Room for one more element, made before anything changes, so that the change that follows cannot fail half way.
    /// The room doubles as it runs out, from a few elements.
    template <class Element>
    static void ReserveOneMore(std::vector<Element>& elements)
    {
        constexpr std::size_t FirstRoom = 16;
        if (elements.size() == elements.capacity())
            elements.reserve(std::max(FirstRoom, 2 * elements.size()));
    }
    void ReserveNumbering()
    {
        if (_numbered.size() >= std::numeric_limits<std::uint32_t>::max() / 2)
            throw std::bad_alloc();
        ReserveOneMore(_numbered);
    }
    /// Gives the entry a numbering; it cannot fail once the room is made.
    void AddNumbering(Held& held, const void* address, Numbering&& numbering);

    /// The numbering of vertices 1 to n, which most curves have, made when first asked for and shared by all; null
    /// for an n of a size that is not kept.
    Numbering SequentialNumbering(int nbVertices)
    {
        const bool isMade =
            nbVertices >= 0 && nbVertices < std::ssize(_sequentialNumberings) && _sequentialNumberings[nbVertices];
        return isMade ? _sequentialNumberings[nbVertices] : MakeSequentialNumbering(nbVertices);
    }
    Numbering MakeSequentialNumbering(int nbVertices);

    /// One entry for each address, so that its tag and its numbering come in one probe.
    KEPHashMap<const void*, Held> _held;
    /// The tagged addresses in the order in which they were recorded, and the numbered ones, for `ForgetSince`.
    std::vector<const void*> _tagged;
    std::vector<Numbered> _numbered;
    std::vector<Numbering> _sequentialNumberings;
    unsigned int _currentTag = 0;
};

using KEPMapOfIDToPolyCurve = KEPHashMap<int, KEPRef<KEPIPolyCurve>>;
using KEPMapOfIDToPolyPoint = KEPHashMap<int, KEPRef<KEPIPolyPoint>>;
using KEPMapOfIDToPolySurface = KEPHashMap<int, KEPRef<KEPIPolySurface>>;

/// What the streams of one exchange have made so far, by tag. It holds a reference on each surface, curve and point,
/// and none on cells.
class KEP_EXPORT KEPPolyUnstreamRecord {
public:
    /// One more than the highest tag so far.
    unsigned int GenerateTag() { return ++_highestTag; }

    /// E_FAIL for null, and for a tag that another object of the same kind has.
    KEPStatus Record(unsigned int tag, KEPIPolyCurve* curve);
    KEPStatus Record(unsigned int tag, KEPIPolyPoint* point);
    KEPStatus Record(unsigned int tag, KEPIPolySurface* surface);
    /// S_FALSE for null, and for a tag that another cell has.
    KEPStatus Record(unsigned int tag, KEPPolyCell* cell);

    /// They lend the object; false, with null, when the tag names none of that kind.
    bool Find(int tag, KEPIPolyCurve*& curve) const;
    bool Find(int tag, KEPIPolyPoint*& point) const;
    bool Find(int tag, KEPIPolySurface*& surface) const;
    bool Find(int tag, KEPPolyCell*& cell) const;

    /// Gives the geometry of a body the tags that the stream record gave it, the first of which was the start tag.
    KEPStatus RecordAllEntities(unsigned int startTag, const KEPPolyBody& body);

    /// The ids by rank, as the object's iterator gave them when they were first asked for.
    const std::vector<int>& GetTrianglesByRank(const KEPIPolyMesh& mesh);
    const std::vector<int>& GetVerticesByRank(const KEPIPolyCurve& curve);

protected:
    KEPMapOfIDToPolyCurve* GetMapOfTagsToCurves() { return &_curves; }
    KEPMapOfIDToPolyPoint* GetMapOfTagsToPoints() { return &_points; }
    KEPMapOfIDToPolySurface* GetMapOfTagsToSurfaces() { return &_surfaces; }

private:
    struct IdsByRank {
        KEPRef<const KEPIPolyObject> owner; ///< So that no other object takes its address.
        std::vector<int> ids;
    };

    template <class Object>
    KEPStatus RecordIn(KEPHashMap<int, KEPRef<Object>>& map, unsigned int tag, Object* object);

    KEPHashMap<int, KEPPolyCell*> _cells;
    KEPMapOfIDToPolySurface _surfaces;
    KEPMapOfIDToPolyCurve _curves;
    KEPMapOfIDToPolyPoint _points;
    KEPHashMap<const void*, IdsByRank> _idsByRank;
    unsigned int _highestTag = 0;
};

/// Orders objects by their tags in a stream record, which must outlive it. An object that has none counts as tag 0.
class KEP_EXPORT KEPPolyStreamTagCompare final : public KEPCompareElements {
public:
    explicit KEPPolyStreamTagCompare(const KEPPolyStreamRecord& record) : _record(record) {}

    int Compare(const void* left, const void* right) const override
    {
        return KEPCompareValues(TagOf(left), TagOf(right));
    }
    unsigned int Hash(const void* element) const override { return TagOf(element); }

private:
    unsigned int TagOf(const void* element) const
    {
        unsigned int tag = 0;
        _record.FindAddress(element, tag);
        return tag;
    }

    const KEPPolyStreamRecord& _record;
};

class KEP_EXPORT KEPPolyStreamRecordTags {
public:
    /// The tag that follows this one.
    static int GenerateTag(int tag) { return static_cast<int>(static_cast<unsigned int>(tag) + 1); }
};
