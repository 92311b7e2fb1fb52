#pragma once

#include "gorvik/geometry/tools/KEPPolyNativeKinds.h"
#include "gorvik/platform/interfaces/KEPIPolyStreamers.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/KEPPolyStreamVersion.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordFormat.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

/// Writes the record of one object, with those of the objects that it rests on. Surfaces need a stream record.
class KEPPolyRecordWriter {
public:
    KEPPolyRecordWriter(KEPMathStream& stream, KEPPolyStreamRecord* record, unsigned int filter)
        : _stream(stream), _record(record), _filter(filter)
    {}

    KEPStatus Write(const KEPIPolySurface& surface);
    KEPStatus Write(const KEPIPolyCurve& curve);
    KEPStatus Write(const KEPIPolyPoint& point);

private:
    using Word = KEPPolyRecordFormat::Word;
    using Numbering = KEPPolyStreamRecord::Numbering;

    /// The start of a record, settled before anything of it is written.
    struct Header {
        Word word = 0;
        unsigned int id = 0;
        unsigned int tag = 0;
    };

    bool Supports(Poly::StreamLevel level) const { return Poly::IsVersionSupported(_stream, level); }
    bool Wants(KEPPolyStreamOptions::LayerFilter content) const { return (_filter & content) != 0; }

    /// S_FALSE when the object is one of the record's and its back-reference was written; S_OK when it is still due.
    template <class Object>
    KEPStatus WriteBackReference(const Object& object, Word kind)
    {
        unsigned int tag = 0;
        if (!_record || !Supports(Poly::eReferenceLevel) || !_record->Find(&object, tag))
            return S_OK;
        _stream.WriteULong(tag);
        _stream.WriteULong(kind);
        return KEPCombine(S_FALSE, _stream.GetStatus());
    }

    template <class Object>
    KEPStatus AddID(const Object& object, Header& header) const
    {
        const KEPStatus status = Wants(KEPPolyStreamOptions::eIDs) ? KEPPolyGetID(object, header.id) : S_FALSE;
        if (status == S_OK)
            header.word |= KEPPolyRecordFormat::HasID;
        return status;
    }

    /// Writes the header and the id of an object that rests on nothing.
    void Begin(Header& header);

    /// Writes the header, the base's record unless it was written before, the base's tag and the id.
    template <class Base>
    KEPStatus BeginOn(const Base* base, Header& header, unsigned int addedFilter = 0)
    {
        unsigned int baseTag = 0;
        const bool isDue = !_record->Find(base, baseTag);
        if (isDue && (!base || !Supports(Poly::eReferenceLevel) || !Poly::IsNative(*base)))
            return E_FAIL;
        header.word |= isDue ? KEPPolyRecordFormat::HasDependency : 0;
        WriteHeader(header);
        if (isDue) {
            KEP_TRY(KEPPolyRecordWriter(_stream, _record, _filter | addedFilter).Write(*base));
            _record->Find(base, baseTag);
        }
        _stream.WriteULong(baseTag);
        WriteID(header);
        return S_OK;
    }

    /// Records the object, with its numbering when it is newly tagged, unless the stream has failed.
    template <class Object>
    KEPStatus Finish(const Object& object, const Header& header, Numbering numbering = nullptr)
    {
        KEP_TRY(_stream.GetStatus());
        if (_record)
            _record->RecordWritten(object, header.tag, std::move(numbering));
        return S_OK;
    }

    void WriteHeader(Header& header);
    void WriteID(const Header& header);

    /// What was recorded without being written is taken to have the same ids on the reader's side.
    /// The numbering that the record holds, which lasts until the record takes another.
    const Numbering& NumberingOf(const KEPIPolySurface& surface);
    const Numbering& NumberingOf(const KEPIPolyCurve& curve);
    static Numbering NumberAsItIs(const KEPIPolyCurve& curve);
    static Numbering NumberAsItIs(const KEPIPolySurface& surface);
    /// The numbering of an object whose vertices were written in this order, null without a record. Those of vertices
    /// 1 to n share one, so that writing a curve allocates none.
    Numbering NumberingOfWritten(std::span<const int> vertices) const;

    KEPStatus WriteSurfaceVertex(const KEPPolyStreamNumbering& numbering, int vertex);
    KEPStatus WriteMeshPointDef(const KEPPolyStreamNumbering& numbering, KEPPolyMeshPointDef definition);

    Word MeshCodeOf(KEPPolyMeshTypeVisitor::MeshType type) const;
    KEPStatus WriteMesh(const KEPIPolyMesh& mesh, Header& header);
    KEPStatus WriteSubMesh(const KEPPolySubMesh& subMesh, Header& header);
    KEPStatus WriteProxy(const KEPPolyProxyMesh& proxy, Header& header);
    KEPStatus WriteOverlay(const KEPPolyEditableMesh& overlay, Header& header);

    KEPStatus WriteLineVertices(const KEPIPolySurface& surface, std::span<const int> surfaceVertices);
    KEPStatus WriteMeshCurveVertices(const KEPIPolyMeshCurve& curve, std::span<const int> vertices);

    KEPStatus WritePointRecord(const KEPIPolyPoint& point, Header& header);
    KEPStatus WriteFreePoint(const KEPIPolyPoint& point, Header& header);
    KEPStatus WriteCurvePoint(const KEPIPolyCurvePoint& point, Header& header);
    KEPStatus WriteMeshPoint(const KEPIPolyMeshPoint& point, Header& header);
    /// Whether a vertex of that surface or curve can be written as such; else it is written free. Before
    /// back-references a record can rest only on one that the stream holds already, so a vertex of a surface or a
    /// curve that no cell has, such as the end of a deleted wire, is then written as a free point.
    template <class Base>
    bool RestsOnAWrittenBase(const Base* base) const
    {
        unsigned int tag = 0;
        return !base || Supports(Poly::eReferenceLevel) || _record->Find(base, tag);
    }
    KEPStatus WriteCurveVertex(const KEPIPolyCurveVertex& point, Header& header);

    KEPMathStream& _stream;
    KEPPolyStreamRecord* _record;
    unsigned int _filter;
    /// What `NumberingOf` lends for an object whose numbering a caller recorded as null.
    Numbering _unrecorded;
};

/// Writes, for each vertex, the value that `get(vertex, value)` gives, and stops at its first failure.
template <class Value, class Get>
KEPStatus KEPPolyWritePerVertex(KEPMathStream& stream, std::span<const int> vertices, Get get)
{
    for (const int vertex : vertices) {
        Value value{};
        KEP_TRY(get(vertex, value));
        stream.WriteArray(&value, 1);
    }
    return S_OK;
}

/// The same for a layer whose Get takes the value whole or as x, y and z. A null layer writes nothing.
template <class Value, class Layer>
KEPStatus KEPPolyWriteLayer(KEPMathStream& stream, std::span<const int> vertices, const KEPRef<Layer>& layer)
{
    if (!layer)
        return S_OK;
    return KEPPolyWritePerVertex<Value>(stream, vertices, [&](int vertex, Value& value) {
        if constexpr (requires { layer->Get(vertex, value); })
            return layer->Get(vertex, value);
        else
            return layer->Get(vertex, value.x, value.y, value.z);
    });
}
