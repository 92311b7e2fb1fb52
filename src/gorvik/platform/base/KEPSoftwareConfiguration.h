#pragma once

#include "gorvik/platform/base/KEPRefCounted.h"

/// Stands for the release of the host's algorithms that produced a result. This library only keeps it.
class KEP_EXPORT KEPSoftwareConfiguration : public KEPRefCounted {};

/// The range of sizes that a model is meant for.
enum KEPZOLScaleCategory : int { eKEPStandardScale = 0, eKEPSmallScale = 1, eKEPLargeScale = 2, eKEPUnknownScale = 3 };
