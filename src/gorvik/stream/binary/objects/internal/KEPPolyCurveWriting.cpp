/*
 * Writes a curve as one record. Its vertices are walked once into CurveVertices, from the storage
 * of a known class or else through the interface, and that one order serves the vertices and the
 * layers alike. The walk must agree with the curve's count before the record begins. A curve on a
 * mesh or a surface is written on that base and without positions of its own, other curves as a
 * polyline. The header word has to be complete before Begin or BeginOn takes it, and Finish closes
 * the record with the numbering of the written vertices.
 */
#include "gorvik/geometry/curves/KEPPolyCompactSurfaceVertexLine.h"
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/curves/KEPPolyMeshCurve.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordWriter.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <type_traits>
#include <vector>

using namespace KEPPolyRecordFormat;
using enum KEPPolyStreamOptions::LayerFilter;
using enum KEPPolyCurveTypeVisitor::CurveType;

namespace {

Word SurfaceLineCodeOf(KEPPolyCurveTypeVisitor::CurveType type)
{
    if (type == eCompactSurfaceVertexLine)
        return CompactLineCode;
    return type == eCompactSurfaceVertexLineConst ? CompactLineConstCode : SurfaceLineCode;
}

Word PolylineCodeOf(KEPPolyCurveTypeVisitor::CurveType type)
{
    // Mesh curves land here when they are written without their mesh, and even a read-only one
    // comes back as an editable line. Types not listed, such as eSurfaceVertexLine, come back
    // read-only.
    const bool isReadAsLine = type == eLine || type == eMeshCurve || type == eMeshCurveConst || type == eEditableCurve;
    return isReadAsLine ? LineCode : LineConstCode;
}

/// A class of this library's curves whose storage the writer reads, by the type that names it.
template <KEPPolyCurveTypeVisitor::CurveType Type, class Stored>
struct StoredCurve {
    static constexpr KEPPolyCurveTypeVisitor::CurveType type = Type;
    using Class = Stored;
};

using StoredCurves =
    std::tuple<StoredCurve<eSurfaceVertexLine, KEPPolySurfaceVertexLine>,
               StoredCurve<eCompactSurfaceVertexLine, KEPPolyCompactSurfaceVertexLine>,
               StoredCurve<eCompactSurfaceVertexLineConst, KEPPolyCompactSurfaceVertexLineConst>,
               StoredCurve<eLine, KEPPolyLine>, StoredCurve<eLineConst, KEPPolyLineConst>,
               StoredCurve<eMeshCurve, KEPPolyMeshCurve>, StoredCurve<eMeshCurveConst, KEPPolyMeshCurveConst>>;

/// The vertices of a curve in the order of its iterator and, when asked for a line, the surface vertex that each one
/// stands on. The curves of this library are read from their storage, others through their interface. Up to a few
/// vertices, as most curves of a body have, they take no allocation.
class CurveVertices {
public:
    CurveVertices(const KEPIPolyCurve& curve, KEPPolyCurveTypeVisitor::CurveType type,
                  const KEPIPolySurfaceVertexLine* line)
        : _capacity(std::max(curve.GetNbVertices(), 0))
    {
        // Above 16 vertices both lists share one allocation: 20 vertices take 40 ints, with the
        // surface vertices from index 20 on.
        if (_capacity > InPlace) {
            _spilled.resize(2 * static_cast<std::size_t>(_capacity));
            _vertices = _spilled.data();
            _surfaceVertices = _vertices + _capacity;
        }
        if (!ReadStorage(curve, type, line != nullptr))
            ReadInterface(curve, line);
    }
    // The pointers may point into the object's own array, so a member-wise copy would refer to the
    // original.
    CurveVertices(const CurveVertices&) = delete;
    CurveVertices& operator=(const CurveVertices&) = delete;

