/*
 * Holds the arguments of one UneditedSurface, UneditedCurves or UneditedPoints event, so that it
 * can be sent later for another cell. The kind of event is not stored: Replay derives it from the
 * cell and the origin together.
 */
#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/operations/observers/KEPPolyBodyNaryObserver.h"

#include <optional>

/// An Unedited event of any kind, kept to be composed and sent again.
struct KEPPolyUneditedRecord {
    KEPPolyUneditedRecord() = default;
    // Keeps the addresses of the cell and the body but copies the map, so the caller's map may go
    // away while cell and body must outlive the last Replay.
    KEPPolyUneditedRecord(const KEPPolyCell& from, const KEPPolyBody& fromBody, int fromTag, int sense,
                          const KEPMapOfIntToInt* map = nullptr)
        : origin(&from),
          body(&fromBody),
          tag(fromTag),
          orientation(sense),
          vertexMap(map ? std::optional(*map) : std::nullopt)
    {}

    /// Sends nothing when the cell and its origin are of different kinds.
    void Replay(KEPPolyCell& cell, KEPPolyBodyNaryObserver& observer) const
    {
        // The origin is dereferenced unchecked, so a default-constructed record must be filled in
        // before it is replayed. For vertices the orientation is dropped.
        if (cell.IsFace() && origin->IsFace())
            observer.UneditedSurface(*cell.CastToFace(), *origin->CastToFace(), *body, tag, orientation,
                                     vertexMap ? &*vertexMap : nullptr);
        else if (cell.IsEdge() && origin->IsEdge())
            observer.UneditedCurves(*cell.CastToEdge(), *origin->CastToEdge(), *body, tag, orientation);
        else if (cell.IsVertex() && origin->IsVertex())
            observer.UneditedPoints(*cell.CastToVertex(), *origin->CastToVertex(), *body, tag);
    }

    const KEPPolyCell* origin = nullptr;
    const KEPPolyBody* body = nullptr;
    int tag = 0;
    int orientation = 0;
    // Only a surface event passes this on; when absent, the observer receives null.
    std::optional<KEPMapOfIntToInt> vertexMap;
};
