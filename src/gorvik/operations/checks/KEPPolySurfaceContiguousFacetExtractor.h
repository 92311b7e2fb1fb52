#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

/// Splits the facets of a surface into the sets that hang together across bars.
class KEP_EXPORT KEPPolySurfaceContiguousFacetExtractor {
public:
    class KEP_EXPORT Observer {
    public:
        virtual void BeginSet() = 0;
        virtual void AddFacet(int facet) = 0;
        virtual void EndSet() = 0;

    protected:
        ~Observer() = default;
    };

    /// S_FALSE for a surface that has no facet, or that cannot tell its facets or their neighbours.
    KEPStatus Run(const KEPIPolySurface& surface, Observer& observer) const;
};
