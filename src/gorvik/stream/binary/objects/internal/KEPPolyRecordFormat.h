#pragma once

#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"
#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

#include <cstdint>

/// The bits of a record's type word, and the limits that the writers and the readers share.
namespace KEPPolyRecordFormat {

using Word = std::uint32_t;

// Every record.
inline constexpr Word HasID = 0x1;
inline constexpr Word KindMask = 0x30000000;
inline constexpr Word PointKind = 0;
inline constexpr Word CurveKind = 0x10000000;
inline constexpr Word SurfaceKind = 0x20000000;
inline constexpr Word HasDependency = 0x40000000;

// Surfaces.
inline constexpr Word MeshDoublePositions = 0x2;
inline constexpr Word MeshDoubleNormals = 0x4;
inline constexpr Word MeshUniqueNormal = 0x8;
inline constexpr Word MeshUVs = 0x10;
inline constexpr Word MeshFloatPositions = 0x40;
inline constexpr Word MeshFloatNormals = 0x80;
inline constexpr Word MeshTexture = 0x200;
inline constexpr Word MeshVertexIndices = 0x400;
inline constexpr Word MeshFacetIndices = 0x800;
inline constexpr Word MeshLayers = 0x1000;
inline constexpr Word OverlayFlipped = 0x2000;

inline constexpr Word MeshCodeMask = 0xF0000;
inline constexpr Word MeshImplCode = 0;
inline constexpr Word CompactMeshCode = 0x10000;
inline constexpr Word SubMeshCode = 0x20000;
inline constexpr Word ProxyMeshCode = 0x30000;
inline constexpr Word OverlayCode = 0x40000;
inline constexpr Word CompactMeshConstCode = 0x90000;

// The flags of a texture block.
inline constexpr Word TextureDimensionMask = 0xFF;
inline constexpr Word TextureHasCoords = 0x100;
inline constexpr Word TextureHasTangents = 0x200;
inline constexpr Word TextureHasBinormals = 0x400;

constexpr bool IsTextureDimension(unsigned int dimension)
{
    return dimension >= 1 && dimension <= 3;
}

// Curves.
inline constexpr Word CurveDoublePositions = 0x2;
inline constexpr Word CurveHasTangents = 0x4;
inline constexpr Word CurveHasW = 0x8;
inline constexpr Word CurveFloatPositions = 0x20;

inline constexpr Word CurveCodeMask = 0xF00010;
inline constexpr Word LineCode = 0;
inline constexpr Word LineConstCode = 0x800000;
inline constexpr Word MeshCurveCode = 0x100000;
inline constexpr Word MeshCurveConstCode = 0x900000;
inline constexpr Word SurfaceLineCode = 0x10;
inline constexpr Word CompactLineCode = 0x100010;
inline constexpr Word CompactLineConstCode = 0x900010;

// Points. Each code has a twin, with OtherPointClass, for the classes of other libraries.
inline constexpr Word PointHasPosition = 0x2;
inline constexpr Word PointHasSurfaceIndex = 0x10;
inline constexpr Word PointAtCurveStart = 0x20;
inline constexpr Word PointAtCurveEnd = 0x40;
inline constexpr Word PointInsideCurve = PointAtCurveStart | PointAtCurveEnd;

inline constexpr Word PointCodeMask = 0x7000000;
inline constexpr Word FreePointCode = 0;
inline constexpr Word MeshPointCode = 0x1000000;
inline constexpr Word CurveVertexCode = 0x2000000;
inline constexpr Word CurvePointCode = 0x3000000;
inline constexpr Word SurfaceVertexCode = 0x4000000;
inline constexpr Word OtherPointClass = 0x8000000;

/// The elements that a reader makes for one array without any byte of the stream to show for them: a few for each
/// element or byte that is there, and some more. So a short stream cannot make a giant mesh or curve, and a mesh with
/// many holes costs in proportion to what it keeps.
inline constexpr std::int64_t MaxFillers = 1 << 16;
inline constexpr std::int64_t FillersPerKept = 16;
/// The longest chain of meshes on meshes. Queries recurse along it.
inline constexpr int MaxParents = 128;
/// The deepest nesting of dependency records: such a chain, under a curve, under a point.
inline constexpr int MaxNesting = MaxParents + 2;

/// The refusal when too many of the ids that a reader would have to make are holes: E_OUTOFMEMORY from a reader, which
/// will not make them, and E_FAIL from a writer, which refuses what a reader would not take.
constexpr KEPStatus CheckFillers(std::int64_t nbMade, std::int64_t nbKept, KEPStatus refusal = E_OUTOFMEMORY)
{
    return nbMade - nbKept > MaxFillers + FillersPerKept * nbKept ? refusal : S_OK;
}

/// The mesh under a sub-mesh, a proxy or an overlay; null for any other.
const KEPIPolyMesh* ParentOf(const KEPIPolySurface& surface);
/// The same for a surface whose class `KEPPolyMeshTypeVisitor::Type` gave already.
const KEPIPolyMesh* ParentOf(const KEPIPolySurface& surface, KEPPolyMeshTypeVisitor::MeshType type);
/// Whether a mesh may be built on this one without too long a chain.
bool CanBeParent(const KEPIPolySurface& surface);

} // namespace KEPPolyRecordFormat
