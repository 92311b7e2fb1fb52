#pragma once

#include "gorvik/platform/interfaces/KEPIPolyStreamers.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordFormat.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

/// Reads the record of one object, with those of the objects that it rests on. Nothing in the stream is trusted.
class KEPPolyRecordReader {
public:
    using Word = KEPPolyRecordFormat::Word;

    struct Header {
        unsigned int tag = 0;
        Word word = 0;
    };

    KEPPolyRecordReader(KEPMathStream& stream, KEPPolyUnstreamRecord* record, unsigned int filter)
        : _stream(stream), _record(record), _filter(filter)
    {}

    Header ReadHeader() { return {_stream.ReadULong(), _stream.ReadULong()}; }

    /// The rest of a record; E_FAIL when the header is of another kind.
    KEPStatus Read(const Header& header, KEPRef<KEPIPolySurface>& surface);
    KEPStatus Read(const Header& header, KEPRef<KEPIPolyCurve>& curve);
    KEPStatus Read(const Header& header, KEPRef<KEPIPolyPoint>& point);
    /// A whole record of any kind.
    KEPStatus ReadAny(KEPRef<KEPIPolyObject>& object);

private:
    bool Wants(KEPPolyStreamOptions::LayerFilter content) const { return (_filter & content) != 0; }

    template <class Object>
    KEPStatus ReadRecord(const Header& header, Word kind, KEPRef<Object>& object);
    template <class Object>
    KEPStatus ReadAs(const Header& header, KEPRef<KEPIPolyObject>& object);
    KEPStatus ReadDependency();

    /// Reads the tag of what the object rests on, then the id. Null when the tag names nothing of that kind.
    template <class Base>
    Base* ReadBase(Word word)
    {
        const int tag = _stream.ReadLong();
        SkipID(word);
        Base* base = nullptr;
        return _record && tag != 0 && _record->Find(tag, base) ? base : nullptr;
    }
    KEPIPolyMesh* ReadBaseMesh(Word word) { return KEPIPolyMesh::Cast(ReadBase<KEPIPolySurface>(word)); }
    void SkipID(Word word);

    /// The views share the ids of their root, by which these two check what they read.
    KEPStatus ReadSurfaceVertex(const KEPIPolySurface& root, int& vertex);
    KEPStatus ReadMeshPointDef(const KEPIPolyMesh& root, KEPPolyMeshPointDef& definition);

    KEPStatus ReadFields(Word word, KEPRef<KEPIPolySurface>& surface);
    KEPStatus ReadMesh(Word word, KEPRef<KEPIPolySurface>& surface);
    KEPStatus ReadSubMesh(KEPIPolyMesh& parent, KEPRef<KEPIPolySurface>& surface);
    KEPStatus ReadProxy(KEPIPolyMesh& parent, KEPRef<KEPIPolySurface>& surface);
    KEPStatus ReadOverlay(Word word, const KEPIPolyMesh& parent, KEPRef<KEPIPolySurface>& surface);

    KEPStatus ReadFields(Word word, KEPRef<KEPIPolyCurve>& curve);
    KEPStatus ReadPolyline(Word word, KEPRef<KEPIPolyCurve>& curve);
    KEPStatus ReadSurfaceLine(Word word, KEPRef<KEPIPolyCurve>& curve);
    KEPStatus ReadMeshCurve(Word word, KEPRef<KEPIPolyCurve>& curve);

    KEPStatus ReadFields(Word word, KEPRef<KEPIPolyPoint>& point);
    KEPStatus ReadCurvePoint(Word word, KEPRef<KEPIPolyPoint>& point);
    KEPStatus ReadMeshPoint(Word word, KEPRef<KEPIPolyPoint>& point);
    KEPStatus ReadCurveVertex(Word word, KEPRef<KEPIPolyPoint>& point);
    KEPStatus ReadVertexOfSurface(Word word, KEPRef<KEPIPolyPoint>& point);

    KEPMathStream& _stream;
    KEPPolyUnstreamRecord* _record;
    unsigned int _filter;
    int _nesting = 0;
};

/// A count, or 0 with the stream failed for one that cannot be.
int KEPPolyReadCount(KEPMathStream& stream);

/// That many values, or none with the stream failed when they are not all there.
template <class Value>
std::vector<Value> KEPPolyReadValues(KEPMathStream& stream, std::int64_t count)
{
    std::vector<Value> values(stream.Expect(count, sizeof(Value)) ? count : 0);
    stream.ReadArray(values.data(), values.size());
    return values;
}

/// That many triples of floats, or else of doubles; none when the record has neither.
std::vector<KEPMathPoint> KEPPolyReadTriples(KEPMathStream& stream, int count, bool hasFloats, bool hasDoubles);

/// The id for a streamed index, which counts from 0. Wrapping round gives an id that no mesh has.
constexpr int KEPPolyIdOfIndex(int index)
{
    return static_cast<int>(static_cast<unsigned int>(index) + 1);
}
