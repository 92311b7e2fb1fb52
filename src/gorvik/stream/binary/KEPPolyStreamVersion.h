#pragma once

#include "gorvik/platform/base/KEPExport.h"

class KEPMathStream;

namespace Poly {

/// The stream versions at which the format changes.
enum StreamLevel : int {
    /// Sub-mesh records, and bodies that keep their vertex and facet indices.
    eSubMeshLevel = 1686,
    /// Proxy records, back-references, dependency records, and a body's attributes and transformation.
    eReferenceLevel = 1700,
    /// Mesh curves, curve points and mesh points; other meshes are read back read-only.
    eMeshCurveLevel = 1704,
    /// Layer sections, and the topology by loops.
    eLayerLevel = 1712,
    /// Overlay records.
    eOverlayLevel = 1715
};

KEP_EXPORT int GetZOLStreamVersion(const KEPMathStream& stream);
/// Whether the stream's version is at least the level.
KEP_EXPORT bool IsVersionSupported(const KEPMathStream& stream, int level);
/// Whether a mesh overlay is written as its differences from its parent: from eOverlayLevel on, or from eLayerLevel
/// when "DebugKEPPolyBodyOverlay" is set in the environment, which is read once.
KEP_EXPORT bool AreOverlaysStreamed(const KEPMathStream& stream);

} // namespace Poly
