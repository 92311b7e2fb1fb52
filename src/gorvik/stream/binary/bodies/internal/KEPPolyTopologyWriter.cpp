#include "gorvik/body/cells/internal/KEPPolyBodyTags.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"
#include "gorvik/stream/binary/KEPPolyStreamVersion.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyLoopSides.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyTopologySection.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

template <class Walk>
int CountDarts(Walk walk)
{
    int count = 0;
    for (; !walk.End(); ++walk)
        ++count;
    return count;
}

class TopologyWriter {
public:
    TopologyWriter(KEPMathStream& stream, const KEPPolyBody& body, KEPPolyStreamRecord& record)
        : _stream(stream),
          _body(body),
          _record(record),
          _hasLoops(Poly::IsVersionSupported(stream, Poly::eLayerLevel)),
          _tagOfCell(static_cast<int>(body.GetNbCells()))
    {}

    KEPStatus Write()
    {
        KEP_TRY(WriteFaces());
        KEP_TRY(WriteVertices());
        _stream.WriteLong(_body.GetNbEdges());
        if (!_hasLoops)
            return WriteEdgesWithoutLoops();
        if (_body.GetNbEdges() != 0) {
            KEP_TRY(WriteWireAndMultiLinkEdges());
            KEP_TRY(WriteLoops());
        }
        _stream.WriteULong(KEPPolyBodyTags::GetNextTag(_body));
        return S_OK;
    }

private:
    template <class Object>
    unsigned int TagOf(const Object* object) const
    {
        unsigned int tag = 0;
        return object && _record.Find(object, tag) ? tag : 0;
    }

    template <class Object>
    KEPStatus WriteTagOf(const Object* object)
    {
        const unsigned int tag = TagOf(object);
        _stream.WriteULong(tag);
        return tag != 0 ? S_OK : E_FAIL;
    }

    void WriteCellTag(const KEPPolyCell& cell)
    {
        if (_hasLoops)
            _stream.WriteULong(cell.GetCellTag());
    }

    /// The tags are also kept here, since the record keeps the first ones when a body is written twice.
    void Record(const KEPPolyCell* cell)
    {
        if (unsigned int& tag = _tagOfCell[cell]; tag == 0)
            _record.Record(cell, tag = _record.GenerateTag());
    }

    KEPStatus WriteFaces()
    {
        _stream.WriteLong(_body.GetNbFaces());
        for (const KEPPolyFace* face : _body.GetFaces()) {
            if (TagOf(&face->GetSurface()) == 0)
                return E_FAIL;
            WriteCellTag(*face);
            WriteTagOf(&face->GetSurface());
            Record(face);
        }
        return S_OK;
    }

