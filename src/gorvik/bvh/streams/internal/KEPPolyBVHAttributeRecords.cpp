/*
 * Writes and reads the attributes of tree nodes so that geometry is stored once, with its body,
 * and referred to afterwards. Faces, edges and sub-meshes name their surface or curve by its tag
 * in the record of the latest body, and most kinds also name the body attribute they belong to by
 * an index. Each new body replaces the record and the lookups derived from it, while the indices
 * stay valid for the whole tree. The reader uses these lookups to turn surfaces and curves back
 * into numbered faces and edges, and marks the stream as failed on an index or rank it does not
 * know.
 */
#include "gorvik/bvh/streams/internal/KEPPolyBVHAttributeRecords.h"

#include "gorvik/bvh/internal/KEPPolyBVHGeometry.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyAnyStreamers.h"

namespace {

using Kind = KEPBVHAttributeKind;

// Body indices start at 1, which leaves 0 free to mean no parent.
constexpr int NoParent = 0;

// The first match wins, so the order matters: a body comes before a surface, a surface before a
// curve, and vertices last.
Kind KindOf(const KEPPolyBVHAttribute& attribute, bool isPieceOfFace)
{
    if (attribute.HasPolyBody() && attribute.GetPolyBody())
        return Kind::eBody;
    if (attribute.HasPolySurface() && attribute.GetPolySurface())
        return isPieceOfFace ? Kind::eSubMesh : Kind::eFace;
    if (attribute.HasPolyCurve() && attribute.GetPolyCurve())
        return Kind::eEdge;
    return attribute.GetNbVertices() > 0 ? Kind::eVertices : Kind::eNone;
}

} // namespace

Kind KEPPolyBVHAttributeWriter::WriteKind(const KEPPolyBVHAttribute* attribute, bool isPieceOfFace)
{
    const Kind kind = attribute ? KindOf(*attribute, isPieceOfFace) : Kind::eNone;
    _stream.WriteLong(static_cast<int>(kind));
    return kind;
}

KEPStatus KEPPolyBVHAttributeWriter::WriteBody(const KEPPolyBVHAttribute& attribute)
{
    const KEPPolyBody* body = attribute.GetPolyBody();
    if (!body)
        return E_FAIL;
    KEPIPolyBodyAnyStreamer* created = nullptr;
    KEP_TRY(KEPCreatePolyBodyAnyStreamer(&created));
    const std::unique_ptr<KEPIPolyBodyAnyStreamer> streamer(created);
    if (!body->GetAttributes())
        streamer->SetMode(KEPIPolyBodyAnyStreamer::eDefaultWriter);

    // The ranks are keyed by the meshes of the previous body, whose tags are about to become
    // invalid too.
    _ranks.RemoveAll();
    // The new record replaces the old one before the body is written, so tags written later refer
    // to this body.
    const KEPStatus status = streamer->Stream(_stream, *body, &_record.emplace());
    KEP_TRY(status);
    // S_FALSE is a success code: the body is noted as refused, yet it still gets an index that the
    // reader will find.
    _hasRefusedABody |= status == S_FALSE;
    _indices[&attribute] = ++_lastIndex;
    _stream.WriteLong(_lastIndex);
    return status;
}

void KEPPolyBVHAttributeWriter::WritePosition(const KEPMathTransformation* position)
{
    _stream.WriteBoolean(position != nullptr);
    if (position)
        _stream.WriteTransformation(*position);
}

KEPStatus KEPPolyBVHAttributeWriter::WriteSubMesh(const KEPPolySubMesh& subMesh)
{
    const KEPIPolyMesh& parent = subMesh.GetParentMesh();
    unsigned int tag = 0;
    // The parent mesh must belong to the body written last, or there is no tag to name it by.
    if (!_record || !_record->Find(&parent, tag))
        return E_FAIL;

    // Triangles are written by their rank in the parent mesh, not by their number. If the parent
    // lists triangles 4, 9 and 12, a sub-mesh of 9 and 12 is written as its tag, the count 2, and
    // the ranks 1 and 2.
    const KEPHashMap<int, int>& ranks = RanksOf(parent);
    _stream.WriteULong(tag);
    _stream.WriteULong(subMesh.GetNbTriangles());
    for (const int triangle : KEPEach(KEPPolyTrianglesOf(subMesh))) {
        const int* rank = ranks.Find(triangle);
        if (!rank)
            return E_FAIL;
        _stream.WriteLong(*rank);
    }
    return S_OK;
}

void KEPPolyBVHAttributeWriter::WriteReferences(Kind kind, const KEPPolyBVHAttribute& attribute)
{
    if (kind == Kind::eFace)
        WriteTag(attribute.GetPolySurface());
    if (kind == Kind::eEdge)
        WriteTag(attribute.GetPolyCurve());
    // A parent that was not written, or none, becomes NoParent. An edge is written without a
    // parent, so ReadEdge does not read one.
    if (kind == Kind::eFace || kind == Kind::eSubMesh || kind == Kind::eVertices)
        _stream.WriteLong(_indices.GetOr(attribute.GetParentPolyBodyAttribute(), NoParent));
}

