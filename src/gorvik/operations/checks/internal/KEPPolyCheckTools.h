#pragma once

#include "gorvik/body/attributes/KEPPolyBodyDiagnosis.h"
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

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
