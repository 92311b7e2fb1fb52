#include "gorvik/geometry/meshes/factory/KEPPolyFactoryImpl.h"

#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

const KEPMetaClass* KEPPolyFactoryImpl::meta_object = nullptr;
KEPPolyFactoryImpl* KEPPolyFactoryRetriever::_TheUniquePolyFactory = nullptr;

namespace {

const KEPFillDictionary DictionaryEntry(*KEPPolyFactoryImpl::MetaObject(), *KEPIPolyFactory::MetaObject(),
                                        CreateBOAKEPIPolyFactoryKEPPolyFactoryImpl);

} // namespace

const KEPMetaClass* KEPPolyFactoryImpl::MetaObject()
{
    if (!meta_object)
        meta_object =
            fct_RetrieveMetaObject("KEPPolyFactoryImpl", KEPMetaClass::eImplementation, KEPIPolyFactory::MetaObject(),
                                   "KEPnull", "Gorvik", sizeof(KEPPolyFactoryImpl));
    return meta_object;
}

KEPStatus KEPPolyFactoryImpl::DoCreateMeshWithVertexNormals(bool withNormals)
{
    _withNormals = withNormals;
    return S_OK;
}

KEPStatus KEPPolyFactoryImpl::DoCreateMeshWithVertexUVs(bool withUVs)
{
    _withUVs = withUVs;
    return S_OK;
}

KEPIPolyMesh* KEPPolyFactoryImpl::CreateTriMesh()
{
    return KEPPolyMeshImpl::New(_precision, _withNormals, _withUVs);
}

KEPStatus KEPPolyFactoryImpl::RemovePolyMesh(KEPIPolyMesh* mesh)
{
    KEPAdopt(mesh).Reset();
    return S_OK;
}

KEPIPolyFactory* KEPPolyFactoryRetriever::GetPolyFactory()
{
    if (!_TheUniquePolyFactory)
        _TheUniquePolyFactory = new KEPPolyFactoryImpl;
    return KEPShare(_TheUniquePolyFactory).Detach();
}

void KEPPolyFactoryRetriever::DestroyFactory()
{
    KEPAdopt(std::exchange(_TheUniquePolyFactory, nullptr)).Reset();
}

KEPBaseUnknown* CreateBOAKEPIPolyFactoryKEPPolyFactoryImpl(KEPBaseUnknown* object, KEPBaseUnknown* implementation)
{
    return ToCreateBOA(object, implementation, *KEPPolyFactoryImpl::MetaObject(), IID_KEPIPolyFactory,
                       []() -> KEPBaseUnknown* { return new KEPPolyFactoryImpl; });
}