template <class Object>
void KEPPolyBVHAttributeWriter::WriteTag(const Object* object)
{
    // With no body written yet, the tag given to the constructor goes out instead: 0 in the newer
    // form and -1 in the older one.
    unsigned int tag = 0;
    if (_record)
        _record->Find(object, tag);
    _stream.WriteLong(_record ? static_cast<int>(tag) : _tagWithoutRecord);
}

const KEPHashMap<int, int>& KEPPolyBVHAttributeWriter::RanksOf(const KEPIPolyMesh& mesh)
{
    KEPHashMap<int, int>& ranks = _ranks[&mesh];
    // The ranks are built on first use and kept for other sub-meshes of the same parent, until
    // WriteBody clears them.
    if (ranks.IsEmpty()) {
        ranks.Reserve(mesh.GetNbTriangles());
        // The size is taken before the insertion, so the first triangle gets rank 0.
        for (const int triangle : KEPEach(KEPPolyTrianglesOf(mesh)))
            ranks.Insert(triangle, ranks.Size());
    }
    return ranks;
}

std::unique_ptr<KEPPolyBVHBodyAttribute> KEPPolyBVHAttributeReader::ReadBody()
{
    KEPIPolyBodyAnyUnstreamer* created = nullptr;
    const KEPStatus status = KEPCreatePolyBodyAnyUnstreamer(&created);
    const std::unique_ptr<KEPIPolyBodyAnyUnstreamer> unstreamer(created);
    auto record = std::make_unique<KEPPolyUnstreamRecord>();
    KEPRef<KEPPolyBody> body;
    if (KEPFailed(status) || KEPFailed(unstreamer->Unstream(_stream, body.Out(), record.get()))) {
        _stream.SetFailed();
        return nullptr;
    }

    // The attribute is made first because the next line moves the body away.
    auto attribute = body ? std::make_unique<KEPPolyBVHBodyAttribute>(*body, nullptr) : nullptr;
    RegisterBody(std::move(record), std::move(body));
    // The index is read even without a body, to stay in step. It is then registered with a null
    // attribute, so later references to it are accepted but find no parent.
    ReadIndexOf(attribute.get());
    return attribute;
}

void KEPPolyBVHAttributeReader::ReadPosition(KEPPolyBVHBodyAttribute* attribute)
{
    if (!_stream.ReadBoolean())
        return;
    // The transformation is read in any case, and is deleted here when there is no attribute to
    // receive it.
    auto position = std::make_unique<KEPMathTransformation>();
    _stream.ReadTransformation(*position);
    if (attribute)
        attribute->SetPosition(position.release(), true);
}

std::unique_ptr<KEPPolyBVHAttribute> KEPPolyBVHAttributeReader::ReadFace()
{
    auto* surface = ReadTag<KEPIPolySurface>();
    // The parent index is read before the early return, so that an unknown tag does not put later
    // reads out of step.
    ReadParentIndex();
    if (!surface)
        return nullptr;
    // A surface that belongs to no face of the current body still gets an attribute, one that
    // covers the surface as a whole.
    if (const int index = NextFaceIndexOf(surface))
        return std::make_unique<KEPPolyBVHFaceAttribute>(_body->GetFace(index), index, _current);
    return std::make_unique<KEPPolyBVHSubMeshAttribute>(surface, _current);
}

std::unique_ptr<KEPPolyBVHAttribute> KEPPolyBVHAttributeReader::ReadSubMesh()
{
    const KEPRef<KEPPolySubMesh> subMesh = ReadTriangles();
    ReadParentIndex();
    if (!subMesh)
        return nullptr;
    KEPRef<KEPCellId> id;
    // With a face index the piece gets a cell id, which ties it to its face; otherwise the id
    // stays null.
    if (const int index = PieceFaceIndexOf(subMesh->GetParentMesh()))
        id = KEPMake<KEPPolyCellId>(*_body->GetFace(index), index);
    return std::make_unique<KEPPolyBVHSubMeshAttribute>(subMesh.Get(), _current, std::move(id));
}

std::unique_ptr<KEPPolyBVHAttribute> KEPPolyBVHAttributeReader::ReadEdge()
{
    auto* curve = ReadTag<KEPIPolyCurve>();
    if (!curve)
        return nullptr;
    // Edge indices start at 1, so 0 means that the curve is not known to the body.
    if (const int index = IsBodyCurrent() ? _edgeIndices.GetOr(curve) : 0)
        return std::make_unique<KEPPolyBVHEdgeAttribute>(_body->GetEdge(index), index);
    return std::make_unique<KEPPolyBVHCurveAttribute>(*curve);
}

std::unique_ptr<KEPPolyBVHAttribute> KEPPolyBVHAttributeReader::ReadVertices()
{
    ReadParentIndex();
    KEPPolyBody* body = _current ? _current->GetPolyBody() : nullptr;
    return body ? std::make_unique<KEPPolyBVHVertexSetAttribute>(body, _current) : nullptr;
}

