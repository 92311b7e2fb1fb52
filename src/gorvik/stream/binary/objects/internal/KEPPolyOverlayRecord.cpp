#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/stream/binary/layers/internal/KEPPolyLayerSection.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordReader.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordWriter.h"

#include <algorithm>
#include <ranges>

// An overlay's iterators follow an order that its ids alone decide, so that the writer and the reader share it.

using namespace KEPPolyRecordFormat;
using enum KEPPolyStreamOptions::LayerFilter;

namespace {

struct NewVertex {
    int id = 0;
};

struct NewTriangle {
    int id = 0;
    int corners[3] = {};
};

/// An overlay lets triangles outlive their vertices, which a stream does not.
KEPStatus CheckCorners(const KEPPolyEditableMesh& overlay)
{
    const auto isDefined = [&](int vertex) { return overlay.IsVertexDefined(vertex); };
    for (const auto corners : KEPEach(KEPPolyTriangleVerticesOf(overlay))) {
        if (!std::ranges::all_of(corners, isDefined))
            return E_FAIL;
    }
    return S_OK;
}

/// New ids descend from the bound; the ones that are skipped are holes, and too many of them get the refusal.
template <class Element>
KEPStatus CheckNewIds(const std::vector<Element>& elements, int bound, KEPStatus refusal)
{
    if (elements.empty())
        return S_OK;
    if (elements.front().id > bound || std::ranges::adjacent_find(elements, {}, &Element::id) != elements.end())
        return E_FAIL;
    return CheckFillers(std::int64_t(bound) - elements.back().id + 1, std::ssize(elements), refusal);
}

template <class Value>
void WriteList(KEPMathStream& stream, const std::vector<Value>& values)
{
    stream.WriteULong(static_cast<std::uint32_t>(values.size()));
    stream.WriteArray(values.data(), values.size());
}

template <class Value>
std::vector<Value> ReadList(KEPMathStream& stream)
{
    return KEPPolyReadValues<Value>(stream, KEPPolyReadCount(stream));
}

/// Whether the reader, which shows every vertex of the parent that the record does not name as removed, finds the
/// base that the overlay's new ids count down from. That is the smallest vertex id that the overlay was made with,
/// less one; an overlay that has since lost that vertex, when it was one that no triangle of the parent uses, had its
/// base from nothing that the record tells.
bool IsBaseTold(const KEPPolyEditableMesh& overlay)
{
    const int smallest = overlay.ApplyVertexOffset(0) + 1;
    if (smallest >= 0 || overlay.IsVertexDefined(smallest))
        return true;
    for (const auto corners : KEPEach(KEPPolyTriangleVerticesOf(*overlay.GetParentMesh()))) {
        if (std::ranges::find(corners, smallest) != corners.end())
            return true;
    }
    return false;
}

KEPStatus WriteVertexChanges(KEPMathStream& stream, const KEPPolyEditableMesh& overlay)
{
    std::vector<int> removed = KEPPolyCollectIds(KEPPolyVerticesOf(*overlay.GetParentMesh()));
    std::erase_if(removed,
                  [&](int vertex) { return overlay.IsParentVertex(vertex) && overlay.IsVertexDefined(vertex); });
    std::vector<NewVertex> added;
    for (const int vertex : KEPEach(KEPPolyVerticesOf(overlay))) {
        if (!overlay.IsParentVertex(vertex))
            added.push_back({vertex});
    }
    if (!added.empty() && !IsBaseTold(overlay))
        return E_FAIL;
    WriteList(stream, removed);
    WriteList(stream, added);
    return CheckNewIds(added, overlay.ApplyVertexOffset(0), E_FAIL);
}

KEPStatus WriteTriangleChanges(KEPMathStream& stream, const KEPPolyEditableMesh& overlay)
{
    std::vector<int> removed = KEPPolyCollectIds(KEPPolyTrianglesOf(*overlay.GetParentMesh()));
    std::erase_if(removed, [&](int triangle) { return overlay.IsTriangleDefined(triangle); });
    std::vector<NewTriangle> added;
    for (const int triangle : KEPEach(KEPPolyTrianglesOf(overlay))) {
        if (!overlay.IsParentTriangle(triangle))
            KEP_TRY(overlay.GetTriangle(triangle, added.emplace_back(triangle).corners));
    }
    WriteList(stream, removed);
    WriteList(stream, added);
    return CheckNewIds(added, overlay.ApplyTriangleOffset(0), E_FAIL);
}

/// Writes every vertex's value, or only those that are not the parent's when that is shorter.
template <class Value, class Layer>
KEPStatus WriteValues(KEPMathStream& stream, const KEPPolyEditableMesh& overlay, const KEPRef<Layer>& layer,
                      const KEPRef<Layer>& inherited, const Value* unique = nullptr)
{
    const std::vector<int> vertices = KEPPolyCollectIds(KEPPolyVerticesOf(overlay), overlay.GetNbVertices());
    std::vector<std::pair<int, Value>> changes;
    for (const int vertex : vertices) {
        Value value;
        Value old;
        KEP_TRY(layer->Get(vertex, value));
        if (!inherited || !overlay.IsParentVertex(vertex) || inherited->Get(vertex, old) != S_OK || old != value)
            changes.emplace_back(vertex, value);
    }

    const bool isFull = !inherited || 3 * vertices.size() <= 4 * changes.size() + 1;
    stream.WriteBoolean(isFull);
    if (unique) {
        stream.WriteArray(unique, 1);
        return S_OK;
    }
    if (isFull)
        return KEPPolyWriteLayer<Value>(stream, vertices, layer);
    stream.WriteLong(static_cast<int>(changes.size()));
    for (const auto& [vertex, value] : changes) {
        stream.WriteLong(vertex);
        stream.WriteArray(&value, 1);
    }
    return S_OK;
}

/// Adds elements until each has the id that was read. `add` gets null for a filler, and `remove` takes those away.
template <class Element, class Add, class Remove>
KEPStatus RebuildNewIds(std::vector<Element> elements, int bound, Add add, Remove remove)
{
    std::ranges::sort(elements, std::greater(), &Element::id);
    KEP_TRY(CheckNewIds(elements, bound, E_OUTOFMEMORY));
    std::vector<int> holes;
    int added = bound + 1;
    for (const Element& element : elements) {
        while (added > element.id) {
            const bool isFiller = added - 1 > element.id;
            if (add(isFiller ? nullptr : &element, added) != S_OK)
                return E_FAIL;
            if (isFiller)
                holes.push_back(added);
        }
    }
    for (const int hole : holes | std::views::reverse)
        KEP_TRY(remove(hole));
    return S_OK;
}

/// The parent's vertices that the record does not name as removed, which the overlay shows whether or not a triangle
/// uses them. Earlier writers named every vertex that the overlay did not show.
std::vector<int> ShownVertices(const KEPIPolyMesh& parent, const std::vector<int>& removed)
{
    std::vector<int> shown = KEPPolyCollectIds(KEPPolyVerticesOf(parent), parent.GetNbVertices());
    std::vector<int> sorted = removed;
    std::ranges::sort(sorted);
    std::erase_if(shown, [&](int vertex) { return std::ranges::binary_search(sorted, vertex); });
    return shown;
}

KEPStatus ReadVertexChanges(KEPMathStream& stream, KEPPolyEditableMesh& overlay, const KEPIPolyMesh& root,
                            const std::vector<int>& removed)
{
    for (const int vertex : removed)
        KEP_TRY(root.IsVertexDefined(vertex) ? overlay.RemoveVertex(vertex) : E_FAIL);
    return RebuildNewIds(
        ReadList<NewVertex>(stream), overlay.ApplyVertexOffset(0),
        [&](const NewVertex*, int& id) { return overlay.AddVertex(id); },
        [&](int id) { return overlay.RemoveVertex(id); });
}

KEPStatus ReadTriangleChanges(KEPMathStream& stream, KEPPolyEditableMesh& overlay)
{
    for (const int triangle : ReadList<int>(stream)) {
        if (overlay.RemoveTriangle(triangle, false) != S_OK)
            return E_FAIL;
    }
    static constexpr int fillerCorners[] = {1, 2, 3};
    return RebuildNewIds(
        ReadList<NewTriangle>(stream), overlay.ApplyTriangleOffset(0),
        [&](const NewTriangle* kept, int& id) { return overlay.AddTriangle(kept ? kept->corners : fillerCorners, id); },
        [&](int id) { return overlay.RemoveTriangle(id, false); });
}

/// Reads what WriteValues wrote. A null layer drops the values.
template <class Value, class Layer>
KEPStatus ReadValues(KEPMathStream& stream, const KEPPolyEditableMesh& overlay, Layer* layer, bool isUnique = false)
{
    // The first write to a vertex of the parent copies all of the parent's values: none is made for nothing.
    const auto set = [&](int vertex, const Value& value) {
        Value old;
        return !layer || (layer->Get(vertex, old) == S_OK && old == value) ? S_OK : layer->Set(vertex, value);
    };
    const auto read = [&] {
        Value value;
        stream.ReadArray(&value, 1);
        return value;
    };

    if (stream.ReadBoolean() || isUnique) {
        const Value unique = isUnique ? read() : Value();
        for (const int vertex : KEPEach(KEPPolyVerticesOf(overlay)))
            KEP_TRY(set(vertex, isUnique ? unique : read()));
    } else if (const int count = KEPPolyReadCount(stream); stream.Expect(count, sizeof(int) + sizeof(Value))) {
        for (int change = 0; change < count; ++change) {
            const int vertex = stream.ReadLong();
            KEP_TRY(overlay.IsVertexDefined(vertex) ? set(vertex, read()) : E_FAIL);
        }
    }
    return stream.GetStatus();
}

} // namespace

