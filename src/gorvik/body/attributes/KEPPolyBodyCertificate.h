#pragma once

#include "gorvik/geometry/layers/data/KEPPolyOriginLabel.h"
#include "gorvik/platform/base/KEPRef.h"
#include "gorvik/platform/base/KEPSoftwareConfiguration.h"

/// Under what conditions the cached results of a body's checks were obtained.
class KEP_EXPORT KEPPolyBodyCertificate final : public KEPPolyRefCounted {
public:
    /// With a reference for the caller; null when there is none.
    KEPSoftwareConfiguration* GetSoftwareConfiguration() const { return KEPRef(_configuration).Detach(); }
    void SetSoftwareConfiguration(KEPSoftwareConfiguration* configuration) { _configuration = KEPShare(configuration); }

    KEPZOLScaleCategory GetScaleCategory() const { return _scale; }
    void SetScaleCategory(KEPZOLScaleCategory scale) { _scale = scale; }

    int GetOriginLabel() const { return _originLabel; }
    /// Merges the label into the word, as KEPPolySetOriginLabel does.
    void SetOriginLabel(Poly::OriginLabel label) { KEPPolySetOriginLabel(_originLabel, label); }

private:
    KEPRef<KEPSoftwareConfiguration> _configuration;
    KEPZOLScaleCategory _scale = eKEPStandardScale;
    int _originLabel = 0;
};
