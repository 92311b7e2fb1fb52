/*
 * Manages the life of a body: creation, reference count, logging hooks, attributes, size estimate
 * and destruction, along with the upkeep of the faces whose loops must be found again. The last
 * Release runs the destructor, which detaches the observers while the darts still link cells to
 * geometry, and then deletes the cells. Faces wait in _linkedFaces until a walk finds their loops,
 * either all together or one at a time.
 */
#include "gorvik/body/cells/KEPPolyBody.h"

#include "gorvik/body/attributes/KEPPolyBodyAttributes.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/platform/base/KEPEnvironment.h"
#include "gorvik/platform/base/KEPMutex.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <new>

// Both are null by constant initialisation, which precedes the load-time call of ActivateLogger,
// so hooks installed during that call are not overwritten.
void (*KEPPolyBodyLogger::s_Constructor)(const KEPPolyBody&) = nullptr;
void (*KEPPolyBodyLogger::s_Release)(const KEPPolyBody&, int) = nullptr;

namespace {

constexpr char LoggerVariable[] = "KEPPolyBodyLogger";

// The nominal sizes that SizeOf counts.
constexpr unsigned int BodyBytes = 112;
constexpr unsigned int CellBytes = 24;
constexpr unsigned int DartBytes = 64;

} // namespace

const bool KEPPolyBody::s_isLoggerActivated = (KEPPolyBody::ActivateLogger(), true);

void KEPPolyBody::ActivateLogger()
{
    // A local static runs its initialiser once even when threads arrive together. The library is
    // looked up only if the variable is set.
    static const bool hasRun = [] {
        const auto batchLogging =
            KEPGetEnv(LoggerVariable) ? KEPFindFunction<void(const char*)>("Dremik", "BatchLogging") : nullptr;
        if (const char* value = batchLogging ? KEPGetEnv(LoggerVariable) : nullptr)
            batchLogging(value);
        return true;
    }();
    static_cast<void>(hasRun);
}

KEPMutex& KEPPolyBody::GetRefCountedMutex()
{
    static KEPMutex mutex;
    return mutex;
}

KEPPolyBody* KEPPolyBody::NewNative()
{
    // The adopted reference releases the body if making the attributes throws. Detach then passes
    // that reference to the caller.
    auto body = KEPAdopt(New());
    body->AbsorbAttributes(new KEPPolyBodyNativeAttributes(*body));
    return body.Detach();
}

KEPPolyBody::KEPPolyBody()
{
    if (KEPPolyBodyLogger::s_Constructor)
        KEPPolyBodyLogger::s_Constructor(*this);
}

KEPPolyBody::~KEPPolyBody()
{
    // The curves and points go back to following their own geometry, which may take memory. A destructor cannot fail,
    // so one for which there is none stays as it is.
    const auto stopObserving = [](auto& cell, auto& geometry) {
        // Caught for each geometry separately, so that one failure does not keep the rest from
        // being detached.
        try {
            cell.StopObserving(geometry);
        } catch (const std::bad_alloc&) {
        }
    };
    for (KEPPolyEdge* edge : _edges) {
        for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(*edge))) {
            if (side->GetCurve())
                stopObserving(*edge, *side->GetCurve());
        }
    }
    for (const KEPPolyDart* dart : _darts) {
        if (dart->GetVertex() && dart->GetPoint())
            stopObserving(*dart->GetVertex(), *dart->GetPoint());
    }
    _darts.DeleteAll();
    _faces.DeleteAll();
    _edges.DeleteAll();
    _vertices.DeleteAll();
}

void KEPPolyBody::Release() const
{
    // fetch_sub answers the old count, so 2 gives a remaining 1. The acquire-release order lets
    // the thread that deletes the body see what the others wrote before they let go.
    const int remaining = _count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (KEPPolyBodyLogger::s_Release)
        KEPPolyBodyLogger::s_Release(*this, remaining);
    if (remaining == 0)
        delete this;
}

KEPStatus KEPPolyBody::GetAttributes(KEPIPolyBodyAttributes*& attributes) const
{
    attributes = _attributes.get();
    return attributes ? S_OK : S_FALSE;
}

KEPStatus KEPPolyBody::AbsorbAttributes(KEPIPolyBodyAttributes* attributes)
{
    if (!attributes)
        return S_FALSE;
    // Resetting to the pointer already held would delete the object and keep a dangling pointer to
    // it.
    if (attributes != _attributes.get())
        _attributes.reset(attributes);
    return S_OK;
}

KEPPolyBodyNativeAttributes* KEPPolyBody::GetNativeAttributes()
{
    return _attributes ? _attributes->CastAsNativeAttributes() : nullptr;
}

const KEPPolyBodyNativeAttributes* KEPPolyBody::GetNativeAttributes() const
{
    return _attributes ? _attributes->CastAsNativeAttributes() : nullptr;
}

unsigned int KEPPolyBody::SizeOf() const
{
    // A wire of one edge, two vertices and two darts starts at 112 + 2 * 64 + 3 * 24 = 312, before
    // attributes and geometry. Geometry is then added at each use, so a surface under two faces
    // counts twice.
    unsigned int size = BodyBytes + DartBytes * _darts.Size() + CellBytes * GetNbCells();
    if (_attributes)
        size += _attributes->SizeOf();
    for (const KEPPolyFace* face : _faces)
        size += KEPPolySizeOf(face->GetSurface());
    for (const KEPPolyEdge* edge : _edges) {
        for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(*edge)))
            size += side->GetCurve() ? KEPPolySizeOf(*side->GetCurve()) : 0;
    }
    for (const KEPPolyVertex* vertex : _vertices) {
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexPointIterator(*vertex)))
            size += dart->GetPoint() ? KEPPolySizeOf(*dart->GetPoint()) : 0;
    }
    return size;
}

void KEPPolyBody::FindFaceOrbits()
{
    // The set is emptied only after the loop, since it is being iterated.
    for (const KEPPolyFace* face : _linkedFaces) {
        if (face->IsDirty())
            KEPPolyFaceOrbit01Computer{*face};
    }
    _linkedFaces.RemoveAll();
}

void KEPPolyBody::FindOwnFaceOrbits(const KEPPolyFace& face)
{
    if (face.IsDirty())
        KEPPolyFaceOrbit01Computer{face};
}

void KEPPolyBody::ForgetFoundFaces()
{
    // Walks the body's faces instead of the set, from which it removes entries. If three faces are
    // linked and a visit throws at the second, the first two are removed and the third stays for
    // the next search.
    for (KEPPolyFace* face : _faces) {
        if (!face->HasBodyLink())
            _linkedFaces.Remove(face);
    }
}
