#pragma once

#include "gorvik/platform/interfaces/KEPIPolySurface.h"

/// A list of surfaces, from position 1, with a reference on each. A copy takes references of its own.
class KEP_EXPORT KEPPolySurfaceContainer {
public:
    /// Null is ignored.
    void Append(KEPIPolySurface* surface)
    {
        if (surface)
            _surfaces.Append(KEPShare(surface));
    }
    int Size() const { return _surfaces.Size(); }
    /// Lends the surface.
    KEPIPolySurface* operator[](int position) const { return _surfaces[position].Get(); }

private:
    KEPList<KEPRef<KEPIPolySurface>> _surfaces;
};

/// Walks a container that it owns.
class KEP_EXPORT KEPPolySurfaceContainerIterator final : public KEPIPolySurfaceIterator {
public:
    KEPPolySurfaceContainerIterator() = default;
    explicit KEPPolySurfaceContainerIterator(KEPPolySurfaceContainer surfaces) : _surfaces(std::move(surfaces)) {}

    KEPPolySurfaceContainer& GetContainer() { return _surfaces; }

    void Begin() override { _position = 1; }
    bool End() const override { return _position > _surfaces.Size(); }
    void operator++() override { ++_position; }
    KEPIPolySurface* operator*() const override { return End() ? nullptr : _surfaces[_position]; }

private:
    KEPPolySurfaceContainer _surfaces;
    int _position = 1;
};
