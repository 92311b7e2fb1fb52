/*
 * Writes a body in this library's own layout: surfaces, curves, points, topology, and from
 * eReferenceLevel on the attributes. An inventory first collects the geometry that the record does
 * not hold yet, in writing order, and only then does writing begin, filling the record with the
 * tags by which later parts refer to earlier ones. The public entry points wrap this work in a
 * checkpoint, so that a failure at any stage takes back what was written. The stream's version
 * decides whether parents of views are added, which index options apply and how sides are ordered.
 */
#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/stream/binary/KEPPolyStreamVersion.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyDefaultStreamers.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyAttributesSection.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyCellPlacement.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyLoopSides.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyTopologySection.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyWriteCheckpoint.h"
#include "gorvik/stream/binary/objects/KEPPolyObjectStreamers.h"

namespace {

// Gives the mesh that a sub-mesh or proxy rests on directly, one step up, and null for any other
// surface.
const KEPIPolySurface* ParentOfView(const KEPIPolySurface& surface)
{
    if (const KEPPolySubMesh* part = KEPPolySubMesh::Cast(&surface))
        return &part->GetParentMesh();
    const KEPPolyProxyMesh* proxy = KEPPolyProxyMesh::Cast(&surface);
    return proxy ? &proxy->GetParentMesh() : nullptr;
}

/// The geometry of a body that a record does not hold yet, in the order in which it is written.
class Inventory {
public:
    Inventory(const KEPPolyStreamRecord& record, bool withParents, bool hasLoops)
        : _record(record), _withParents(withParents), _hasLoops(hasLoops)
    {}

    // Only collects and writes nothing, so a body refused here has not touched the stream.
    KEPStatus Gather(const KEPPolyBody& body)
    {
        for (const KEPPolyFace* face : body.GetFaces()) {
            if (IsNew(&face->GetSurface()))
                KEP_TRY(AddSurface(face->GetSurface(), _withParents));
        }
        // In the order in which the topology names them, which a body read back keeps.
        KEPStatus status = S_OK;
        // The callback cannot return from Gather, so the first failure is kept in status, and the
        // sides that follow are passed over.
        KEPPolyVisitSidesAsNamed(body, _hasLoops, [&](const KEPPolyDart& side) {
            if (KEPSucceeded(status) && IsNew(side.GetCurve()))
                status = AddCurve(*side.GetCurve());
        });
        KEP_TRY(status);
        // The points in the order in which the topology lists them.
        for (const KEPPolyVertex* vertex : body.GetVertices()) {
            for (const KEPPolyDart* fan : KEPEach(KEPPolyCellOrbitIterator(*vertex))) {
                KEPPolyWalkListings(*fan, [this](const KEPPolyDart& dart, bool isListed) {
                    if (isListed && IsNew(dart.GetPoint()))
                        points.push_back(dart.GetPoint());
                });
            }
        }
        return S_OK;
    }

    std::vector<const KEPIPolySurface*> surfaces;
    std::vector<const KEPIPolyCurve*> curves;
    std::vector<const KEPIPolyPoint*> points;

private:
    template <class Object>
    bool IsNew(const Object* object) const
    {
        // The tag itself is not needed, only whether there is one. The record does not change
        // during gathering, so an object collected moments ago still counts as new; _listed covers
        // that for surfaces reached through a view or a line.
        unsigned int tag = 0;
        return object && !_record.Find(object, tag);
    }

    bool IsUnlisted(const KEPIPolySurface* surface) const { return IsNew(surface) && !_listed.Contains(surface); }

    /// A view comes after the meshes it rests on.
    KEPStatus AddSurface(const KEPIPolySurface& surface, bool withParents)
    {
        // Only triangle meshes can be written, so one surface of another sort refuses the whole
        // body.
        if (!surface.CastToTriMesh())
            return E_FAIL;
        // For a sub-mesh of a proxy of a plain mesh, the recursion lists the mesh, then the proxy,
        // then the sub-mesh. Without withParents, a view is listed alone.
        if (const KEPIPolySurface* parent = withParents ? ParentOfView(surface) : nullptr; IsUnlisted(parent))
            KEP_TRY(AddSurface(*parent, true));
        _listed.Insert(&surface);
        surfaces.push_back(&surface);
        return S_OK;
    }

    KEPStatus AddCurve(const KEPIPolyCurve& curve)
    {
        curves.push_back(&curve);
        const KEPIPolySurfaceVertexLine* line = curve.CastToSurfaceVertexLine();
        // A line along mesh vertices needs its mesh even when no face of the body uses it. All
        // surfaces are written before the curves, so adding the mesh now is early enough.
        return line && IsUnlisted(line->GetSurface()) ? AddSurface(*line->GetSurface(), _withParents) : S_OK;
    }

