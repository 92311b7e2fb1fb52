#pragma once

#include "gorvik/platform/base/KEPRef.h"

/// One kind of layer on the source and on the target of a copy. It is true when both have it.
template <class Object, class ConstLayer, class Layer>
struct KEPPolyLayerPair {
    /// The target is asked only when the source has the layer, since asking may make it.
    KEPPolyLayerPair(const Object& source, KEPStatus (Object::*getSource)(ConstLayer*&) const, Object& target,
                     KEPStatus (Object::*getTarget)(Layer*&))
    {
        (source.*getSource)(from.Out());
        if (from)
            (target.*getTarget)(to.Out());
    }

    explicit operator bool() const { return from && to; }

    /// Copies the value of one vertex, when there are two layers and it can be read.
    template <class Value>
    KEPStatus Copy(int vertex, int copy) const
    {
        if (!*this)
            return S_OK;
        Value value{};
        KEP_TRY(from->Get(vertex, value));
        return to->Set(copy, value);
    }

    KEPRef<ConstLayer> from;
    KEPRef<Layer> to;
};
