#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"

/// Builds a closed tetrahedron: four faces, each on a mesh of its own, sewn along six edges.
KEPStatus MakeSampleBody(KEPRef<KEPPolyBody>& body);
