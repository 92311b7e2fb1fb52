/*
 * Turns records back into objects, and reads the surfaces that are views of other meshes. The Read
 * overloads share ReadRecord, which resolves a known tag, reads the dependency, has ReadFields
 * build the object and then records it under its tag. A dependency goes through ReadAny on a
 * nested reader, so chains of bases recurse up to a fixed depth. The order matters: a base has to
 * be read before the fields of the object that rests on it.
 */
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordReader.h"

#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/tools/KEPPolyNativeKinds.h"

#include <algorithm>

using namespace KEPPolyRecordFormat;

// A negative count fails the stream and comes back as 0, so callers can use the result as a size
// without a test of their own.
int KEPPolyReadCount(KEPMathStream& stream)
{
    const int count = stream.ReadLong();
    if (count < 0)
        stream.SetFailed();
    return std::max(count, 0);
}

std::vector<KEPMathPoint> KEPPolyReadTriples(KEPMathStream& stream, int count, bool hasFloats, bool hasDoubles)
{
    // Floats win when both flags are set, and with neither flag the count becomes 0 and the result
    // is empty.
    if (!hasFloats)
        return KEPPolyReadValues<KEPMathPoint>(stream, hasDoubles ? count : 0);
    const auto floats = KEPPolyReadValues<KEPMathPointf>(stream, count);
    return {floats.begin(), floats.end()};
}

template <class Object>
KEPStatus KEPPolyRecordReader::ReadRecord(const Header& header, Word kind, KEPRef<Object>& object)
{
    if (_stream.HasFailed() || (header.word & KindMask) != kind)
        return E_FAIL;

    // Tag 0 means that the object is not shared, so it is neither looked up nor recorded.
    const bool isTagged = _record && header.tag != 0;
    if (Object* held = nullptr; isTagged && _record->Find(static_cast<int>(header.tag), held)) {
        // A full record under a tag that is taken belongs to another exchange.
        if (header.word != kind)
            return E_FAIL;
        object = KEPShare(held);
        return S_FALSE;
    }

    if (header.word & HasDependency)
        KEP_TRY(ReadDependency());
    KEP_TRY(ReadFields(header.word, object));
    // S_FALSE also goes with a held object above, so a caller must look at the object to tell the
    // two apart.
    if (!object)
        return header.word & HasDependency ? S_OK : S_FALSE;
    // The object is recorded only after its fields are read, and a stream that ran out on the way
    // drops it.
    if (_stream.HasFailed() || (isTagged && KEPFailed(_record->Record(header.tag, object.Get())))) {
        object.Reset();
        return E_FAIL;
    }
    return S_OK;
}

KEPStatus KEPPolyRecordReader::Read(const Header& header, KEPRef<KEPIPolySurface>& surface)
{
    return ReadRecord(header, SurfaceKind, surface);
}

KEPStatus KEPPolyRecordReader::Read(const Header& header, KEPRef<KEPIPolyCurve>& curve)
{
    return ReadRecord(header, CurveKind, curve);
}

KEPStatus KEPPolyRecordReader::Read(const Header& header, KEPRef<KEPIPolyPoint>& point)
{
    return ReadRecord(header, PointKind, point);
}

template <class Object>
KEPStatus KEPPolyRecordReader::ReadAs(const Header& header, KEPRef<KEPIPolyObject>& object)
{
    // Read is overloaded on the exact reference type, so the object is made in a typed reference
    // and then moved to the general one.
    KEPRef<Object> made;
    const KEPStatus status = Read(header, made);
    object = std::move(made);
    return status;
}

KEPStatus KEPPolyRecordReader::ReadAny(KEPRef<KEPIPolyObject>& object)
{
    const Header header = ReadHeader();
    switch (header.word & KindMask) {
    case PointKind:
        return ReadAs<KEPIPolyPoint>(header, object);
    case CurveKind:
        return ReadAs<KEPIPolyCurve>(header, object);
    case SurfaceKind:
        return ReadAs<KEPIPolySurface>(header, object);
    default:
        // The kind 0x30000000 is none of the three. The object is left as it was, which
        // ReadDependency turns into a failure when it is null.
        return _stream.GetStatus();
    }
}

