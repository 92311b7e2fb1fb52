#pragma once

#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/base/KEPString.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"
#include "gorvik/platform/math/KEPMathPoint.h"

#include <array>
#include <vector>

class KEPPolySurfaceVertexNNormalsLayer;

/// The indices of a triangle's corner, from 1 as in the file; 0 where it has no texture coordinates or no normal.
struct ObjCorner {
    int position = 0;
    int texture = 0;
    int normal = 0;
};

struct ObjFace {
    ObjCorner corners[3];
    /// Triangles with one key share their normals: it numbers the group when groups are smooth, else the triangle.
    int normalKey = 0;
};

struct ObjMaterial {
    KEPUnicodeString name;
    std::array<float, 3> diffuse = {0.7F, 0.7F, 0.7F};
    std::array<float, 3> ambient = {0.3F, 0.3F, 0.3F};
    std::array<float, 3> specular = {};
    /// From 0 to 128.
    float shininess = 0;
};

struct ObjGroup {
    KEPUnicodeString name;
    /// Positions, from 0, among the file's triangles.
    std::vector<int> triangles;
    /// A position among the file's materials; 0 is "default".
    int material = 0;
};

/// What an OBJ file holds. Entry 0 of the positions, normals and texture coordinates is zero and is not the file's.
struct ObjContent {
    std::vector<KEPMathPointf> positions{1};
    std::vector<KEPMathPointf> normals{1};
    std::vector<std::array<float, 2>> textureCoords{1};
    std::vector<ObjFace> triangles;
    /// The group that was named last comes first, "default" last.
    std::vector<ObjGroup> groups;
    /// Empty without a material library; else "default", then the materials of the last library named.
    std::vector<ObjMaterial> materials;
    KEPUnicodeString materialLibrary;
    bool groupsAreSmooth = false;
};

/// Reads a Wavefront OBJ file, with its material library, and fills meshes from it; or writes meshes and bodies to one.
class KEP_EXPORT KEPPolyFileOBJ {
public:
    KEPPolyFileOBJ() = default;
    KEPPolyFileOBJ(const KEPPolyFileOBJ&) = delete;
    KEPPolyFileOBJ& operator=(const KEPPolyFileOBJ&) = delete;

    /// Replaces the content by the file's; polygons become fans of triangles. E_FAIL, holding nothing, when the file or
    /// its material library is missing, a statement is malformed or an index is out of range, as relative ones are;
    /// E_OUTOFMEMORY, holding nothing, when the file or what it describes is more than the process can hold.
    KEPStatus Read(const KEPUnicodeString& path);

    const ObjContent& GetContent() const { return _content; }
    bool HasNormals() const { return _content.normals.size() > 1; }
    /// Whether there are as many normals, or texture coordinates, as positions.
    bool HasUniqueNormals() const { return _content.normals.size() == _content.positions.size(); }
    bool HasUniqueTextureCoord() const { return _content.textureCoords.size() == _content.positions.size(); }

    /// Adds the triangles of one of this file's groups to the mesh, with a vertex for each position, which takes the
    /// data of its first corner, or for each distinct corner. Answers as the last AddTriangle; S_FALSE without any.
    /// E_OUTOFMEMORY when memory runs out, with the mesh holding what was added until then; the same for Get.
    KEPStatus FillMesh(const ObjGroup* group, KEPIPolyMesh& mesh, bool oneVertexPerCorner) const;
    KEPStatus FillMeshFromDefaultGroup(KEPIPolyMesh& mesh, bool oneVertexPerCorner) const;
    /// Adds every position and triangle to the mesh. The normals go to the layer, when one is given, which needs some.
    KEPStatus Get(KEPIPolyMesh* mesh, KEPPolySurfaceVertexNNormalsLayer* normals) const;

    /// Drops the content and names the file that each Put replaces. A Put gives E_FAIL when any byte was lost; the
    /// file takes the path's place only once it is whole, so a Put that fails leaves the file that was there.
    KEPStatus Write(const KEPUnicodeString& path);

    /// Writes a group for each face that is a triangle mesh; E_FAIL when there is none.
    KEPStatus Put(const KEPPolyBody& body) const;
    KEPStatus Put(const KEPPolyBody* body, const KEPPolySurfaceVertexNNormalsLayer*, int) const;

    /// Writes positions and triangles, grouped by face id.
    KEPStatus Put(const KEPIPolyMesh& mesh) const;
    KEPStatus Put(const KEPIPolyMesh* mesh, const KEPPolySurfaceVertexNNormalsLayer* normals, bool byFace,
                  const KEPListValKEPUnicodeString* groupNames, const char* materialLibrary) const;
    KEPStatus Put(const KEPIPolyMesh* mesh, const KEPPolySurfaceVertexNNormalsLayer* normals, bool byFace,
                  const char* materialLibrary) const;
    /// By face: a group for each face id, whose corners take the given normals under that id. Else: one group, with the
    /// mesh's own normals and texture coordinates. Extra values, such as colours, are written when each vertex has one.
    KEPStatus Put(const KEPIPolyMesh* mesh, const KEPListValKEPMathPointf& extra,
                  const KEPPolySurfaceVertexNNormalsLayer* normals, bool byFace,
                  const KEPListValKEPUnicodeString* groupNames, const char* materialLibrary) const;

private:
    KEPStatus FillMeshUnguarded(const ObjGroup* group, KEPIPolyMesh& mesh, bool oneVertexPerCorner) const;
    KEPStatus GetUnguarded(KEPIPolyMesh* mesh, KEPPolySurfaceVertexNNormalsLayer* normals) const;

    KEPUnicodeString _fileName;
    ObjContent _content;
};

/// Walks the groups of a file that was read.
class ObjGroupIterator {
public:
    explicit ObjGroupIterator(const KEPPolyFileOBJ& file) : _groups(file.GetContent().groups) {}

    void Begin() { _position = 0; }
    bool End() const { return _position >= _groups.size(); }
    void operator++() { ++_position; }
    /// Null, and no face, past the end.
    const ObjGroup* operator*() const { return End() ? nullptr : &_groups[_position]; }
    int GetNbFaces() const { return End() ? 0 : static_cast<int>(_groups[_position].triangles.size()); }

private:
    const std::vector<ObjGroup>& _groups;
    std::size_t _position = 0;
};
