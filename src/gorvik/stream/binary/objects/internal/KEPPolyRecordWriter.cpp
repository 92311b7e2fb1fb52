/*
 * Turns a surface into a record: a back-reference when the stream already holds it, else a header
 * with tag and kind, the base it rests on, its id and its own fields. Finish comes last and
 * records the tag with a numbering, which tells later records the ids that the reader gave to
 * vertices and triangles. Those records translate each id through the numbering of their base
 * before writing it, and fail for an id that was not written.
 */
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordWriter.h"

#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"

#include <algorithm>
#include <ranges>

using namespace KEPPolyRecordFormat;

void KEPPolyRecordWriter::Begin(Header& header)
{
    WriteHeader(header);
    WriteID(header);
}

// The tag is generated here and kept in the header, because Finish records the object under that
// same tag once its fields are out. Without a record the tag is 0.
void KEPPolyRecordWriter::WriteHeader(Header& header)
{
    header.tag = _record ? _record->GenerateTag() : 0;
    _stream.WriteULong(header.tag);
    _stream.WriteULong(header.word);
}

// Kept apart from WriteHeader because in a record that rests on another the base's record and tag
// stand between the header and the id.
void KEPPolyRecordWriter::WriteID(const Header& header)
{
    if (header.word & HasID)
        _stream.WriteULong(header.id);
}

// Ids pass unchanged, yet the ranks are still needed: a sub-mesh names its triangles by rank. With
// vertices 2, 5 and 9, vertex 5 has rank 1 but is read as 5.
KEPPolyRecordWriter::Numbering KEPPolyRecordWriter::NumberAsItIs(const KEPIPolySurface& surface)
{
    return std::make_shared<KEPPolyStreamNumbering>(KEPPolyStreamNumbering{
        .vertices = KEPPolySurfaceCompactVertexIndexMapper(surface),
        .triangles = KEPPolyIdRanks(KEPPolyCollectIds(KEPPolyFacetsOf(surface), surface.GetNbFacets())),
        .keepsVertexIds = true,
        .keepsTriangleIds = true});
}

// The reader numbers such vertices from 1 in the order written, so for 4, 7, 9 vertex 7 has rank 1
// and is read as 2.
KEPPolyRecordWriter::Numbering KEPPolyRecordWriter::NumberingOfWritten(std::span<const int> vertices) const
{
    if (!_record)
        return nullptr;
    const auto nbVertices = static_cast<int>(vertices.size());
    if (std::ranges::equal(vertices, std::views::iota(1, nbVertices + 1))) {
        if (Numbering shared = _record->SequentialNumbering(nbVertices))
            return shared;
    }
    const auto numbering = std::make_shared<KEPPolyStreamNumbering>();
    numbering->vertices = KEPPolySurfaceCompactVertexIndexMapper(vertices);
    return numbering;
}

// Needs a record. The ids are collected from the root surface, whose ids its views share.
const KEPPolyRecordWriter::Numbering& KEPPolyRecordWriter::NumberingOf(const KEPIPolySurface& surface)
{
    if (!_record->NumberingOf(&surface))
        _record->RecordNumbering(surface, NumberAsItIs(Poly::GetRootSurface(surface)));
    // Asked again, since the entry may have been added just above.
    if (const Numbering& recorded = *_record->NumberingOf(&surface))
        return recorded;
    // A null numbering that a caller recorded stands for none.
    return _unrecorded = NumberAsItIs(Poly::GetRootSurface(surface));
}

const KEPPolyRecordWriter::Numbering& KEPPolyRecordWriter::NumberingOf(const KEPIPolyCurve& curve)
{
    if (!_record->NumberingOf(&curve))
        _record->RecordNumbering(curve, NumberAsItIs(curve));
    if (const Numbering& recorded = *_record->NumberingOf(&curve))
        return recorded;
    // The next object with a null numbering overwrites this, so a caller that goes on to ask for
    // another must copy it.
    return _unrecorded = NumberAsItIs(curve);
}

KEPPolyRecordWriter::Numbering KEPPolyRecordWriter::NumberAsItIs(const KEPIPolyCurve& curve)
{
    const auto numbering = std::make_shared<KEPPolyStreamNumbering>();
    numbering->vertices = KEPPolySurfaceCompactVertexIndexMapper(KEPPolyCollectIds(KEPPolyVerticesOf(curve)));
    numbering->keepsVertexIds = true;
    return numbering;
}

// Writes an index from 0, so a vertex read as 2 goes out as 1 and the reader adds the 1 back.
KEPStatus KEPPolyRecordWriter::WriteSurfaceVertex(const KEPPolyStreamNumbering& numbering, int vertex)
{
    const int asRead = numbering.VertexAsRead(vertex);
    if (asRead == 0)
        return E_FAIL;
    _stream.WriteULong(static_cast<std::uint32_t>(asRead) - 1);
    return S_OK;
}

