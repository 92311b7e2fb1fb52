#pragma once

#include "gorvik/geometry/layers/KEPPolyLayerIterators.h"

/// A list of layers, with a reference on each entry. Look-ups and removals take the newest entry that matches.
class KEP_EXPORT KEPPolyLayerContainer : public KEPPolyRefCounted {
public:
    KEPPolyLayerContainer() = default;
    ~KEPPolyLayerContainer() override;
    KEPPolyLayerContainer(const KEPPolyLayerContainer&) = delete;
    KEPPolyLayerContainer& operator=(const KEPPolyLayerContainer&) = delete;

    /// S_FALSE for null. A layer may be added more than once.
    KEPStatus AddLayer(KEPIPolyLayer* layer);
    /// Removes one entry. S_FALSE when the layer is not held, but S_OK for null.
    KEPStatus RemoveLayer(KEPIPolyLayer* layer);

    /// Both hand out a reference, or null with S_FALSE. Indices count from 0.
    KEPStatus GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const;
    KEPStatus GetLayer(unsigned int index, KEPIPolyLayer*& layer) const;
    /// Lends the layer; null past the end.
    KEPIPolyLayer* operator[](unsigned int index) const { return index < Size() ? _layers[index].Get() : nullptr; }
    unsigned int Size() const { return static_cast<unsigned int>(_layers.size()); }
    bool HasLayer(const _GUID& classID) const { return Find(classID) != nullptr; }

    /// Iterators for the caller to release, over the layers held now, oldest first.
    static KEPIPolyLayerIterator* NewIterator(const KEPPolyLayerContainer& container);
    static KEPIPolyLayerIterator* NewIterator(const KEPPolyLayerContainer& container, const _GUID& classID);
    /// Appends the layers, or those of one class, to what the iterator walks.
    void AddLayersTo(KEPPolyLayerListIterator& iterator, const _GUID* classID = nullptr) const;

private:
    KEPIPolyLayer* Find(const _GUID& classID) const;

    std::vector<KEPRef<KEPIPolyLayer>> _layers;
};

using KEPPolyLayerContainerIterator = KEPPolyAllLayersIterator<KEPPolyLayerContainer>;
using KEPPolyLayerContainerClassIterator = KEPPolyClassLayersIterator<KEPPolyLayerContainer>;
