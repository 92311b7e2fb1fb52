/*
 * Looks up functions by name in the library and checks that each does its work when called through
 * the pointer found. The fixture opens the library anew for each test, and Find compares the
 * address from the loader with that of the declared function before handing it out. Most tests
 * then call the function and take ownership of the object it returns at once, so that it is
 * released even if a later check fails.
 */
#include "gorvik/bvh/sets/KEPPolyBodyBVHTreeSet.h"
#include "gorvik/bvh/sets/KEPPolyQuarrowMouchard.h"
#include "gorvik/geometry/meshes/factory/KEPPolyFactoryImpl.h"
#include "gorvik/geometry/tools/surface/KEPPolyDelegatingSurfaceConstTools.h"
#include "gorvik/operations/builders/KEPPolyRepIntersection.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyAnyStreamers.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyDefaultStreamers.h"

#include "tests/support/Files.h"
#include "tests/support/Meshes.h"

#include <gtest/gtest.h>

#include <memory>

#include <dlfcn.h>

// Other libraries reach these functions by their plain names, through the dynamic loader.

namespace {

class PlainFunctions : public testing::Test {
protected:
    // The library is opened while the fixture is constructed; a fatal failure here keeps the test
    // body from running with a null handle.
    void SetUp() override { ASSERT_TRUE(_library) << dlerror(); }

    /// The function of that name, of the type of the declared one.
    template <class Function>
    Function* Find(const char* name, Function& declared)
    {
        auto* found = reinterpret_cast<Function*>(dlsym(_library.get(), name));
        EXPECT_TRUE(found) << name << ": " << dlerror();
        // The addresses agree only if the handle leads to the same loaded copy that the test
        // itself is bound to, so that both see the same static data, such as the singleton checked
        // below.
        EXPECT_EQ(found, &declared) << name;
        return found;
    }

private:
    // unique_ptr skips its deleter for null, so dlclose is not called after a failed dlopen.
    struct Unload {
        void operator()(void* library) const { dlclose(library); }
    };
    // RTLD_NOW makes an unresolved function fail here rather than at its first call, and
    // RTLD_LOCAL keeps this load from adding the names to the global scope.
    std::unique_ptr<void, Unload> _library{dlopen(GORVIK_LIBRARY, RTLD_NOW | RTLD_LOCAL)};
};

// Takes the name and the function from one word, so the two cannot differ.
#define FIND(function) Find(#function, function)

TEST_F(PlainFunctions, CreateTheStreamersOfBodies)
{
    KEPIPolyBodyAnyStreamer* anyStreamer = nullptr;
    ASSERT_EQ(FIND(KEPCreatePolyBodyAnyStreamer)(&anyStreamer), S_OK);
    // The temporary unique_ptr deletes the streamer at the end of the statement, so the cast
    // pointer is good for the null test only.
    EXPECT_TRUE(dynamic_cast<KEPPolyBodyAnyStreamer*>(std::unique_ptr<KEPIPolyBodyAnyStreamer>(anyStreamer).get()));

    KEPIPolyBodyAnyUnstreamer* anyUnstreamer = nullptr;
    ASSERT_EQ(FIND(KEPCreatePolyBodyAnyUnstreamer)(&anyUnstreamer), S_OK);
    EXPECT_TRUE(
        dynamic_cast<KEPPolyBodyAnyUnstreamer*>(std::unique_ptr<KEPIPolyBodyAnyUnstreamer>(anyUnstreamer).get()));

    KEPIPolyBodyStreamer* streamer = nullptr;
    ASSERT_EQ(FIND(KEPCreatePolyBodyStreamer)(&streamer), S_OK);
    EXPECT_TRUE(dynamic_cast<KEPPolyBodyDefaultStreamer*>(std::unique_ptr<KEPIPolyBodyStreamer>(streamer).get()));

    KEPIPolyBodyUnstreamer* unstreamer = nullptr;
    ASSERT_EQ(FIND(KEPCreatePolyBodyUnstreamer)(&unstreamer), S_OK);
    EXPECT_TRUE(dynamic_cast<KEPPolyBodyDefaultUnstreamer*>(std::unique_ptr<KEPIPolyBodyUnstreamer>(unstreamer).get()));
}

TEST_F(PlainFunctions, CreateAStreamOnAFile)
{
    const TemporaryFolder folder;
    const std::string path = folder.Path("body.stream");
    auto* create = FIND(KEPPolyCreateStream);

    const std::unique_ptr<KEPMathStream> writing(create(path, eKEPWriteStream));
    ASSERT_TRUE(writing);
    writing->WriteLong(1234);
    // The file is closed before it is opened again for reading, and the status shows that the
    // write went through.
    ASSERT_EQ(writing->Close(), S_OK);

    const std::unique_ptr<KEPMathStream> reading(create(path, eKEPReadStream));
    ASSERT_TRUE(reading);
    std::int32_t value = 0;
    reading->ReadLong(value);
    EXPECT_EQ(value, 1234);
    EXPECT_FALSE(reading->HasFailed());

    EXPECT_FALSE(std::unique_ptr<KEPMathStream>(create(folder.Path("missing"), eKEPReadStream)));
}

TEST_F(PlainFunctions, GiveTheDefaultSurfaceTools)
{
    // The pointer is not adopted, since repeated calls give the same object.
    const KEPIPolySurfaceConstTools* tools = FIND(KEPPolyGetDefaultSurfaceConstTools)();
    EXPECT_TRUE(dynamic_cast<const KEPPolyDelegatingSurfaceConstTools*>(tools));
    EXPECT_EQ(tools, KEPPolyGetDefaultSurfaceConstTools());
}

TEST_F(PlainFunctions, PropagateTheOrientationOfAMesh)
{
    auto* propagate = FIND(KEPPolyMeshImplPropagateOrientation);
    // The second triangle turns the other way round their common side.
    const auto mesh = MakeMesh(), twin = MakeMesh();
    for (KEPIPolyMesh* filled : {mesh.Get(), twin.Get()})
        FillMesh(*filled, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{1, 2, 3}, {2, 3, 4}});

