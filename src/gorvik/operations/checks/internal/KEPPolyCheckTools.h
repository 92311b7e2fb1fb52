#pragma once

#include "gorvik/body/attributes/KEPPolyBodyDiagnosis.h"
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <memory>

/// Logs the code in the body's diagnosis, when it has one.
inline void KEPPolyLogFinding(const KEPPolyBody& body, KEPPolyCell* cell, int code)
{
    if (KEPPolyBodyDiagnosis* diagnosis = KEPPolyGetDiagnosis(body))
        diagnosis->LogError(cell, code);
}

/// Null when the surface gives none.
inline KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> KEPPolyFetchNeighborhood(const KEPIPolySurface& surface)
{
    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> neighborhood;
    return KEPFailed(surface.GetVertexFacetNeighborhood(neighborhood.Out())) ? nullptr : neighborhood;
}

/// A set of vertex or facet ids of any sign, which spends a bit on each of the usual ones: those that count from 1.
class KEPPolyIdMarks {
public:
    explicit KEPPolyIdMarks(int nbIds) : _usual(2 * static_cast<std::size_t>(std::max(nbIds, 0)) + 1) {}

    bool Contains(int id) const { return IsUsual(id) ? _usual[id] : _others.Contains(id); }
    /// Whether the id is new.
    bool Mark(int id)
    {
        if (!IsUsual(id))
            return _others.Insert(id) == S_OK;
        const bool isNew = !_usual[id];
        _usual[id] = true;
        return isNew;
    }

private:
    bool IsUsual(int id) const { return static_cast<std::size_t>(id) < _usual.size(); }

    std::vector<bool> _usual;
    KEPSetOfInt _others;
};

/// What one check finds on each surface of a body, worked out at the first face of the surface and handed to each of
/// its faces in turn, so that faces which share a surface cost one look at it between them. The findings of a surface
/// are let go after its last face. The body's faces and their surfaces must not change while it is in use.
template <class Findings>
class KEPPolySurfaceFindings {
public:
    explicit KEPPolySurfaceFindings(const KEPPolyBody& body)
    {
        for (const KEPPolyFace* face : body.GetFaces())
            ++_surfaces[&face->GetSurface()].nbFacesLeft;
    }

    /// The findings on the surface of the face, which examine(surface) gives when this is its first face. They stay
    /// valid until the next call.
    template <class Examine>
    const Findings& Of(const KEPPolyFace& face, Examine&& examine)
    {
        const KEPIPolySurface& surface = face.GetSurface();
        Surface& known = _surfaces[&surface];
        if (!known.findings)
            known.findings = std::make_unique<Findings>(examine(surface));
        if (--known.nbFacesLeft > 0)
            return *known.findings;
        _lastOne = std::move(known.findings);
        return *_lastOne;
    }

private:
    struct Surface {
        int nbFacesLeft = 0;
        std::unique_ptr<Findings> findings;
    };

    KEPHashMap<const KEPIPolySurface*, Surface> _surfaces;
    std::unique_ptr<Findings> _lastOne;
};