// The definition is a copy, so its vertices can be replaced in place. All ids are translated
// before the first write, and a failure leaves nothing of the definition in the stream.
KEPStatus KEPPolyRecordWriter::WriteMeshPointDef(const KEPPolyStreamNumbering& numbering,
                                                 KEPPolyMeshPointDef definition)
{
    const int triangle = numbering.TriangleAsRead(definition.triangle);
    // A 0 in the definition itself is kept as 0; only a real id that translates to 0 is an error.
    if (triangle == 0 && definition.triangle != 0)
        return E_FAIL;
    for (int& vertex : definition.vertices) {
        const int asRead = numbering.VertexAsRead(vertex);
        if (asRead == 0 && vertex != 0)
            return E_FAIL;
        vertex = asRead;
    }
    _stream.WriteLong(triangle);
    _stream.WriteArray(definition.vertices, std::size(definition.vertices));
    _stream.WriteArray(definition.weights, std::size(definition.weights));
    return S_OK;
}

// S_FALSE means that a back-reference was enough.
KEPStatus KEPPolyRecordWriter::Write(const KEPIPolySurface& surface)
{
    const KEPIPolyMesh* mesh = surface.CastToTriMesh();
    if (!mesh)
        return E_FAIL;
    if (const KEPStatus status = WriteBackReference(surface, SurfaceKind); status != S_OK)
        return status;

    // The class is asked once: the code, the parent and the casts below follow from it.
    const KEPPolyMeshTypeVisitor::MeshType type = KEPPolyMeshTypeVisitor::Type(*mesh);
    const Word code = MeshCodeOf(type);
    Header header{.word = SurfaceKind | code};
    AddID(surface, header);
    // A view that the stream's version cannot express has received a full mesh code, so it is
    // written here with its own geometry.
    if (code != SubMeshCode && code != ProxyMeshCode && code != OverlayCode)
        return WriteMesh(*mesh, header);
    // Checked before the header goes out, so that a refused parent leaves the stream untouched.
    if (!CanBeParent(*ParentOf(*mesh, type)))
        return E_FAIL;
    if (code == SubMeshCode)
        return WriteSubMesh(static_cast<const KEPPolySubMesh&>(*mesh), header);
    if (code == ProxyMeshCode)
        return WriteProxy(static_cast<const KEPPolyProxyMesh&>(*mesh), header);
    return WriteOverlay(static_cast<const KEPPolyEditableMesh&>(*mesh), header);
}

Word KEPPolyRecordWriter::MeshCodeOf(KEPPolyMeshTypeVisitor::MeshType type) const
{
    using enum KEPPolyMeshTypeVisitor::MeshType;
    const Word inFull = Supports(Poly::eMeshCurveLevel) ? CompactMeshConstCode : CompactMeshCode;
    switch (type) {
    case eMeshImpl:
        return MeshImplCode;
    case eCompactMesh:
        return CompactMeshCode;
    case eCompactMeshConst:
        return CompactMeshConstCode;
    case eSubMesh:
        return Supports(Poly::eSubMeshLevel) ? SubMeshCode : inFull;
    case eProxyMesh:
        return Supports(Poly::eReferenceLevel) ? ProxyMeshCode : inFull;
    case eEditableMesh:
        return Poly::AreOverlaysStreamed(_stream) ? OverlayCode : inFull;
    default:
        return inFull;
    }
}

// Triangles are stored as ranks in the parent: if the parent's were written as 3, 8, 12, triangle
// 8 is stored as 1.
KEPStatus KEPPolyRecordWriter::WriteSubMesh(const KEPPolySubMesh& subMesh, Header& header)
{
    const KEPIPolySurface& parent = subMesh.GetParentMesh();
    KEP_TRY(BeginOn(&parent, header));
    // Must follow BeginOn, which may write the parent and record its true order. Asked earlier,
    // this would record an unchanged numbering instead.
    const Numbering numbering = NumberingOf(parent);
    _stream.WriteULong(subMesh.GetNbVertices());
    _stream.WriteULong(subMesh.GetNbTriangles());
    for (const int triangle : subMesh.GetParentTriangles()) {
        const int rank = numbering->triangles.RankOf(triangle);
        if (rank == KEPPolyIdRanks::NoRank)
            return E_FAIL;
        _stream.WriteLong(rank);
    }
    // The sub-mesh uses its parent's ids and so takes its numbering. It is passed as a surface,
    // the type through which it is looked up later.
    return Finish<KEPIPolySurface>(subMesh, header, numbering);
}

KEPStatus KEPPolyRecordWriter::WriteProxy(const KEPPolyProxyMesh& proxy, Header& header)
{
    const KEPIPolySurface& parent = proxy.GetParentMesh();
    KEP_TRY(BeginOn(&parent, header));
    _stream.WriteBoolean(proxy.GetOrientation());
    _stream.WriteBoolean(proxy.AreNormalsAlsoInverted());
    return Finish<KEPIPolySurface>(proxy, header, NumberingOf(parent));
}
