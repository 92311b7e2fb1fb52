#pragma once

#include "gorvik/platform/interfaces/KEPIPolyFactory.h"
#include "gorvik/platform/interfaces/KEPIPolyObject.h"

/// The component that makes KEPPolyMeshImpl meshes. It enters the component dictionary when the library is loaded.
class KEP_EXPORT KEPPolyFactoryImpl final : public KEPIPolyFactory {
public:
    static const KEPMetaClass* MetaObject();
    static const char* ClassName() { return MetaObject()->IsA(); }
    static const _GUID& ClassId() { return MetaObject()->classId; }
    const KEPMetaClass* GetMetaObject() const override { return MetaObject(); }

    KEPStatus DoCreateMeshWithVertexNormals(bool withNormals) override;
    KEPStatus DoCreateMeshWithVertexUVs(bool withUVs) override;
    /// Has no effect: a mesh gets its vertex cell layer from the body face that lies on it.
    KEPStatus DoCreateMeshWithVertexCell(bool) override { return S_OK; }
    void SetVertexPrecision(KEPIPolyObject::PrecisionVertexPosition precision) { _precision = precision; }

    KEPIPolyMesh* CreateTriMesh() override;
    KEPIPolyMesh* CreateEmptyPolyMesh(KEPIPolyBody*) override { return CreateTriMesh(); }
    KEPStatus RemovePolyMesh(KEPIPolyMesh* mesh) override;

    /// What MetaObject answers, from the loading of the library on.
    static const KEPMetaClass* meta_object;

private:
    bool _withNormals = false;
    bool _withUVs = false;
    KEPIPolyObject::PrecisionVertexPosition _precision = KEPIPolyObject::eFloatPrecision;
};

/// Keeps the one factory that its callers share. It takes no lock.
class KEP_EXPORT KEPPolyFactoryRetriever {
public:
    /// A reference for the caller on the shared factory, which is made when there is none.
    static KEPIPolyFactory* GetPolyFactory();
    /// Lets go of the shared factory, if there is one. Those who still hold it may go on using it.
    static void DestroyFactory();

    static KEPPolyFactoryImpl* _TheUniquePolyFactory;
};

/// The factory's KEPCreationFunction.
extern "C" KEP_EXPORT KEPBaseUnknown* CreateBOAKEPIPolyFactoryKEPPolyFactoryImpl(KEPBaseUnknown* object,
                                                                                 KEPBaseUnknown* implementation);