    EXPECT_EQ(propagate(mesh.Get(), 0, KEPIPolyMesh::eSeedOrientation, true),
              twin->PropagateOrientation(0, KEPIPolyMesh::eSeedOrientation, true));
    EXPECT_EQ(CornersOf(*mesh), CornersOf(*twin));
    // Triangle 1 runs from 2 to 3 and so does {2, 3, 4}, but neighbours must pass their common
    // side in opposite directions. Turned to {2, 4, 3}, the second runs from 3 to 2.
    EXPECT_EQ(CornersOf(*mesh), (std::vector<Corners>{{1, 2, 3}, {2, 4, 3}}));
    EXPECT_EQ(propagate(nullptr, 0, KEPIPolyMesh::eSeedOrientation, true), E_FAIL);
}

TEST_F(PlainFunctions, CreateTheMeshFactory)
{
    const auto factory = KEPAdopt(FIND(CreateBOAKEPIPolyFactoryKEPPolyFactoryImpl)(nullptr, nullptr));
    ASSERT_TRUE(factory);
    EXPECT_STREQ(factory->IsA(), "KEPPolyFactoryImpl");
    void* meshFactory = nullptr;
    ASSERT_EQ(factory->QueryInterface(IID_KEPIPolyFactory, &meshFactory), S_OK);
    const auto meshes = KEPAdopt(static_cast<KEPIPolyFactory*>(meshFactory));
    EXPECT_TRUE(KEPAdopt(meshes->CreateTriMesh())->IsEditable());
}

TEST_F(PlainFunctions, RegisterTreeSetsWithTheMouchard)
{
    auto* enter = FIND(RegisterKEPBVHTreeSetQuarrowMouchard);
    auto* leave = FIND(UnregisterKEPBVHTreeSetQuarrowMouchard);
    ASSERT_FALSE(KEPPolyQuarrowMouchard::s_Singleton);

    // Both sets outlive the last check, so it is the calls to leave that take the singleton away,
    // and only once neither set is registered.
    KEPPolyBodyBVHTreeSet first(KEPBVHTreeSet::eUnrecorded), second(KEPBVHTreeSet::eUnrecorded);
    enter(&first);
    enter(&second);
    ASSERT_TRUE(KEPPolyQuarrowMouchard::s_Singleton);
    leave(&first);
    EXPECT_TRUE(KEPPolyQuarrowMouchard::s_Singleton);
    leave(&second);
    EXPECT_FALSE(KEPPolyQuarrowMouchard::s_Singleton);
}

TEST_F(PlainFunctions, FailToIntersectWithoutTheVisualisationLibrary)
{
    auto* intersect = FIND(RepIntersectionFunction);
    auto* intersectCustom = FIND(RepIntersectionCustomFunction);
    // count starts at 7 to show that the failed call sets it to 0.
    int first = 0, second = 0, count = 7, extra = 0;
    void* result = nullptr;
    EXPECT_EQ(intersect(&first, &second, &result), E_FAIL);
    EXPECT_EQ(intersect(nullptr, &second, &result), E_FAIL);
    EXPECT_EQ(intersectCustom(&first, &second, 1, 2, nullptr, &result, &count, &extra), E_FAIL);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(result, nullptr);
}

} // namespace