    KEPStatus WriteVertices()
    {
        _stream.WriteLong(_body.GetNbVertices());
        for (const KEPPolyVertex* vertex : _body.GetVertices()) {
            WriteCellTag(*vertex);
            _stream.WriteLong(CountDarts(KEPPolyVertexPointIterator(*vertex)));
            for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexPointIterator(*vertex)))
                KEP_TRY(WriteTagOf(dart->GetPoint()));
            Record(vertex);
        }
        return S_OK;
    }

    KEPStatus WriteWireAndMultiLinkEdges()
    {
        std::vector<const KEPPolyEdge*> wires;
        std::vector<unsigned int> multiLinkTags;
        for (const KEPPolyEdge* edge : _body.GetEdges()) {
            if (!edge->HasIncidentFaces())
                wires.push_back(edge);
            if (edge->HasMultipleOrbits())
                multiLinkTags.push_back(edge->GetCellTag());
        }
        _stream.WriteLong(static_cast<int>(wires.size()));
        _stream.WriteLong(static_cast<int>(multiLinkTags.size()));
        for (const KEPPolyEdge* edge : wires) {
            if (CountDarts(KEPPolyEdgeDartIterator(*edge)) != 1)
                return E_FAIL;
            WriteCellTag(*edge);
            _stream.WriteULong(_tagOfCell.GetOr(edge->GetStartVertex()));
            _stream.WriteULong(_tagOfCell.GetOr(edge->GetEndVertex()));
            KEP_TRY(WriteTagOf(edge->GetVeryFirstDart()->GetCurve()));
            Record(edge);
        }
        _stream.WriteArray(multiLinkTags.data(), multiLinkTags.size());
        return S_OK;
    }

    KEPStatus WriteLoops()
    {
        int nbBoundedFaces = 0;
        for (const KEPPolyFace* face : _body.GetFaces())
            nbBoundedFaces += KEPPolyCountLoopsOnEdges(*face) != 0 ? 1 : 0;
        _stream.WriteLong(nbBoundedFaces);

        for (const KEPPolyFace* face : _body.GetFaces()) {
            const int nbLoops = KEPPolyCountLoopsOnEdges(*face);
            if (nbLoops == 0)
                continue;
            _stream.WriteULong(_tagOfCell.GetOr(face));
            _stream.WriteLong(nbLoops);
            for (const KEPPolyDart* loop : KEPEach(KEPPolyFaceOrbitIterator(*face))) {
                if (const KEPPolyDart* first = KEPPolyFirstSideOf(*loop))
                    KEP_TRY(WriteLoop(*first, loop->IsFree0() || loop->IsFree1()));
            }
        }
        return S_OK;
    }

    KEPStatus WriteLoop(const KEPPolyDart& first, bool isOpen)
    {
        KEPPolyCollectSides(first, _sides);
        const int length = static_cast<int>(_sides.size());
        _stream.WriteLong(isOpen ? -length : length);
        for (const KEPPolyDart* side : _sides)
            KEP_TRY(WriteSide(*side));
        return S_OK;
    }

    KEPStatus WriteSide(const KEPPolyDart& side)
    {
        const KEPPolyEdge& edge = *side.GetEdge();
        const std::pair ends(side.GetVertex(), side.GetAlpha0()->GetVertex());
        const bool runsForward = ends == std::pair(edge.GetStartVertex(), edge.GetEndVertex());
        const auto curveTag = static_cast<int>(TagOf(side.GetCurve()));
        if (curveTag <= 0 || (!runsForward && ends != std::pair(edge.GetEndVertex(), edge.GetStartVertex())))
            return E_FAIL;

        WriteCellTag(edge);
        _stream.WriteLong(runsForward ? curveTag : -curveTag);
        if (edge.HasMultipleOrbits())
            _stream.WriteULong(side.IsFree2() ? 0 : _tagOfCell.GetOr(side.GetAlpha2()->GetFace()));
        Record(&edge);
        return S_OK;
    }

    KEPStatus WriteEdgesWithoutLoops()
    {
        for (const KEPPolyEdge* edge : _body.GetEdges()) {
            const int nbSides = CountDarts(KEPPolyEdgeDartIterator(*edge));
            _stream.WriteLong(nbSides);
            for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(*edge)))
                KEP_TRY(WriteTagOf(side->GetCurve()));
            if (!edge->HasIncidentFaces()) {
                const KEPPolyDart* start = edge->GetVeryFirstDart();
                if (nbSides != 1)
                    return E_FAIL;
                KEP_TRY(WriteTagOf(start->GetPoint()));
                KEP_TRY(WriteTagOf(start->GetAlpha0()->GetPoint()));
            }
            Record(edge);
        }
        return S_OK;
    }

    KEPMathStream& _stream;
    const KEPPolyBody& _body;
    KEPPolyStreamRecord& _record;
    bool _hasLoops;
    KEPHashMap<const KEPPolyCell*, unsigned int> _tagOfCell;
    std::vector<const KEPPolyDart*> _sides;
};

} // namespace

KEPStatus KEPPolyWriteTopology(KEPMathStream& stream, const KEPPolyBody& body, KEPPolyStreamRecord& record)
{
    KEP_TRY(TopologyWriter(stream, body, record).Write());
    return stream.GetStatus();
}
