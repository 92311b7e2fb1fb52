/*
 * Makes the bodies and trees that the hierarchy tests share, and checks a whole tree against its
 * body. MakeToriBody, MakeBuilder and BuildTree give the input; IsPartition gathers the leaves
 * with LeavesOf, which expands what is not yet built, and tests them with HoldsMesh. IsPartition
 * can therefore change the state of the tree it looks at, and it needs a root that carries an
 * attribute.
 */
#pragma once

#include "gorvik/bvh/attributes/KEPPolyBVHAttributes.h"
#include "gorvik/bvh/trees/KEPBVHSmartNode.h"
#include "gorvik/bvh/trees/KEPPolyBVHTreeCompare.h"
#include "gorvik/bvh/trees/KEPPolyBodyBVHTreeBuilder.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/Bodies.h"
#include "tests/support/Meshes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using TreeBuilder = KEPPolyBodyBVHTreeBuilder;

// Serves both as the default limit of MakeBuilder and as the largest leaf that IsPartition
// accepts, so a tree built with a higher limit can fail that check.
inline constexpr int SmallLeaf = 10;

inline const KEPMathTransformation Placement =
    KEPMathTransformation::Translation({500, -20, 7}) * KEPMathTransformation::Rotation({1, 2, 3}, 0.7);

/// One face for each torus, and no other cell.
inline KEPRef<KEPPolyBody> MakeToriBody(int nbFaces, int around = 16, int across = 8)
{
    auto body = KEPAdopt(KEPPolyBody::NewNative());
    for (int face = 0; face < nbFaces; ++face) {
        const auto mesh = MakeMesh();
        // Each torus has one division more than the last, 16, 17 and 18 by default, so that faces
        // which get mixed up do not look alike.
        FillTorus(*mesh, around + face, across);
        body->MakeFace(*mesh);
    }
    return body;
}

inline TreeBuilder MakeBuilder(int maxTriangles = SmallLeaf,
                               KEPPolyBoundingVolume::TypeID type = KEPPolyBoundingVolume::eOBB)
{
    return {TreeBuilder::eSpatialOptimization, type, static_cast<unsigned int>(maxTriangles), 0};
}

inline KEPRef<KEPBVHTree> BuildTree(KEPPolyBody& body, const KEPMathTransformation* position = nullptr,
                                    TreeBuilder::EntityType type = TreeBuilder::eFaces,
                                    const TreeBuilder& builder = MakeBuilder())
{
    KEPRef<KEPBVHTree> tree;
    // A failed run is recorded but does not end the test, so the tree returned here can be null.
    EXPECT_EQ(builder.Run(body, position, type, tree.Out(), true), S_OK);
    return tree;
}

inline KEPPolyBVHAttribute* AttributeOf(const KEPBVHNodeConst& node)
{
    return KEPPolyBVHAttribute::Cast(node.GetAttribute());
}

/// Expands everything below the node.
inline std::vector<KEPBVHNodeConst*> LeavesOf(KEPBVHNodeConst& node)
{
    if (node.GetNbChildren() == 0)
        return {&node};
    std::vector<KEPBVHNodeConst*> leaves;
    for (KEPBVHNodeConst* child : node.GetChildren())
        std::ranges::copy(LeavesOf(*child), std::back_inserter(leaves));
    return leaves;
}

inline int CompareTrees(const KEPBVHTree& left, const KEPBVHTree& right)
{
    return KEPPolyBVHTreeCompare(KEPDefaultTolerance).Compare(left, right);
}

inline bool HoldsMesh(const KEPBVHNodeConst& node, const KEPIPolyMesh& mesh, const KEPMathTransformation* position)
{
    constexpr double Slack = 1e-6;
    // The cast is not checked: a second volume, when there is one, has to be an oriented box.
    const auto* obb = static_cast<const KEPPolyOBB*>(node.GetSecondBoundingVolume());
    for (const int vertex : KEPEach(KEPPolyVerticesOf(mesh))) {
        const KEPMathPoint point = KEPPlace(position, PositionOf(mesh, vertex));
        if (!node.GetBoundingVolume()->GetMathBox().IsContaining(point, Slack) ||
            (obb && !obb->IsContaining(point, Slack)))
            return false;
    }
    return true;
}

/// Whether the small leaves of a body's tree share out the triangles of each face, name that face and hold them.
inline testing::AssertionResult IsPartition(const KEPBVHTree& tree)
{
    const KEPPolyBVHAttribute& root = *AttributeOf(*tree.GetRoot());
    // A multiset keeps a triangle twice when it turns up in two leaves, which a set would hide.
    // The key is the face, so faces on one mesh stay apart.
    std::map<const KEPPolyCell*, std::multiset<int>> found;
    for (const KEPBVHNodeConst* leaf : LeavesOf(*tree.GetRoot())) {
        const KEPPolyBVHAttribute* attribute = AttributeOf(*leaf);
        if (!attribute)
            return testing::AssertionFailure() << "a leaf has no attribute";
        const KEPIPolyMesh* mesh = KEPIPolyMesh::Cast(attribute->GetPolySurface());
        // Leaves of edges or vertices have no mesh and take no part in the count.
        if (!mesh)
            continue;
        const auto id = KEPAdopt(attribute->GetId());
        if (!id || attribute->GetParentPolyBodyAttribute() != &root)
            return testing::AssertionFailure() << "a leaf has lost its face or its body";
        if (mesh->GetNbTriangles() > SmallLeaf || !HoldsMesh(*leaf, *mesh, root.GetPosition()))
            return testing::AssertionFailure() << "a leaf is too large, or outside its volumes";
        for (const int triangle : KEPEach(KEPPolyTrianglesOf(*mesh)))
            found[id->CastAsPolyCellId()->GetCell()].insert(triangle);
    }
    for (KEPPolyFace* face : root.GetPolyBody()->GetFaces()) {
        std::multiset<int> expected;
        for (const int triangle : KEPEach(KEPPolyTrianglesOf(MeshOf(*face))))
            expected.insert(triangle);
        // For a face that no leaf names, the lookup adds an empty set, which then differs from the
        // face's own triangles.
        if (found[face] != expected)
            return testing::AssertionFailure() << found[face].size() << " triangles for " << expected.size();
    }
    return testing::AssertionSuccess();
}
