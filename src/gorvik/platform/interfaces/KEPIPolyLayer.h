#pragma once

#include "gorvik/platform/base/KEPGuid.h"
#include "gorvik/platform/base/KEPRef.h"
#include "gorvik/platform/interfaces/KEPIPolyObject.h"

#include <vector>

class KEPIPolySurfaceVertexDataLayer;

/// Data attached to the vertices, bars or facets of a surface or a curve, and found by its class id.
class KEP_EXPORT KEPIPolyLayer : public KEPPolyRefCounted {
public:
    KEPIPolyLayer(const KEPIPolyLayer&) = delete;
    KEPIPolyLayer& operator=(const KEPIPolyLayer&) = delete;

    /// 0 when the ids are equal.
    static int CompareClassID(const _GUID& left, const _GUID& right) { return left == right ? 0 : 1; }

    virtual const _GUID& GetClassID() const = 0;
    virtual KEPIPolySurfaceVertexDataLayer* CastAsSurfaceVertexDataLayer() { return nullptr; }
    /// Tells a client which edits of the surface the layer could not follow.
    virtual KEPStatus GetDisabler(KEPIPolySurfaceDisabler*& disabler) { return KEPHandOutNothing(disabler); }

protected:
    KEPIPolyLayer() = default;
};

/// A layer that a mesh keeps as its vertex attribute.
class KEP_EXPORT KEPPolyAttribute : public KEPIPolyLayer {};

/// Walks layers, which it lends.
class KEP_EXPORT KEPIPolyLayerIterator : public KEPPolyRefCounted {
public:
    virtual void Begin() = 0;
    virtual bool End() const = 0;
    virtual void operator++() = 0;
    virtual KEPIPolyLayer* operator*() = 0;

    KEPIPolyLayer* operator->() { return **this; }
};

/// Walks the layers that were added to it, and holds a reference on each.
class KEP_EXPORT KEPPolyLayerListIterator : public KEPIPolyLayerIterator {
public:
    /// Skips null and, when a class id is given, the layers of other classes.
    void Add(KEPIPolyLayer* layer, const _GUID* classID = nullptr)
    {
        if (layer && (!classID || layer->GetClassID() == *classID))
            _layers.push_back(KEPShare(layer));
    }

    void Begin() override { _position = 0; }
    bool End() const override { return _position >= _layers.size(); }
    void operator++() override { ++_position; }
    KEPIPolyLayer* operator*() override { return End() ? nullptr : _layers[_position].Get(); }

private:
    std::vector<KEPRef<KEPIPolyLayer>> _layers;
    std::size_t _position = 0;
};