KEPStatus KEPPolyRecordWriter::WriteOverlay(const KEPPolyEditableMesh& overlay, Header& header)
{
    // The record speaks in the parent's ids, so the reader's parent must have the same.
    const KEPIPolySurface& parent = *overlay.GetParentMesh();
    if (const Numbering written = _record->FindNumbering(parent); written && !written->ChangesNoId())
        return E_FAIL;
    KEP_TRY(CheckCorners(overlay));

    const auto positions = Wants(ePositions) ? KEPPolyPositionsOf(overlay) : nullptr;
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> parentNormals;
    if (Wants(eNormals)) {
        overlay.GetVertexNormalLayer(normals.Out());
        parent.GetVertexNormalLayer(parentNormals.Out());
    }
    KEPMathVector uniqueNormal;
    const bool isUnique = normals && normals->HasUniqueNormal(uniqueNormal) == S_OK;
    const KEPPolyLayerSection section(_stream, overlay);
    header.word |= (positions ? MeshDoublePositions : 0) | (normals ? MeshDoubleNormals : 0) |
                   (isUnique ? MeshUniqueNormal : 0) | (section.IsEmpty() ? 0 : MeshLayers) |
                   (overlay.AreParentTrianglesFlipped() ? OverlayFlipped : 0);

    KEP_TRY(BeginOn(&parent, header, eKeepVertexIndices | eKeepFacetIndices));
    // A parent that was written just now may be a view of a mesh that was renumbered earlier.
    if (!NumberingOf(parent)->ChangesNoId())
        return E_FAIL;
    KEP_TRY(WriteVertexChanges(_stream, overlay));
    KEP_TRY(WriteTriangleChanges(_stream, overlay));
    if (positions)
        KEP_TRY(WriteValues<KEPMathPoint>(_stream, overlay, positions, KEPPolyPositionsOf(parent)));
    if (normals)
        KEP_TRY(WriteValues(_stream, overlay, normals, parentNormals, isUnique ? &uniqueNormal : nullptr));
    if (!section.IsEmpty())
        section.Write(_stream);
    return Finish<KEPIPolySurface>(overlay, header, NumberAsItIs(overlay));
}

