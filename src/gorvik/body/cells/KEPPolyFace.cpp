#include "gorvik/body/cells/KEPPolyFace.h"

#include "gorvik/body/cells/KEPPolyBody.h"

#include <algorithm>

KEPPolyFaceOrbit01Computer::KEPPolyFaceOrbit01Computer(const KEPPolyFace& face)
{
    std::vector<Loop> loops;
    for (KEPPolyDart* dart = face._darts; dart; dart = dart->_nextOnFace)
        dart->_isVisited = false;
    for (KEPPolyDart* dart = face._darts; dart; dart = dart->_nextOnFace) {
        if (!dart->_isVisited)
            loops.push_back(Visit(*dart));
    }
    std::ranges::sort(loops, {}, &Loop::oldestPlace);

    // The loops are a cache, which a walk over a const face may fill.
    auto& owner = const_cast<KEPPolyFace&>(face);
    owner.Clear();
    for (const Loop& loop : loops)
        owner.AddDart(*loop.representative);
}

KEPPolyFaceOrbit01Computer::Loop KEPPolyFaceOrbit01Computer::Visit(KEPPolyDart& seed)
{
    const auto isEnd = [](const KEPPolyDart& dart) { return dart.IsFree0() || dart.IsFree1(); };
    Loop loop{&seed, seed._place};
    seed._isVisited = true;
    for (int involution : {0, 1}) {
        for (KEPPolyDart* dart = seed.GetAlpha(involution); !dart->_isVisited; dart = dart->GetAlpha(involution)) {
            dart->_isVisited = true;
            const KEPPolyDart& best = *loop.representative;
            if (isEnd(*dart) == isEnd(best) ? KEPPolyDartLess(*dart, best) : isEnd(*dart))
                loop.representative = dart;
            loop.oldestPlace = std::min(loop.oldestPlace, dart->_place);
            involution = 1 - involution;
        }
    }
    return loop;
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
