#pragma once

#include "gorvik/geometry/layers/KEPPolyLayerContainer.h"

/// The end of a mesh or overlay record: the layers for which the record has no field of its own.
class KEPPolyLayerSection {
public:
    /// Selects the layers of the surface; none for a stream too old to hold them.
    KEPPolyLayerSection(const KEPMathStream& stream, const KEPIPolySurface& surface);

    bool IsEmpty() const { return _layers.Size() == 0; }
    /// Passes over the layers of a class that has no stream form.
    void Write(KEPMathStream& stream) const;
    /// Adds the layers to the surface, and answers the stream's status.
    static KEPStatus Read(KEPMathStream& stream, KEPIPolySurface& surface);

private:
    KEPPolyLayerContainer _layers;
};