KEPStatus KEPPolyRecordReader::ReadOverlay(Word word, const KEPIPolyMesh& parent, KEPRef<KEPIPolySurface>& surface)
{
    const std::vector<int> removed = ReadList<int>(_stream);
    KEP_TRY(_stream.GetStatus());
    const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(parent, ShownVertices(parent, removed)));
    surface = overlay;
    if (word & OverlayFlipped)
        overlay->FlipTriangles();
    KEP_TRY(ReadVertexChanges(_stream, *overlay, *Poly::GetRootSurface(parent).CastToTriMesh(), removed));
    KEP_TRY(ReadTriangleChanges(_stream, *overlay));
    KEP_TRY(_stream.GetStatus());
    KEP_TRY(CheckCorners(*overlay));

    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    if (Wants(ePositions))
        overlay->GetVertexPositionLayer(positions.Out());
    if (Wants(eNormals))
        overlay->GetVertexNormalLayer(normals.Out());
    if (word & MeshDoublePositions)
        KEP_TRY(ReadValues<KEPMathPoint>(_stream, *overlay, positions.Get()));
    if (word & MeshDoubleNormals)
        KEP_TRY(ReadValues<KEPMathVector>(_stream, *overlay, normals.Get(), word & MeshUniqueNormal));
    return word & MeshLayers ? KEPPolyLayerSection::Read(_stream, *overlay) : S_OK;
}
