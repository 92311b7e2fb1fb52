#pragma once

#include "gorvik/platform/interfaces/KEPIPolyLayer.h"

/// Walks the layers that a container held when the iterator was made.
template <class Container>
class KEPPolyAllLayersIterator final : public KEPPolyLayerListIterator {
public:
    explicit KEPPolyAllLayersIterator(const Container& container) { container.AddLayersTo(*this); }
};

/// Walks those of one class.
template <class Container>
class KEPPolyClassLayersIterator final : public KEPPolyLayerListIterator {
public:
    KEPPolyClassLayersIterator(const Container& container, const _GUID& classID)
    {
        container.AddLayersTo(*this, &classID);
    }
};
