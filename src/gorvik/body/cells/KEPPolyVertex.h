#pragma once

#include "gorvik/body/cells/KEPPolyCell.h"
#include "gorvik/platform/base/KEPHashTable.h"

#include <memory>
#include <vector>

/// The observer through which a vertex follows those of its points that lie on no edge's curve and no face's surface.
class KEP_EXPORT KEPPolyVertexPoint final : public KEPIPolyPointObserver {
public:
    explicit KEPPolyVertexPoint(KEPPolyVertex& vertex) : _vertex(vertex) {}
    KEPStatus ReactToPointMoved(const KEPIPolyPoint& point, const KEPMathPoint& position) override;

private:
    KEPPolyVertex& _vertex;
};

/// A cell of dimension 0, whose points all stay at one position. Its orbits, along alpha1 and alpha2, are its fans.
class KEP_EXPORT KEPPolyVertex final : public KEPPolyCell {
public:
    static KEPPolyVertex* Cast(KEPPolyCell* cell) { return cell ? cell->CastToVertex() : nullptr; }
    static const KEPPolyVertex* Cast(const KEPPolyCell* cell) { return cell ? cell->CastToVertex() : nullptr; }

    bool IsManifold() const { return !HasMultipleOrbits(); }
    unsigned int GetNbPseudoManifoldVertices() const { return GetNbOrbits(); }
    /// The dart takes the vertex and represents a new fan; E_FAIL when it has another vertex.
    KEPStatus AddPseudoManifoldVertex(KEPPolyDart& dart);
    KEPStatus RemovePseudoManifoldVertex(KEPPolyDart& dart) { return RemoveDart(dart); }

    /// Moves the vertex's other points there.
    KEPStatus ReactToPointMoved(const KEPIPolyPoint& point, const KEPMathPoint& position);

private:
    friend class KEPPolyBody;
    friend class KEPPolyCell;
    friend class KEPPolyDart;
    friend class KEPPolyDartAccess;

    /// The fan that the dart represents; no cell when it represents none. It takes no search.
    KEPPolyPseudoManifoldVertex FanRepresentedBy(const KEPPolyDart& dart) const
    {
        auto* self = const_cast<KEPPolyVertex*>(this);
        if (!HasMultipleOrbits())
            return GetVeryFirstDart() == &dart ? KEPPolyPseudoManifoldVertex{self, nullptr}
                                               : KEPPolyPseudoManifoldVertex{};
        KEPPolyDartLink* link = dart._fanLink;
        return link && link->cell == this && link->dart == &dart ? KEPPolyPseudoManifoldVertex{self, link}
                                                                 : KEPPolyPseudoManifoldVertex{};
    }

    /// Calls the work with each fan that may hold more than one dart: those that a re-anchoring can change. The work
    /// may re-anchor the fan it is given, and nothing more.
    template <class Work>
    void ForEachWideFan(Work work)
    {
        if (!HasMultipleOrbits()) {
            if (HasDarts())
                work(KEPPolyPseudoManifoldVertex::FirstOf(*this));
            return;
        }
        if (!_tracksWideFans && _nbLinks <= ManyFans) {
            for (auto fan = KEPPolyPseudoManifoldVertex::FirstOf(*this); fan.cell; fan = fan.Next())
                work(fan);
            return;
        }
        // Every fan is a candidate at first; from then on, each one that comes to hold more than one dart is noted.
        if (!_tracksWideFans) {
            _tracksWideFans = true;
            for (KEPPolyDartLink* link = GetDartLink(); link; link = link->next)
                NoteWideFan(*link);
        }
        for (std::size_t place = 0; place < _wideFans.size();) {
            KEPPolyDartLink& link = *_wideFans[place];
            if (!link.dart || (link.dart->IsFree1() && link.dart->IsFree2())) {
                ForgetWideFan(link);
                continue;
            }
            work(KEPPolyPseudoManifoldVertex{this, &link});
            ++place;
        }
    }

    /// Whether some dart of the vertex may have the point. A vertex with many darts answers at once; a false answer is
    /// always right.
    bool MayHavePoint(const KEPIPolyPoint& point) const { return !_pointCounts || _pointCounts->Contains(&point); }
    /// Makes the vertex keep count of the darts on each of its points, from the darts that it has now.
    template <class Darts>
    void CountPoints(Darts&& darts)
    {
        _pointCounts = std::make_unique<KEPHashMap<const KEPIPolyPoint*, int>>();
        for (const KEPPolyDart* dart : darts) {
            if (dart->GetPoint())
                CountPoint(*dart->GetPoint(), 1);
        }
    }
    bool CountsPoints() const { return _pointCounts != nullptr; }

    explicit KEPPolyVertex(unsigned int tag) : KEPPolyCell(eVertex, tag) {}

    KEPPolyVertexPoint& GetVertexPoint() { return _observer; }
    /// Both leave curve vertices and surface vertices alone: the edges and the faces follow those.
    void StartObserving(KEPIPolyPoint& point);
    void StopObserving(KEPIPolyPoint& point);

    void NoteWideFan(KEPPolyDartLink& link)
    {
        if (!_tracksWideFans || link.cell != this || link.wideFan >= 0)
            return;
        _wideFans.push_back(&link);
        link.wideFan = static_cast<int>(_wideFans.size()) - 1;
    }
    void ForgetWideFan(KEPPolyDartLink& link)
    {
        if (link.cell != this || link.wideFan < 0)
            return;
        KEPPolyDartLink* last = _wideFans.back();
        _wideFans[link.wideFan] = last;
        last->wideFan = link.wideFan;
        _wideFans.pop_back();
        link.wideFan = -1;
    }
    void CountPoint(const KEPIPolyPoint& point, int change)
    {
        if (!_pointCounts)
            return;
        int& count = (*_pointCounts)[&point];
        count += change;
        if (count <= 0)
            _pointCounts->Remove(&point);
    }

    /// A vertex with more fans than this keeps track of those that may hold more than one dart.
    static constexpr int ManyFans = 8;

    void CountLink(int change)
    {
        _nbLinks += change;
        if (_nbLinks == 0) {
            _tracksWideFans = false;
            _wideFans.clear();
        }
    }

    KEPPolyVertexPoint _observer{*this};
    int _nbLinks = 0;
    bool _tracksWideFans = false;
    /// With many fans, those that may hold more than one dart, in no set order.
    std::vector<KEPPolyDartLink*> _wideFans;
    /// The number of darts on each point, kept only by a vertex with many darts.
    std::unique_ptr<KEPHashMap<const KEPIPolyPoint*, int>> _pointCounts;
};

using KEPListPtrKEPPolyVertex = KEPListPtr<KEPPolyVertex>;