KEPStatus KEPPolyRecordReader::ReadDependency()
{
    if (!_record || _nesting == MaxNesting)
        return E_FAIL;
    // The copy carries its own depth, so this reader's count is unchanged afterwards. The test
    // above stops the recursion at 130, however deep the stream nests its records.
    KEPPolyRecordReader nested = *this;
    ++nested._nesting;
    KEPRef<KEPIPolyObject> base;
    KEP_TRY(nested.ReadAny(base));
    return base ? S_OK : E_FAIL;
}

void KEPPolyRecordReader::SkipID(Word word)
{
    // The id is dropped, but it must be read for the next field to start at the right place.
    if (word & HasID)
        _stream.ReadULong();
}

KEPStatus KEPPolyRecordReader::ReadSurfaceVertex(const KEPIPolySurface& root, int& vertex)
{
    vertex = KEPPolyIdOfIndex(_stream.ReadLong());
    const KEPIPolyMesh* mesh = root.CastToTriMesh();
    // Id 0 is refused for every surface, but whether the vertex exists can be checked only on a
    // mesh.
    return vertex != 0 && (!mesh || mesh->IsVertexDefined(vertex)) ? _stream.GetStatus() : E_FAIL;
}

KEPStatus KEPPolyRecordReader::ReadMeshPointDef(const KEPIPolyMesh& root, KEPPolyMeshPointDef& definition)
{
    definition.triangle = _stream.ReadLong();
    _stream.ReadArray(definition.vertices, std::size(definition.vertices));
    _stream.ReadArray(definition.weights, std::size(definition.weights));
    // Zero stands for an unused corner, as it does for the triangle below; any other id must exist
    // in the root mesh.
    const auto isUsable = [&](int vertex) { return vertex == 0 || root.IsVertexDefined(vertex); };
    if (definition.triangle != 0 && !root.IsTriangleDefined(definition.triangle))
        return E_FAIL;
    return std::ranges::all_of(definition.vertices, isUsable) ? _stream.GetStatus() : E_FAIL;
}

KEPStatus KEPPolyRecordReader::ReadFields(Word word, KEPRef<KEPIPolySurface>& surface)
{
    const Word code = word & MeshCodeMask;
    if (code != SubMeshCode && code != ProxyMeshCode && code != OverlayCode)
        return ReadMesh(word, surface);

    KEPIPolyMesh* parent = ReadBaseMesh(word);
    // The length is checked before anything is built, because queries on the new mesh would
    // recurse along the whole chain.
    if (!parent || !CanBeParent(*parent))
        return E_FAIL;
    if (code == OverlayCode)
        return ReadOverlay(word, *parent, surface);
    return code == SubMeshCode ? ReadSubMesh(*parent, surface) : ReadProxy(*parent, surface);
}

KEPStatus KEPPolyRecordReader::ReadSubMesh(KEPIPolyMesh& parent, KEPRef<KEPIPolySurface>& surface)
{
    _stream.ReadULong(); // The count of vertices follows from the triangles.
    const auto ranks = KEPPolyReadValues<unsigned int>(_stream, KEPPolyReadCount(_stream));
    // Ranks refer to the triangles of the root mesh, even when the parent is itself a view. With
    // 12 triangles, ranks 0 to 11 are valid.
    const std::vector<int>& triangles = _record->GetTrianglesByRank(*Poly::GetRootSurface(parent).CastToTriMesh());

    const auto subMesh = KEPAdopt(KEPPolySubMesh::New(parent));
    subMesh->ReserveParentTriangles(static_cast<int>(ranks.size()));
    for (const unsigned int rank : ranks) {
        if (rank >= triangles.size())
            return E_FAIL;
        KEP_TRY(subMesh->AddParentTriangle(triangles[rank]));
    }
    surface = subMesh;
    return S_OK;
}

KEPStatus KEPPolyRecordReader::ReadProxy(KEPIPolyMesh& parent, KEPRef<KEPIPolySurface>& surface)
{
    const auto proxy = KEPAdopt(KEPPolyProxyMesh::New(parent));
    // The first flag is read in a statement of its own, since C++ leaves the order in which
    // arguments are evaluated open and the two could be swapped.
    const bool isAsParent = _stream.ReadBoolean();
    proxy->SetOrientation(isAsParent, _stream.ReadBoolean());
    surface = proxy;
    return S_OK;
}