    const KEPPolyStreamRecord& _record;
    bool _withParents;
    bool _hasLoops;
    KEPSetOfPtr _listed;
};

/// Calls written(object) once each object is written.
template <class Object, class Writer, class Written>
KEPStatus WriteObjects(KEPMathStream& stream, const std::vector<const Object*>& objects, Writer& writer,
                       KEPPolyStreamRecord& record, Written written)
{
    // The count goes first, and an empty list still writes its 0, so the layout keeps its shape.
    stream.WriteLong(static_cast<int>(objects.size()));
    for (const Object* object : objects) {
        KEP_TRY(writer.Stream(stream, *object, &record));
        written(*object);
    }
    return S_OK;
}

template <class Object, class Writer>
KEPStatus WriteObjects(KEPMathStream& stream, const std::vector<const Object*>& objects, Writer& writer,
                       KEPPolyStreamRecord& record)
{
    return WriteObjects(stream, objects, writer, record, [](const Object&) {});
}

std::uint32_t FlagWordOf(const KEPIPolyBodyAttributes& attributes)
{
    // Base attributes already carry a flag word. For others, one is put together by asking for
    // domains of each dimension, from points up to solids; a dimension without any keeps its
    // default flag.
    if (const KEPPolyBodyBaseAttributes* base = attributes.CastAsBaseAttributes())
        return KEPPolyBodyGeoServicesHelper::GetFlags(*base).GetFlags();
    KEPPolyBodyFlags flags;
    for (unsigned int dimension = KEPPolyBodyFlags::ePoint; dimension <= KEPPolyBodyFlags::eSolid; ++dimension) {
        if (attributes.DoesBodyContainDomainsOfDimension(dimension) > 0)
            flags.SetDomainDimension(dimension, KEPPolyBodyFlags::eTrue);
    }
    return flags.GetFlags();
}

} // namespace

KEPStatus KEPPolyBodyDefaultStreamer::Stream(KEPMathStream& stream, const KEPPolyBody& body, KEPIPolySupportStreamer*,
                                             KEPPolyStreamRecord* record)
{
    // The support writer plays no part, and the null writers select the library's own. The
    // qualified name calls this class's overload without virtual dispatch.
    return KEPPolyBodyDefaultStreamer::Stream(stream, body, nullptr, nullptr, nullptr, record);
}

KEPStatus KEPPolyBodyDefaultStreamer::Stream(KEPMathStream& stream, const KEPPolyBody& body,
                                             KEPIPolySurfaceStreamer* surfaces, KEPIPolyCurveStreamer* curves,
                                             KEPIPolyPointStreamer* points, KEPPolyStreamRecord* record)
{
    // Has to be made before the first write, since it can only take back what comes after it.
    KEPPolyWriteCheckpoint checkpoint(stream, record);
    return checkpoint.Settle(StreamPrivate(stream, body, surfaces, curves, points, record));
}

