#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

class KEP_EXPORT KEPPolyMeshConsistentOrientationChecker {
public:
    /// S_OK when every bar has one triangle, or two that run along it in opposite directions; else S_FALSE.
    KEPStatus Check(const KEPIPolyMesh& mesh) const;
};
