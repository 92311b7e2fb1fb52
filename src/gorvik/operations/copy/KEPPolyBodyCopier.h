#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"
#include "gorvik/platform/io/KEPRecordFacility.h"

class KEPIPolyBodyFrameLayers;
class KEPPolyBodyCopierObserver;
class KEPPolyBodyUnaryObserver;

using KEPMapOfPtrToPtr = KEPHashMap<const void*, void*>;

/// Makes deep copies of bodies: faces, then vertices, then edges, each on geometry of its own.
///
/// When `copy` is null, it receives a new native body for the caller to release, after a failure too. Otherwise the
/// cells are added to that body, which must have default attributes. What cannot be made is left out, and the answer
/// is then E_FAIL. Left out with S_OK are what the filter excludes, faces that are no triangle meshes, the cells that
/// cannot stand without those, unused mesh vertices, UVs, and the W values and tangents of curves.
/// A transformation is applied as it is: normals are not scaled back, and a mirror does not flip the triangles.
class KEP_EXPORT KEPPolyBodyCopier {
public:
    /// The classes of the new meshes and lines. With any other value, no face is copied.
    enum MeshImplementation : int { eEditableMesh = 0, ePreAllocatedMesh = 1, eCompactMesh = 4 };

    class KEP_EXPORT Filter {
    public:
        virtual bool IsExcluded(KEPPolyCell* cell) = 0;

    protected:
        ~Filter() = default;
    };

    explicit KEPPolyBodyCopier(MeshImplementation implementation = eEditableMesh);
    KEPPolyBodyCopier(const KEPPolyBodyCopier&) = delete;
    KEPPolyBodyCopier& operator=(const KEPPolyBodyCopier&) = delete;
    ~KEPPolyBodyCopier();

    /// The copier deletes its observer only while the record facility monitors it or plays it back.
    void SetObserver(KEPPolyBodyCopierObserver* observer) { _observer = observer; }
    KEPPolyBodyCopierObserver* GetObserver() const { return _observer; }

    /// The map receives the copy of each cell.
    KEPStatus Copy(const KEPPolyBody& source, KEPPolyBody*& copy, KEPMapOfPtrToPtr* cellMap = nullptr,
                   const KEPMathTransformation* transformation = nullptr, Filter* filter = nullptr);
    /// Takes positions, normals and texture coordinates from a frame of an animation.
    KEPStatus Copy(const KEPPolyBody& source, const KEPIPolyBodyFrameLayers& frameLayers, unsigned int frame,
                   KEPPolyBody*& copy, KEPMapOfPtrToPtr* cellMap = nullptr,
                   const KEPMathTransformation* transformation = nullptr, Filter* filter = nullptr);
    /// Reports to the observer, with the source as operand 0.
    KEPStatus Copy(const KEPPolyBody& source, const KEPMathTransformation* transformation, KEPPolyBody*& copy,
                   KEPPolyBodyUnaryObserver* observer = nullptr, Filter* filter = nullptr);

private:
    friend class KEPPolyBodyCopy;
    struct Request;

    KEPStatus DoCopy(const Request& request, KEPPolyBody*& copy);

    KEPPolyBodyCopierObserver* _observer = nullptr;
    KEPechParticipant _participant{"KEPPolyBodyCopier"};
    MeshImplementation _implementation;
};

/// The observer through which the record facility follows a copier.
class KEP_EXPORT KEPPolyBodyCopierObserver {
public:
    virtual ~KEPPolyBodyCopierObserver() = default;
    virtual void ReactToInput(const KEPPolyBody& source) = 0;
    virtual void ReactToOutput(KEPPolyBody* copy) = 0;
    virtual void ReactToSettings(KEPPolyBodyCopier::MeshImplementation implementation) = 0;
    virtual void ReactToCreation() = 0;
    virtual void ReactToCopyStart() = 0;
    virtual void ReactToCopyEnd() = 0;
    virtual void ReactToDeletion() = 0;
};
