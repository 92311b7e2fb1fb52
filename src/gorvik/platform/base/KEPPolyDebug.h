#pragma once

#include "gorvik/platform/base/KEPExport.h"

/// Process-wide settings that narrow dumps and builds down to what is being debugged. 0 leaves a setting off.
/// They are read without a lock: change them only while no other thread uses the library.
struct KEP_EXPORT KEPPolyDebug {
    int firstVoxel = 0; ///< With lastVoxel, the only records that a voxel tree writes.
    int lastVoxel = 0;
    int singleVoxel = 0;    ///< A voxel tree writes only the subtree of this voxel.
    int singleTriangle = 0; ///< A voxel tree made from elements takes only the triangle of this rank.

    static KEPPolyDebug& Settings()
    {
        static KEPPolyDebug settings;
        return settings;
    }
};