void KEPPolyBVHAttributeReader::ReadParentIndex()
{
    const int index = _stream.ReadLong();
    // NoParent is valid and leads to a null parent, since ReadIndexOf refuses to register 0. Any
    // other index must have been registered already.
    if (index != NoParent && !_bodyAttributes.Contains(index))
        _stream.SetFailed();
    _current = _bodyAttributes.GetOr(index);
}

void KEPPolyBVHAttributeReader::RegisterBody(std::unique_ptr<KEPPolyUnstreamRecord> record, KEPRef<KEPPolyBody> body)
{
    _record = std::move(record);
    _body = std::move(body);
    // The lookups are cleared before the test for a missing body, so nothing from the previous one
    // can still be matched.
    _faceIndices.RemoveAll();
    _faceOfPieces.RemoveAll();
    _edgeIndices.RemoveAll();
    if (!_body)
        return;

    for (int index = 1; index <= _body->GetNbFaces(); ++index) {
        KEPIPolySurface& surface = _body->GetFace(index)->GetSurface();
        // Several faces may share a surface, so their indices are gathered in ascending order for
        // NextFaceIndexOf to hand out.
        _faceIndices[&surface].indices.push_back(index);
        _faceOfPieces[KEPPolyBaseMeshOf(&surface)] = index;
    }
    KEPHashMap<const KEPPolyEdge*, int> indexOfEdge(_body->GetNbEdges());
    for (const KEPPolyEdge* edge : _body->GetEdges())
        indexOfEdge.Insert(edge, indexOfEdge.Size() + 1);
    // Curves are held by the darts, so each is mapped to the number of its dart's edge.
    for (const KEPPolyDart* dart : _body->GetDarts()) {
        if (dart->GetCurve())
            _edgeIndices[dart->GetCurve()] = indexOfEdge.GetOr(dart->GetEdge());
    }
}

void KEPPolyBVHAttributeReader::ReadIndexOf(KEPPolyBVHAttribute* attribute)
{
    const int index = _stream.ReadLong();
    // The index must be positive and new. A second body with index 1 marks the stream as failed,
    // and the first keeps its place.
    if (index <= NoParent || !_bodyAttributes.FindOrInsert(index, attribute).second)
        _stream.SetFailed();
    _current = attribute;
}

template <class Object>
Object* KEPPolyBVHAttributeReader::ReadTag()
{
    // The tag is read before the record is tested, so a missing record does not shift the stream.
    const int tag = _stream.ReadLong();
    Object* object = nullptr;
    return _record && _record->Find(tag, object) ? object : nullptr;
}

KEPRef<KEPPolySubMesh> KEPPolyBVHAttributeReader::ReadTriangles()
{
    KEPIPolyMesh* parent = KEPIPolyMesh::Cast(ReadTag<KEPIPolySurface>());
    const std::uint32_t count = _stream.ReadULong();
    // The count is checked before it sizes the vector, because a damaged one could ask for up to
    // 16 GB.
    if (!_stream.Expect(count, sizeof(std::int32_t)))
        return nullptr;
    std::vector<std::uint32_t> ranks(count);
    // The ranks are read in full before the parent is tested, which leaves the stream at the next
    // field when the parent is unknown.
    _stream.ReadArray(ranks.data(), ranks.size());
    if (!parent)
        return nullptr;

    const std::vector<int>& triangles = _record->GetTrianglesByRank(*parent);
    auto subMesh = KEPAdopt(KEPPolySubMesh::New(*parent));
    subMesh->ReserveParentTriangles(static_cast<int>(count));
    for (const std::uint32_t rank : ranks) {
        // Ranks are unsigned, so this one comparison also catches a negative value: -1 reads as
        // 4294967295.
        if (rank >= triangles.size()) {
            _stream.SetFailed();
            return nullptr;
        }
        subMesh->AddParentTriangle(triangles[rank]);
    }
    return subMesh;
}

int KEPPolyBVHAttributeReader::NextFaceIndexOf(const KEPIPolySurface* surface)
{
    FacesOnSurface* faces = IsBodyCurrent() ? _faceIndices.Find(surface) : nullptr;
    if (!faces)
        return 0;
    // Faces on one surface are told apart by the order in which they are named. With faces 2 and 5
    // on it, the first mention gives 2, the second 5, and a third starts again at 2.
    const int index = faces->indices[faces->nbNamed++ % faces->indices.size()];
    // Pieces that follow are credited to the face just named, even if other faces share its mesh.
    _faceOfPieces[KEPPolyBaseMeshOf(&_body->GetFace(index)->GetSurface())] = index;
    return index;
}

int KEPPolyBVHAttributeReader::PieceFaceIndexOf(const KEPIPolyMesh& mesh) const
{
    // Until a face is named, the mesh leads to the last face that RegisterBody found on it.
    return IsBodyCurrent() ? _faceOfPieces.GetOr(&mesh) : 0;
}