    /// How many vertices the walk met, which differs from the curve's count when its iterator disagrees with it. No
    /// more than that count are kept.
    int GetNbWalked() const { return _nbWalked; }
    std::span<const int> GetVertices() const { return {_vertices, Kept()}; }
    std::span<const int> GetSurfaceVertices() const { return {_surfaceVertices, Kept()}; }

private:
    static constexpr int InPlace = 16;

    std::size_t Kept() const { return static_cast<std::size_t>(std::min(_nbWalked, _capacity)); }

    /// False for a curve of another class. The type tells the class; only a line has surface vertices to give.
    bool ReadStorage(const KEPIPolyCurve& curve, KEPPolyCurveTypeVisitor::CurveType type, bool withSurfaceVertices)
    {
        // The null pointer only carries the list of types and is never dereferenced. The fold
        // tries the entries in turn and stops at the one whose type matches; with no match it
        // yields false and the interface is used.
        return [&]<class... Entry>(std::tuple<Entry...>*) {
            return ((type == Entry::type &&
                     ReadStored(static_cast<const typename Entry::Class&>(curve), withSurfaceVertices)) ||
                    ...);
        }(static_cast<StoredCurves*>(nullptr));
    }

    template <class Stored>
    bool ReadStored(const Stored& curve, bool withSurfaceVertices)
    {
        curve.ForEachVertex([&](int vertex, const auto& element) {
            // Beyond the capacity vertices are counted but not stored, so a walk of 7 on a count
            // of 5 keeps 5 and still shows the mismatch.
            if (_nbWalked < _capacity) {
                _vertices[_nbWalked] = vertex;
                // Storage whose elements are ints holds surface vertices; for other elements the
                // assignment is not even compiled.
                if constexpr (std::is_same_v<std::decay_t<decltype(element)>, int>) {
                    if (withSurfaceVertices)
                        _surfaceVertices[_nbWalked] = element;
                }
            }
            ++_nbWalked;
        });
        // True even for an empty curve: it says that the class was known, and it ends the fold.
        return true;
    }

    void ReadInterface(const KEPIPolyCurve& curve, const KEPIPolySurfaceVertexLine* line)
    {
        for (const int vertex : KEPEach(KEPPolyVerticesOf(curve))) {
            if (_nbWalked < _capacity)
                _vertices[_nbWalked] = vertex;
            ++_nbWalked;
        }
        if (line) {
            for (std::size_t rank = 0; rank < Kept(); ++rank)
                _surfaceVertices[rank] = line->GetSurfaceVertex(_vertices[rank]);
        }
    }

    int _capacity;
    int _nbWalked = 0;
    // Left uninitialised; the spans reach only as far as Kept, and the surface vertices are filled
    // only when a line was given.
    std::array<int, 2 * InPlace> _inPlace;
    std::vector<int> _spilled;
    int* _vertices = _inPlace.data();
    int* _surfaceVertices = _inPlace.data() + InPlace;
};

/// The layers of a curve that its record carries for each vertex.
class VertexLayers {
public:
    VertexLayers(const KEPIPolyCurve& curve, unsigned int filter)
    {
        if (filter & ePositions) {
            KEPPolyGetVertexPositionLayer(curve, _floatPositions.Out());
            // Double precision positions are taken only if there are none in single precision, so
            // at most one of the two position bits is set.
            if (!_floatPositions)
                _positions = KEPPolyPositionsOf(curve);
        }
        if (filter & eCurveTangents)
            curve.GetVertexTangentLayer(_tangents.Out());
        if (filter & eCurveWValues)
            curve.GetVertexWLayer(_w.Out());
    }

    Word GetContent() const
    {
        return (_floatPositions ? CurveFloatPositions : 0) | (_positions ? CurveDoublePositions : 0) |
               (_tangents ? CurveHasTangents : 0) | (_w ? CurveHasW : 0);
    }

