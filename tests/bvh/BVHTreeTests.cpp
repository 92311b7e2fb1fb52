/*
 * Builds bounding volume trees over small test bodies and checks what survives expanding,
 * flushing, collapsing, concurrent reading and comparing. Most bodies and trees come from the
 * helpers in Hierarchies.h, and IsPartition there is the main judge: it expands the tree itself
 * before it looks at the leaves. Asking a smart node for its children, or for their number, is
 * what makes them, so the order of such calls matters. The stop flag and the mutexes of
 * KEPBVHSmartNode are static, so a test that sets or locks one has to put it back.
 */
#include "gorvik/body/attributes/KEPPolyBodyAttributes.h"
#include "gorvik/bvh/trees/KEPPolyBVHTopDownBuilder.h"

#include "tests/bvh/Hierarchies.h"

#include <thread>

namespace {

using Volume = KEPPolyBoundingVolume;
using TopDown = KEPPolyBVHTopDownBuilder;

TEST(SmartNode, LeavesPartitionTheFacesThroughFlushesAndCollapses)
{
    for (const int nbFaces : {1, 3}) {
        for (const bool deleteData : {false, true}) {
            TreeBuilder builder = MakeBuilder(SmallLeaf, deleteData ? Volume::eAABB : Volume::eOBB);
            builder.DeleteIntermediateData(deleteData);
            const auto tree = BuildTree(*MakeToriBody(nbFaces), &Placement, TreeBuilder::eFaces, builder);
            KEPBVHNode& root = *tree->GetRoot();
            // Expands a single child, so that the first flush meets a partly built tree. The
            // IsPartition after it expands the rest, and the second flush meets a full one.
            root.GetChildren()[1]->GetChildren();
            root.FlushMemory();
            ASSERT_TRUE(IsPartition(*tree));
            root.FlushMemory();
            ASSERT_TRUE(IsPartition(*tree));
            root.ForceCollapse(0);
            ASSERT_TRUE(IsPartition(*tree));

            // These nodes have given their triangles up, and so must keep their children.
            root.FlushMemory();
            for (KEPBVHNodeConst* child : root.GetChildren())
                child->ForceCollapse(0);
            ASSERT_TRUE(IsPartition(*tree));
        }
    }
}

TEST(SmartNode, FacesOnOneMeshKeepTheirIdsThroughAFlush)
{
    const auto body = MakeToriBody(1);
    // Both faces use one mesh, so their triangles have the same ids. IsPartition files the ids by
    // face, so each face must still find the whole set under its own name.
    body->MakeFace(body->GetFace(1)->GetSurface());
    const auto tree = BuildTree(*body);
    tree->GetRoot()->ForceExpand();
    tree->GetRoot()->FlushMemory();
    EXPECT_TRUE(IsPartition(*tree));
}

TEST(SmartNode, AnExpandedPieceGivesItsAttributeUpOnRequest)
{
    TreeBuilder builder = MakeBuilder();
    builder.DeleteIntermediateData(true);
    const auto tree = BuildTree(*MakeToriBody(1), nullptr, TreeBuilder::eFaces, builder);
    const KEPBVHNodeConst& piece = *tree->GetRoot()->GetChildren()[1];
    EXPECT_EQ(piece.GetType(), KEPBVHNode::eSubMeshSmartNode);
    EXPECT_TRUE(piece.GetAttribute());
    // Counting the children expands the piece, and with DeleteIntermediateData the expansion drops
    // its attribute, so the attribute has to be looked at once before this line and once after it.
    EXPECT_GT(piece.GetNbChildren(), 1);
    EXPECT_FALSE(piece.GetAttribute());
}

TEST(SmartNode, StopsOnRequestAndForGoodWhenItIsSmall)
{
    const auto body = MakeToriBody(1);
    const auto expanded = BuildTree(*body);
    const auto fresh = BuildTree(*body);
    const int count = expanded->GetRoot()->GetNbChildren();
    KEPBVHSmartNode::StopExpand(true);
    EXPECT_EQ(expanded->GetRoot()->GetNbChildren(), count);
    EXPECT_EQ(fresh->GetRoot()->GetNbChildren(), 0);
    KEPBVHSmartNode::StopExpand(false);
    // The answer of 0 given under the flag is not remembered: the same root expands as soon as the
    // flag is cleared.
    EXPECT_EQ(fresh->GetRoot()->GetNbChildren(), count);

    // The limit equals the face's triangle count exactly, which is still small enough for a leaf,
    // so the root does not split and gives -1 as its maximum number of children.
    const auto small =
        BuildTree(*body, nullptr, TreeBuilder::eFaces, MakeBuilder(MeshOf(*body->GetFace(1)).GetNbTriangles()));
    EXPECT_EQ(small->GetRoot()->GetNbChildren(), 0);
    EXPECT_EQ(dynamic_cast<KEPBVHSmartNode&>(*small->GetRoot()).GetMaxNbOfChildrenPerNode(), -1);
}

TEST(SmartNodeConcurrent, ReadersExpandAndDecompressOneTree)
{
    const auto body = MakeToriBody(2, 40, 20);
    const auto tree = BuildTree(*body, &Placement);
    const auto read = [&tree] {
        EXPECT_TRUE(IsPartition(*tree));
        for (const KEPBVHNodeConst* leaf : LeavesOf(*tree->GetRoot()))
            EXPECT_TRUE(KEPAdopt(AttributeOf(*leaf)->GetCachedPositionLayer()));
    };
    for (int round = 0; round < 2; ++round) {
        {
            // Leaving the inner block destroys the array and so joins the four threads; the flush
            // below must not run while one of them still reads.
            const std::jthread readers[] = {std::jthread(read), std::jthread(read), std::jthread(read),
                                            std::jthread(read)};
        }
        tree->GetRoot()->FlushMemory();
    }
    EXPECT_EQ(CompareTrees(*tree, *BuildTree(*body, &Placement)), 0);
}

TEST(SmartNodeConcurrent, OtherLibrariesMayHoldTheLocksOfTheNodes)
{
    const auto tree = BuildTree(*MakeToriBody(1));
    const KEPBVHNode* root = tree->GetRoot();
    ASSERT_FALSE(root->IsMutexFree());
    // No node has -1 children, so as long as this value stands the reader is still waiting inside
    // GetNbChildren.
    std::atomic<int> count = -1;
    KEPBVHSmartNode::_mutExpand.Lock(root);
    std::thread reader([&] { count = root->GetNbChildren(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(count, -1);
    KEPBVHSmartNode::_mutExpand.Unlock(root);
    reader.join();
    EXPECT_GT(count, 1);

    std::atomic<bool> stopped = false;
    // StopExpand has to take this lock before it changes the flag: as long as the test holds it,
    // the call does not return and the flag stays false.
    KEPBVHSmartNode::_mutStop.Lock();
    std::thread stopping([&] {
        KEPBVHSmartNode::StopExpand(true);
        stopped = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(stopped);
    EXPECT_FALSE(KEPBVHSmartNode::_stopexpand);
    KEPBVHSmartNode::_mutStop.Unlock();
    stopping.join();
    EXPECT_TRUE(KEPBVHSmartNode::IsStopped());
    KEPBVHSmartNode::StopExpand(false);
}

TEST(TopDownBuilder, BuildsPlainLevelsToTheGivenDepth)
{
    // A limit of 0 gives a root that does not split on its own, as the count of 0 further down
    // confirms, so the children seen at the end come from the top-down builder.
    const auto tree = BuildTree(*MakeToriBody(1), nullptr, TreeBuilder::eFaces, MakeBuilder(0));
    KEPBVHNode& root = *tree->GetRoot();
    TopDown builder(SmallLeaf, false, false);
    KEPBVHNode bare;
    EXPECT_EQ(builder.Run(bare, nullptr, TopDown::eFaces, 0), E_INVALIDARG);
    EXPECT_EQ(builder.Run(root, nullptr, TopDown::EntityType(2), 0), E_NOTIMPL);
    EXPECT_EQ(TopDown(0, false, false).Run(root, nullptr, TopDown::eFaces, 0), E_INVALIDARG);
    // A depth of 0 or less succeeds without doing anything. The count after the loop also shows
    // that the refused calls above left the root alone.
    for (const int depth : {0, -2})
        EXPECT_EQ(builder.Run(depth, root, nullptr, TopDown::eFaces, 0), S_OK);
    EXPECT_EQ(root.GetNbChildren(), 0);

    ASSERT_EQ(builder.Run(20, root, nullptr, TopDown::eFaces, 0), S_OK);
    EXPECT_TRUE(IsPartition(*tree));
    EXPECT_EQ(root.GetChildren()[1]->GetType(), KEPBVHNode::ePlainNode);
    EXPECT_FALSE(root.GetChildren()[1]->GetAttribute());
}

TEST(BodyTreeBuilder, TheEntityTypeSelectsTheLeaves)
{
    const auto cube = MakeCubeBody();
    // The vertices share a single leaf: a cube gives 6 + 12 + 1 = 19 leaves for all entities, and
    // 6 + 12 = 18 for faces and edges.
    const std::pair<TreeBuilder::EntityType, std::size_t> cases[] = {{TreeBuilder::eAllEntities, 19},
                                                                     {TreeBuilder::eFaces, 6},
                                                                     {TreeBuilder::eEdges, 12},
                                                                     {TreeBuilder::eVertices, 1},
                                                                     {TreeBuilder::eFacesAndEdges, 18}};
    for (const auto& [type, count] : cases) {
        for (const Volume::TypeID volume : {Volume::eAABB, Volume::eSphere, Volume::eOBB}) {
            const auto tree = BuildTree(*cube, nullptr, type, MakeBuilder(SmallLeaf, volume));
            const auto leaves = LeavesOf(*tree->GetRoot());
            ASSERT_EQ(leaves.size(), count);
            // An oriented box goes into the second place, behind an axis-aligned one; the other
            // two types fill the first place alone.
            EXPECT_EQ(leaves[0]->GetBoundingVolume()->GetTypeID(), volume == Volume::eOBB ? Volume::eAABB : volume);
            EXPECT_EQ(leaves[0]->GetSecondBoundingVolume() != nullptr, volume == Volume::eOBB);
            EXPECT_EQ(AttributeOf(*tree->GetRoot())->TestFlag(KEPBVHAttribute::eSeveralLeaves), count > 1);
        }
    }

    KEPRef<KEPBVHTree> tree;
    EXPECT_EQ(MakeBuilder().Run(*MakeFacesOnlyBody(), nullptr, TreeBuilder::eVertices, tree.Out(), true), E_FAIL);
    EXPECT_EQ(MakeBuilder().Run(*cube, nullptr, TreeBuilder::EntityType(5), tree.Out(), true), E_NOTIMPL);
    EXPECT_FALSE(tree);
}

TEST(BodyTreeBuilder, AttributesLeadBackToTheirCells)
{
    const auto body = MakeGridBody(1);
    const auto faceOnly = BuildTree(*body);
    EXPECT_EQ(AttributeOf(*faceOnly->GetRoot())->GetPolyFace(), body->GetFace(1));
    EXPECT_TRUE(*KEPAdopt(AttributeOf(*faceOnly->GetRoot())->GetId()) == KEPPolyCellId(*body->GetFace(1), 7));

    const auto tree = BuildTree(*body, nullptr, TreeBuilder::eAllEntities);
    const KEPPolyBVHAttribute& root = *AttributeOf(*tree->GetRoot());
    EXPECT_FALSE(root.GetPolyFace() || root.GetId() || root.HasPoints());
    for (const KEPBVHNodeConst* leaf : LeavesOf(*tree->GetRoot())) {
        const KEPPolyBVHAttribute& attribute = *AttributeOf(*leaf);
        EXPECT_EQ(attribute.GetSag(), -1);
        if (attribute.HasEdge()) {
            EXPECT_EQ(attribute.GetPolyEdge(),
                      body->GetEdge(KEPAdopt(attribute.GetId())->CastAsPolyCellId()->GetIndex()));
            EXPECT_TRUE(attribute.GetPolyCurve());
        } else if (attribute.HasPoints()) {
            // The body's vertices share this leaf, so the calls take a vertex number; 4 is the
            // last one, while 0 and 5 lie just outside and give null.
            EXPECT_EQ(KEPAdopt(attribute.GetId(4))->CastAsPolyCellId()->GetCell(), body->GetVertex(4));
            EXPECT_TRUE(attribute.GetPolyPoint(4));
            EXPECT_FALSE(attribute.GetPolyPoint(0) || attribute.GetId(5));
        }
    }
}

TEST(BodyTreeBuilder, LazyChildrenAreInflatedByTheSagAlone)
{
    const auto body = MakeGridBody(1);
    body->GetNativeAttributes()->SetSag(0.25);
    const auto tree =
        BuildTree(*body, nullptr, TreeBuilder::eFaces, TreeBuilder(TreeBuilder::eNoOptimization, Volume::eOBB, 4, 1));
    // The face lies at z = 0, so the root reaches 0.25 of sag plus the 1 given last to the
    // builder, 1.25 in all. The child is made later, on request, and grows by the sag alone.
    EXPECT_EQ(tree->GetRoot()->GetBoundingVolume()->GetMathBox().GetHigh().z, 1.25);
    EXPECT_EQ(tree->GetRoot()->GetChildren()[1]->GetBoundingVolume()->GetMathBox().GetHigh().z, 0.25);
}

TEST(BodyTreeBuilder, AListIsPlacedOnlyWhenEveryBodyHasAPosition)
{
    const auto cube = MakeCubeBody();
    auto shift = KEPMathTransformation::Translation({10, 0, 0});
    const KEPRawCollPV bodies = {cube.Get(), nullptr, cube.Get()};
    // The first list has one position for three entries and is ignored as a whole, so both cubes
    // end at x = 1. The second has an entry for each body, where null leaves a body in place, and
    // the last cube reaches 1 + 10 = 11.
    for (const auto& [positions, reach] :
         {std::pair(KEPRawCollPV{&shift}, 1), {KEPRawCollPV{nullptr, nullptr, &shift}, 11}}) {
        KEPRef<KEPBVHTree> tree;
        ASSERT_EQ(MakeBuilder().Run(bodies, &positions, TreeBuilder::eFaces, tree.Out(), false), S_OK);
        EXPECT_EQ(LeavesOf(*tree->GetRoot()).size(), 12u);
        EXPECT_EQ(tree->GetRoot()->GetBoundingVolume()->GetMathBox().GetHigh().x, reach);
    }
}

TEST(TreeCompare, TellsEqualFromDifferentFromNotComparable)
{
    const auto compare = [](const Volume& left, const Volume& right) {
        return CompareTrees(KEPBVHTree(std::make_unique<KEPBVHNode>(left.Clone())),
                            KEPBVHTree(std::make_unique<KEPBVHNode>(right.Clone())));
    };
    const KEPPolyBoundingCylinder cylinder({}, {0, 0, 1}, 1, 1);
    EXPECT_EQ(compare(KEPPolyAABB(), KEPPolyAABB(KEPMathBox({}, {}))), 0);
    // The limit for a radius lies between 3e-5 and 5e-5, while a plane's normal that is off by
    // only 1e-6 already counts as different.
    EXPECT_EQ(compare(KEPPolyBoundingSphere({}, 1), KEPPolyBoundingSphere({}, 1 + 3e-5)), 0);
    EXPECT_EQ(compare(KEPPolyBoundingSphere({}, 1), KEPPolyBoundingSphere({}, 1 + 5e-5)), 1);
    EXPECT_EQ(compare(KEPPolyBoundingPlane({0, 0, 1}, {}, 0), KEPPolyBoundingPlane({0, 1e-6, 1}, {}, 0)), 1);
    EXPECT_EQ(compare(KEPPolyAABB(), KEPPolyOBB()), 1);
    EXPECT_EQ(compare(cylinder, cylinder), 2);

    const auto body = MakeToriBody(2);
    const auto tree = BuildTree(*body);
    EXPECT_EQ(CompareTrees(*tree, *BuildTree(*body)), 0);
    // An unsplit face differs from a split one, which gives 1. A tree without oriented boxes
    // cannot be set against one that has them, which gives 2, as does a missing root.
    EXPECT_EQ(CompareTrees(*tree, *BuildTree(*body, nullptr, TreeBuilder::eFaces, MakeBuilder(0))), 1);
    EXPECT_EQ(
        CompareTrees(*tree, *BuildTree(*body, nullptr, TreeBuilder::eFaces, MakeBuilder(SmallLeaf, Volume::eAABB))), 2);
    EXPECT_EQ(CompareTrees(*tree, KEPBVHTree(nullptr)), 2);
}

} // namespace
