/*
 * Checks how the mesh builder merges vertices, and how the two intersection functions behave
 * before and after a library that they forward to is loaded.
 */
#include "gorvik/operations/builders/KEPPolyBuildMeshOper.h"
#include "gorvik/operations/builders/KEPPolyRepIntersection.h"

#include "tests/support/Meshes.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(BuildMeshOper, MergesCornersThatCoincideInSinglePrecision)
{
    KEPPolyBuildMeshOper builder;
    const auto add = [&](const KEPMathPoint& point) {
        int vertex = -1;
        builder.AddVertex(point, vertex);
        return vertex;
    };
    // Without a mesh the vertex comes back as 0.
    EXPECT_EQ(add({1, 0, 0}), 0);

    const auto mesh = MakeMesh(), other = MakeMesh();
    builder.SetMesh(mesh.Get());
    const Corners corners{add({1, 0, 0}), add({0, 1, 0}), add({0, 0, 1})};
    builder.SetMesh(mesh.Get());
    // 1 + 1e-12 rounds to 1 as a float and -0.0 equals 0, so this is vertex 1 again; setting the
    // same mesh twice has not made the builder forget it.
    EXPECT_EQ(add({1 + 1e-12, -0.0, 0}), 1);
    int id = 0;
    EXPECT_EQ(builder.AddTriangle(corners.data(), id, 0), S_OK);
    EXPECT_EQ(builder.AddTriangle(Corners{1, 2, 1}.data(), id, 0), S_FALSE);
    EXPECT_EQ(CornersOf(*mesh), std::vector<Corners>{corners});

    builder.SetHashTable(0);
    // After SetHashTable the earlier points are no longer found, so the same point becomes vertex
    // 4.
    EXPECT_EQ(add({1, 0, 0}), 4);
    builder.SetMesh(other.Get());
    EXPECT_EQ(builder.GetVertex({1, 0, 0}, id), E_FAIL);
}

TEST(RepIntersection, ForwardsToWelmorOnceItIsThere)
{
    int first = 0, second = 0, count = 9, extra = 0;
    void* result = nullptr;
    EXPECT_EQ(RepIntersectionFunction(&first, &second, &result), E_FAIL);

    // The library is not closed again, so the failure without it has to be checked first.
    ASSERT_TRUE(dlopen(FAKE_WELMOR, RTLD_NOW));
    EXPECT_EQ(RepIntersectionFunction(&first, nullptr, &result), E_FAIL);
    EXPECT_EQ(RepIntersectionFunction(&first, &second, nullptr), E_FAIL);
    EXPECT_EQ(RepIntersectionCustomFunction(&first, &second, 3, 4, nullptr, &result, nullptr, &extra), E_FAIL);
    // The fake adds its first option to count, so 3 rather than 12 shows that count was set to 0
    // beforehand; its return value 1 is S_FALSE.
    EXPECT_EQ(RepIntersectionCustomFunction(&first, &second, 3, 4, nullptr, &result, &count, &extra), S_FALSE);
    EXPECT_EQ(std::tuple(result, count, extra), std::tuple(static_cast<void*>(&second), 3, 4));
    EXPECT_EQ(RepIntersectionFunction(&first, &second, &result), E_FAIL);
}

} // namespace