    KEPStatus Write(KEPMathStream& stream, std::span<const int> vertices) const
    {
        // The order is the one the reader follows: positions, tangents, W values.
        KEP_TRY(KEPPolyWriteLayer<KEPMathPointf>(stream, vertices, _floatPositions));
        KEP_TRY(KEPPolyWriteLayer<KEPMathPoint>(stream, vertices, _positions));
        KEP_TRY(KEPPolyWriteLayer<KEPMathVector>(stream, vertices, _tangents));
        return KEPPolyWriteLayer<double>(stream, vertices, _w);
    }

private:
    KEPRef<KEPIPolyVertexFloatPositionConstLayer> _floatPositions;
    KEPRef<KEPIPolyCurveVertexPositionConstLayer> _positions;
    KEPRef<KEPIPolyCurveVertexTangentConstLayer> _tangents;
    KEPRef<KEPIPolyCurveVertexWConstLayer> _w;
};

} // namespace

KEPStatus KEPPolyRecordWriter::Write(const KEPIPolyCurve& curve)
{
    // S_OK means that the record is still to be written; another status is passed on as it stands.
    if (const KEPStatus status = WriteBackReference(curve, CurveKind); status != S_OK)
        return status;

    const auto type = KEPPolyCurveTypeVisitor::Type(curve);
    const auto* meshCurve = _record && Supports(Poly::eMeshCurveLevel) ? curve.CastToMeshCurve() : nullptr;
    const auto* line = _record ? curve.CastToSurfaceVertexLine() : nullptr;
    const CurveVertices walk(curve, type, line);
    if (walk.GetNbWalked() != curve.GetNbVertices())
        return E_FAIL;
    const std::span<const int> vertices = walk.GetVertices();

    // On a base the positions follow from the mesh or surface, so they are left out of the record.
    const VertexLayers layers(curve, meshCurve || line ? _filter & ~ePositions : _filter);
    Header header{.word = CurveKind | layers.GetContent()};
    KEP_TRY(AddID(curve, header));

    if (meshCurve) {
        header.word |= type == eMeshCurveConst ? MeshCurveConstCode : MeshCurveCode;
        KEP_TRY(BeginOn<KEPIPolySurface>(meshCurve->GetMesh(), header));
        KEP_TRY(WriteMeshCurveVertices(*meshCurve, vertices));
    } else if (line) {
        header.word |= SurfaceLineCodeOf(type);
        KEP_TRY(BeginOn(line->GetSurface(), header));
        KEP_TRY(WriteLineVertices(*line->GetSurface(), walk.GetSurfaceVertices()));
    } else {
        header.word |= PolylineCodeOf(type);
        Begin(header);
        // The other two branches write their count along with their vertices.
        _stream.WriteULong(curve.GetNbVertices());
    }
    KEP_TRY(layers.Write(_stream, vertices));

    return Finish(curve, header, NumberingOfWritten(vertices));
}

KEPStatus KEPPolyRecordWriter::WriteLineVertices(const KEPIPolySurface& surface, std::span<const int> surfaceVertices)
{
    // Surface vertices are translated to the ids that the surface has when read back, so this
    // comes after BeginOn has dealt with the surface.
    const Numbering numbering = NumberingOf(surface);
    _stream.WriteULong(static_cast<std::uint32_t>(surfaceVertices.size()));
    for (const int surfaceVertex : surfaceVertices)
        KEP_TRY(WriteSurfaceVertex(*numbering, surfaceVertex));
    return S_OK;
}

KEPStatus KEPPolyRecordWriter::WriteMeshCurveVertices(const KEPIPolyMeshCurve& curve, std::span<const int> vertices)
{
    const Numbering numbering = NumberingOf(*curve.GetMesh());
    _stream.WriteULong(curve.GetNbVertices());
    for (const int vertex : vertices) {
        KEPPolyMeshPointDef definition;
        KEP_TRY(curve.GetMeshPoint(vertex, definition));
        KEP_TRY(WriteMeshPointDef(*numbering, definition));
    }
    return S_OK;
}
