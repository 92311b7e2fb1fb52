#include "gorvik/body/cells/KEPPolyFace.h"

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/KEPPolyVertex.h"

#include <algorithm>

namespace {

bool IsEndOfLoop(const KEPPolyDart& dart)
{
    return dart.IsFree0() || dart.IsFree1();
}

unsigned int VertexTagOf(const KEPPolyDart& dart)
{
    return dart.GetVertex() ? dart.GetVertex()->GetCellTag() : 0;
}

/// The representative of a loop, as its darts are met: an end before any other dart, then the least by KEPPolyDartLess.
/// The tag of its vertex, the first thing that KEPPolyDartLess compares, is kept, so that most darts are turned down on
/// their vertex alone.
class LeastDart {
public:
    explicit LeastDart(KEPPolyDart& dart) : _dart(&dart), _isEnd(IsEndOfLoop(dart)), _vertexTag(VertexTagOf(dart)) {}

    KEPPolyDart& Get() const { return *_dart; }

    void Meet(KEPPolyDart& dart)
    {
        const bool isEnd = IsEndOfLoop(dart);
        if (isEnd != _isEnd) {
            if (!isEnd)
                return;
        } else if (const unsigned int tag = VertexTagOf(dart); tag != _vertexTag) {
            if (tag > _vertexTag)
                return;
        } else if (!KEPPolyDartLess(dart, *_dart)) {
            return;
        }
        *this = LeastDart(dart);
    }

private:
    KEPPolyDart* _dart;
    bool _isEnd;
    unsigned int _vertexTag;
};

} // namespace

KEPPolyFaceOrbit01Computer::KEPPolyFaceOrbit01Computer(const KEPPolyFace& face)
{
    // The loops are a cache, which a walk over a const face may fill.
    auto& owner = const_cast<KEPPolyFace&>(face);
    if (KEPPolyDart* sole = face._darts ? FindSoleLoop(face) : nullptr) {
        owner.Clear();
        owner.AddDart(*sole);
        return;
    }

    std::vector<Loop> loops;
    for (KEPPolyDart* dart = face._darts; dart; dart = dart->_nextOnFace)
        dart->_isVisited = false;
    for (KEPPolyDart* dart = face._darts; dart; dart = dart->_nextOnFace) {
        if (!dart->_isVisited)
            loops.push_back(Visit(*dart));
    }
    std::ranges::sort(loops, {}, &Loop::oldestPlace);

    owner.Clear();
    for (const Loop& loop : loops)
        owner.AddDart(*loop.representative);
}

KEPPolyDart* KEPPolyFaceOrbit01Computer::FindSoleLoop(const KEPPolyFace& face)
{
    // Walked as Visit walks it, but without marks: a step that goes back to the seed closes the loop, one that stays on
    // its dart ends it. Each dart met must lead back by the same involution and lie on the face, and the loop must hold
    // as many darts as the face, so that it is its one loop; anything else is left to the marking walk.
    KEPPolyDart& seed = *face._darts;
    LeastDart least(seed);
    unsigned int nbDarts = 1;
    for (int involution : {0, 1}) {
        const KEPPolyDart* from = &seed;
        for (int step = involution;; step = 1 - step) {
            KEPPolyDart* dart = from->GetAlpha(step);
            if (dart == from)
                break;
            if (dart->GetAlpha(step) != from || dart->GetFace() != &face)
                return nullptr;
            if (dart == &seed)
                return involution == 0 && nbDarts == face._nbDarts ? &least.Get() : nullptr;
            if (++nbDarts > face._nbDarts)
                return nullptr;
            least.Meet(*dart);
            from = dart;
        }
    }
    return nbDarts == face._nbDarts ? &least.Get() : nullptr;
}

KEPPolyFaceOrbit01Computer::Loop KEPPolyFaceOrbit01Computer::Visit(KEPPolyDart& seed)
{
    LeastDart least(seed);
    unsigned int oldestPlace = seed._place;
    seed._isVisited = true;
    for (int involution : {0, 1}) {
        for (KEPPolyDart* dart = seed.GetAlpha(involution); !dart->_isVisited; dart = dart->GetAlpha(involution)) {
            dart->_isVisited = true;
            least.Meet(*dart);
            oldestPlace = std::min(oldestPlace, dart->_place);
            involution = 1 - involution;
        }
    }
    return {&least.Get(), oldestPlace};
}

KEPPolyFace::KEPPolyFace(KEPIPolySurface& surface, unsigned int tag) : KEPPolyCell(eFace, tag)
{
    Observe(surface);
}

KEPPolyFace::~KEPPolyFace()
{
    while (_darts)
        _darts->DetachFace();
    GetSurface().UnregisterObserver(*_record);
}

void KEPPolyFace::Observe(KEPIPolySurface& surface)
{
    _record = KEPAdopt(KEPPolyFaceSurface::New(*this, surface));
    surface.RegisterObserver(*_record);
}

KEPStatus KEPPolyFace::Substitute(KEPIPolySurface& surface)
{
    if (&surface == &GetSurface())
        return S_FALSE;
    GetSurface().UnregisterObserver(*_record);
    Observe(surface);
    // A surface may hand a new record an empty layer, which is right only for a face without a boundary.
    FlushSurfaceVertexCellLayer();
    return S_OK;
}

void KEPPolyFace::UpdateLoops() const
{
    if (KEPPolyBody* body = GetPolyBody())
        body->FindFaceOrbits();
    if (IsDirty())
        KEPPolyFaceOrbit01Computer{*this};
}

void KEPPolyFace::ForgetLoops()
{
    if (HasBodyLink())
        return;
    Clear();
    SetDirty();
}

std::vector<KEPPolyDart*> KEPPolyFace::CollectDarts() const
{
    constexpr std::size_t UsualNbDarts = 16;
    std::vector<KEPPolyDart*> darts;
    darts.reserve(UsualNbDarts);
    for (KEPPolyDart* dart = _darts; dart; dart = dart->_nextOnFace)
        darts.push_back(dart);
    return darts;
}

KEPStatus KEPPolyFace::AddOrbit01(KEPPolyDart& dart)
{
    KEP_TRY(dart.SetFace(*this));
    return AddDart(dart);
}

KEPStatus KEPPolyFace::GetSurfaceVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer*& layer) const
{
    return _record->GetSurfaceVertexCellLayer(layer);
}

KEPIPolySurfaceVertexCellLayer* KEPPolyFace::GetVertexCellLayer()
{
    _record->MakeVertexCellLayer();
    return FetchVertexCellLayer();
}

KEPIPolySurfaceVertexCellLayer* KEPPolyFace::FetchVertexCellLayer()
{
    KEPIPolySurfaceVertexCellConstLayer* layer = _record->GetCurrentVertexCellLayer();
    return layer ? layer->NonConstCast() : nullptr;
}

void KEPPolyFace::AbsorbSurfaceVertexCellLayer(KEPIPolySurfaceVertexCellLayer* layer)
{
    _record->SetSurfaceVertexCellLayer(KEPAdopt(layer).Get());
}
