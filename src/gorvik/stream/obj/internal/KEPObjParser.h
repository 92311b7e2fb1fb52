#pragma once

#include "gorvik/stream/obj/KEPPolyFileOBJ.h"

/// The name of the group, and of the material, that apply until the file names one.
inline constexpr std::string_view KEPObjDefaultName = "default";
/// In a comment, says that the triangles of a group share their normals.
inline constexpr std::string_view KEPObjSmoothGroupsMarker = "OBJ_groups_are_smooth";

/// Reads a whole OBJ file. On success every index in the content is in range; on failure the content is untouched.
KEPStatus KEPParseObjFile(const KEPUnicodeString& path, ObjContent& content);
