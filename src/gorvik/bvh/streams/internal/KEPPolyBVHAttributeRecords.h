#pragma once

#include "gorvik/bvh/attributes/KEPPolyBVHAttributes.h"
#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

#include <optional>

class KEPPolySubMesh;

// The attribute records of both forms of body hierarchy streams. A body record gets the next index, from 1, by which
// later records name their parent. They name surfaces and curves by their tags in the record of the last body.

enum class KEPBVHAttributeKind : int { eNone = 0, eBody = 1, eFace = 2, eSubMesh = 3, eEdge = 4, eVertices = 5 };

class KEPPolyBVHAttributeWriter {
public:
    /// The second argument stands for every tag until a body has been written.
    KEPPolyBVHAttributeWriter(KEPMathStream& stream, int tagWithoutRecord)
        : _stream(stream), _tagWithoutRecord(tagWithoutRecord)
    {}

    /// Writes the kind of the record for that attribute, which may be null, and answers it.
    KEPBVHAttributeKind WriteKind(const KEPPolyBVHAttribute* attribute, bool isPieceOfFace);
    /// The body and its index. S_FALSE when the body is refused as invalid: the stream then says that there is none.
    KEPStatus WriteBody(const KEPPolyBVHAttribute& attribute);
    void WritePosition(const KEPMathTransformation* position);
    /// E_FAIL when the parent has no tag, or lacks one of the triangles.
    KEPStatus WriteSubMesh(const KEPPolySubMesh& subMesh);
    /// The tag and the parent index, as far as records of that kind have them.
    void WriteReferences(KEPBVHAttributeKind kind, const KEPPolyBVHAttribute& attribute);

    KEPPolyStreamRecord* GetRecord() { return _record ? &*_record : nullptr; }
    bool HasRefusedABody() const { return _hasRefusedABody; }

private:
    template <class Object>
    void WriteTag(const Object* object);
    const KEPHashMap<int, int>& RanksOf(const KEPIPolyMesh& mesh);

    KEPMathStream& _stream;
    int _tagWithoutRecord;
    std::optional<KEPPolyStreamRecord> _record;
    KEPHashMap<const KEPPolyBVHAttribute*, int> _indices;
    int _lastIndex = 0;
    KEPHashMap<const KEPIPolyMesh*, KEPHashMap<int, int>> _ranks;
    bool _hasRefusedABody = false;
};

/// A record that cannot be right fails the stream. One that names an unknown tag, or a body that was left out, only
/// gives no attribute. The attributes must live as long as the reader is used.
class KEPPolyBVHAttributeReader {
public:
    explicit KEPPolyBVHAttributeReader(KEPMathStream& stream) : _stream(stream) {}

    /// The body and its index.
    std::unique_ptr<KEPPolyBVHBodyAttribute> ReadBody();
    /// Gives the position, when there is one, to the attribute, which may be null.
    void ReadPosition(KEPPolyBVHBodyAttribute* attribute);
    std::unique_ptr<KEPPolyBVHAttribute> ReadFace();
    std::unique_ptr<KEPPolyBVHAttribute> ReadSubMesh();
    std::unique_ptr<KEPPolyBVHAttribute> ReadEdge();
    std::unique_ptr<KEPPolyBVHAttribute> ReadVertices();
    /// Makes the body attribute of the index that comes next the current one.
    void ReadParentIndex();

    /// For a body that somebody else has read: the records that follow refer to it.
    void RegisterBody(std::unique_ptr<KEPPolyUnstreamRecord> record, KEPRef<KEPPolyBody> body);
    /// Enters the attribute, which may be null, under the index that comes next, and makes it the current one.
    void ReadIndexOf(KEPPolyBVHAttribute* attribute);

    KEPPolyUnstreamRecord* GetRecord() const { return _record.get(); }
    int GetNbIndices() const { return _bodyAttributes.Size(); }

private:
    template <class Object>
    Object* ReadTag();
    KEPRef<KEPPolySubMesh> ReadTriangles();
    /// The position of a face on the surface in the body of the current attribute, 0 for none. Faces that share a
    /// surface are named by as many face records, which take them in turn.
    int NextFaceIndexOf(const KEPIPolySurface* surface);
    /// The face that the pieces of a mesh belong to: the one named last of those whose surface rests on the mesh.
    int PieceFaceIndexOf(const KEPIPolyMesh& mesh) const;
    bool IsBodyCurrent() const { return _body && _current && _current->GetPolyBody() == _body.Get(); }

    KEPMathStream& _stream;
    KEPRef<KEPPolyBody> _body;
    std::unique_ptr<KEPPolyUnstreamRecord> _record;
    KEPHashMap<int, KEPPolyBVHAttribute*> _bodyAttributes;
    KEPPolyBVHAttribute* _current = nullptr;
    struct FacesOnSurface {
        std::vector<int> indices;
        std::size_t nbNamed = 0;
    };
    KEPHashMap<const KEPIPolySurface*, FacesOnSurface> _faceIndices;
    KEPHashMap<const KEPIPolyMesh*, int> _faceOfPieces;
    KEPHashMap<const KEPIPolyCurve*, int> _edgeIndices;
};