KEPStatus KEPPolyBodyDefaultStreamer::StreamPrivate(KEPMathStream& stream, const KEPPolyBody& body,
                                                    KEPIPolySurfaceStreamer* surfaces, KEPIPolyCurveStreamer* curves,
                                                    KEPIPolyPointStreamer* points, KEPPolyStreamRecord* record)
{
    // The topology writer judges the body as it writes it, and a refusal is taken back with the rest.
    KEPPolyStreamRecord ownRecord;
    // Without a record from the caller, the tags last for this call only, and no later stream can
    // refer to these objects.
    KEPPolyStreamRecord& tags = record ? *record : ownRecord;
    const bool knowsViews = Poly::IsVersionSupported(stream, Poly::eSubMeshLevel);
    Inventory inventory(tags, knowsViews, Poly::IsVersionSupported(stream, Poly::eLayerLevel));
    // Must finish before any writing: each object written gets a tag, after which it would no
    // longer count as new. The counts are also needed for the reservation below.
    KEP_TRY(inventory.Gather(body));
    // Each object and cell written takes a tag, and each surface and curve a numbering.
    const auto nbSurfaces = static_cast<int>(inventory.surfaces.size());
    const auto nbCurves = static_cast<int>(inventory.curves.size());
    // With 2 surfaces, 3 curves, 4 points and 20 cells, this reserves 29 tags and 5 numberings.
    tags.Reserve(nbSurfaces + nbCurves + static_cast<int>(inventory.points.size()) +
                     static_cast<int>(body.GetNbCells()),
                 nbSurfaces + nbCurves);

    KEPPolySurfaceDefaultStreamer ownSurfaces;
    KEPPolyCurveDefaultStreamer ownCurves;
    KEPPolyPointDefaultStreamer ownPoints;
    KEPIPolySurfaceStreamer& surfaceWriter = surfaces ? *surfaces : ownSurfaces;
    KEPIPolyCurveStreamer& curveWriter = curves ? *curves : ownCurves;
    KEPIPolyPointStreamer& pointWriter = points ? *points : ownPoints;
    // Streams below eSubMeshLevel have no place for kept vertex and facet indices, so these two
    // options are dropped while the rest of the filter stays.
    const unsigned int filter =
        knowsViews ? _filter
                   : _filter & ~(KEPPolyStreamOptions::eKeepVertexIndices | KEPPolyStreamOptions::eKeepFacetIndices);
    // The options are set on the writers in use, so they replace those that a caller gave to
    // writers of its own.
    surfaceWriter.SetCompression(_compression);
    surfaceWriter.SetLayerFilter(filter);
    curveWriter.SetCompression(_compression);
    curveWriter.SetLayerFilter(filter);
    pointWriter.SetCompression(_compression);

    // This order is part of the layout: lines rest on meshes, and the topology is written with the
    // tags that the three lists have left in the record.
    KEP_TRY(WriteObjects(stream, inventory.surfaces, surfaceWriter, tags));
    // The topology's judgement reads the ends of each line again, long after it is written.
    KEPPolyNotedLineEnds lineEnds(inventory.curves.size());
    KEP_TRY(WriteObjects(stream, inventory.curves, curveWriter, tags,
                         [&](const KEPIPolyCurve& curve) { lineEnds.Note(curve); }));
    KEP_TRY(WriteObjects(stream, inventory.points, pointWriter, tags));
    // Takes a pointer to lineEnds, which therefore has to live until this call returns.
    KEP_TRY(KEPPolyWriteTopology(stream, body, tags, &lineEnds));
    return Poly::IsVersionSupported(stream, Poly::eReferenceLevel) ? StreamAttributes(stream, body) : S_OK;
}

KEPStatus KEPPolyBodyDefaultStreamer::GetPolySurfaceStreamer(KEPIPolySurfaceStreamer*& streamer) const
{
    // A fresh writer, which does not receive the compression or filter set on this body writer.
    streamer = new KEPPolySurfaceDefaultStreamer();
    return S_OK;
}

KEPStatus KEPPolyBodyDefaultStreamer::GetPolyCurveStreamer(KEPIPolyCurveStreamer*& streamer) const
{
    streamer = new KEPPolyCurveDefaultStreamer();
    return S_OK;
}

KEPStatus KEPPolyBodyDefaultStreamer::GetPolyPointStreamer(KEPIPolyPointStreamer*& streamer) const
{
    streamer = new KEPPolyPointDefaultStreamer();
    return S_OK;
}

// Writes topology and attributes but no geometry, so the record must already hold the body's
// surfaces, curves and points for the topology to refer to. The checkpoint takes back a partial
// result here too.
KEPStatus KEPPolyBodyDefaultStreamer::StreamPolyBody(KEPMathStream& stream, const KEPPolyBody& body,
                                                     KEPPolyStreamRecord& record) const
{
    KEPPolyWriteCheckpoint checkpoint(stream, &record);
    return checkpoint.Settle(StreamCheckedPolyBody(stream, body, record));
}

KEPStatus KEPPolyBodyDefaultStreamer::StreamCheckedPolyBody(KEPMathStream& stream, const KEPPolyBody& body,
                                                            KEPPolyStreamRecord& record) const
{
    // No noted line ends are passed, because no curves are written on this path.
    KEP_TRY(KEPPolyWriteTopology(stream, body, record));
    return Poly::IsVersionSupported(stream, Poly::eReferenceLevel) ? StreamAttributes(stream, body) : S_OK;
}

KEPStatus KEPPolyBodyDefaultStreamer::StreamAttributes(KEPMathStream& stream, const KEPPolyBody& body) const
{
    const KEPIPolyBodyAttributes* attributes = body.GetAttributes();
    // This word tells a reader whether the three values below follow.
    stream.WriteULong(attributes ? 1 : 0);
    if (attributes) {
        double sag = 0;
        unsigned int id = 0;
        // A sag or ID that the attributes cannot give is replaced by a marker value, so the
        // section has the same length either way.
        stream.WriteDouble(attributes->GetSag(sag) == S_OK ? sag : KEPPolyNoSag);
        stream.WriteULong(attributes->GetID(id) == S_OK ? id : KEPPolyNoID);
        stream.WriteULong(FlagWordOf(*attributes));
    }
    // The writes above are not checked one by one; the stream's status answers for all of them.
    return stream.GetStatus();
}
