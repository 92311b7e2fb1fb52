/*
 * Tests how KEPPolyFactoryImpl makes meshes and how the factory itself is obtained: built
 * directly, shared through KEPPolyFactoryRetriever, or created by name through the component
 * system. Reference counts are checked along the way, because created objects arrive with a
 * reference that the caller must adopt or give back.
 */
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/meshes/factory/KEPPolyFactoryImpl.h"

#include <gtest/gtest.h>

namespace {

TEST(MeshFactory, MakesMeshesAsItWasLastTold)
{
    KEPPolyFactoryImpl factory;
    const auto plain = KEPAdopt(KEPPolyMeshImpl::Cast(factory.CreateTriMesh()));
    EXPECT_FALSE(plain->HasVertexNormalLayer());
    EXPECT_FALSE(plain->HasDoublePrecisionVertexLayers());
    EXPECT_FALSE(plain->HasLayer(KEPIPolySurfaceVertexUVConstLayer::ClassID()));

    factory.DoCreateMeshWithVertexNormals(true);
    factory.DoCreateMeshWithVertexUVs(true);
    factory.SetVertexPrecision(KEPIPolyObject::eDoublePrecision);
    // Creating through a temporary copy shows that copying a factory carries its settings along.
    KEPIPolyMesh* made = KEPPolyFactoryImpl(factory).CreateEmptyPolyMesh(nullptr);
    // Shares instead of adopting, so the creation reference remains for RemovePolyMesh to release;
    // the count of 1 afterwards is this one.
    const auto full = KEPShare(KEPPolyMeshImpl::Cast(made));
    EXPECT_TRUE(full->HasVertexNormalLayer());
    EXPECT_TRUE(full->HasDoublePrecisionVertexLayers());
    EXPECT_TRUE(full->HasLayer(KEPIPolySurfaceVertexUVConstLayer::ClassID()));
    EXPECT_EQ(factory.RemovePolyMesh(made), S_OK);
    EXPECT_EQ(full->GetRefCount(), 1);
    EXPECT_EQ(factory.RemovePolyMesh(nullptr), S_OK);
}

TEST(MeshFactory, IsSharedUntilDestroyed)
{
    const auto first = KEPAdopt(KEPPolyFactoryRetriever::GetPolyFactory());
    EXPECT_EQ(KEPAdopt(KEPPolyFactoryRetriever::GetPolyFactory()), first);
    KEPPolyFactoryRetriever::DestroyFactory();
    KEPPolyFactoryRetriever::DestroyFactory();
    EXPECT_EQ(first->GetRefCount(), 1);
    // Holding the first factory keeps its address from being reused, so a different pointer really
    // means a new factory.
    EXPECT_NE(KEPAdopt(KEPPolyFactoryRetriever::GetPolyFactory()), first);
    KEPPolyFactoryRetriever::DestroyFactory();
}

TEST(MeshFactory, IsMadeByTheComponentSystem)
{
    void* object = nullptr;
    ASSERT_EQ(KEPCreateComponent("KEPPolyFactoryImpl", IID_KEPIPolyFactory, &object), S_OK);
    const auto factory = KEPAdopt(static_cast<KEPIPolyFactory*>(object));
    EXPECT_EQ(factory->GetRefCount(), 1);
    EXPECT_TRUE(KEPAdopt(factory->CreateTriMesh())->IsEditable());
    EXPECT_STREQ(factory->IsA(), "KEPPolyFactoryImpl");
    EXPECT_EQ(KEPAdopt(factory->QueryInterface("KEPBaseUnknown")), factory.Get());
    EXPECT_EQ(KEPAdopt(CreateBOAKEPIPolyFactoryKEPPolyFactoryImpl(factory.Get(), nullptr)), factory.Get());

    EXPECT_EQ(factory->QueryInterface("Other"), nullptr);
    // The variable still holds the factory's address here, so the null checked next shows that a
    // failed query clears its output.
    EXPECT_EQ(factory->QueryInterface(_GUID{}, &object), E_FAIL);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(KEPCreateComponent("Other", IID_KEPIPolyFactory, &object), E_FAIL);
    EXPECT_EQ(KEPCreateComponent("KEPPolyFactoryImpl", _GUID{}, &object), E_FAIL);
}

} // namespace
