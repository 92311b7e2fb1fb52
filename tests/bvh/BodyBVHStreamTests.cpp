/*
 * Writes body trees to a memory stream in two forms, reads them back and checks that the result
 * equals the first tree and can go on expanding. The fixture's bool parameter picks the form: true
 * takes the "New" streamer and unstreamer, false the older pair. Write and Read hide that choice,
 * so a TEST_P body runs once for each form and asks GetParam() only where the older one keeps
 * less. The plain tests at the end cover version numbers and failures while writing.
 */
#include "gorvik/bvh/streams/KEPBVHDynamicLoader.h"
#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeNewStreamer.h"
#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeStream.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"

#include "tests/bvh/Hierarchies.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Format = KEPPolyBVHStreamFormat;

constexpr Format::DescentMode Modes[] = {Format::eExpandAll, Format::eBuiltNodesOnly, Format::eStopAtSmartNodes};

/// The parameter tells whether the form is the current one.
class BodyTreeStream : public testing::TestWithParam<bool> {
protected:
    static Bytes Write(const KEPBVHTree& tree, Format::DescentMode mode, int expected = 0)
    {
        KEPMathStream stream;
        EXPECT_EQ(GetParam() ? KEPPolyBodyBVHTreeNewStreamer(stream, mode).Stream(tree)
                             : KEPPolyBodyBVHTreeStream(stream, mode).Stream(tree),
                  expected);
        // The flag is static: left set by a writer, it would keep smart nodes in this and later
        // tests from expanding.
        EXPECT_FALSE(KEPBVHSmartNode::IsStopped());
        return {stream.GetBytes().begin(), stream.GetBytes().end()};
    }

    static KEPRef<KEPBVHTree> Read(std::span<const unsigned char> bytes)
    {
        KEPMathStream stream(bytes);
        return KEPAdopt(GetParam() ? KEPPolyBodyBVHTreeNewUnstreamer(stream).UnStream()
                                   : KEPPolyBodyBVHTreeUnstream(stream).UnStream());
    }

    /// Writes the tree in each mode and reads it back: the root's children must be described alike, and the pieces
    /// below a face be a partition again, but where the older form keeps them only as volumes.
    template <class Describe>
    static void ExpectLeavesComeBack(const KEPBVHTree& tree, Describe describeLeaves)
    {
        for (const Format::DescentMode mode : Modes) {
            const auto read = Read(Write(tree, mode));
            ASSERT_TRUE(read);
            EXPECT_EQ(describeLeaves(*read), describeLeaves(tree));
            // For the older form with eExpandAll or eBuiltNodesOnly the left side is true and
            // IsPartition is not run. With eStopAtSmartNodes both forms must give a full
            // partition, since the pieces are then made anew from the face.
            EXPECT_TRUE((!GetParam() && mode != Format::eStopAtSmartNodes) || IsPartition(*read));
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Forms, BodyTreeStream, testing::Bool());

TEST_P(BodyTreeStream, AHalfExpandedPlacedTreeGoesOnExpanding)
{
    for (const int nbFaces : {1, 2}) {
        for (const Format::DescentMode mode : Modes) {
            const auto body = MakeToriBody(nbFaces);
            // With a hole in its ids, the rank of a triangle is not its id.
            KEPIPolyMesh& mesh = MeshOf(*body->GetFace(1));
            // A copy of the third triangle goes to the end before number 3 is removed, so the
            // surface stays whole while the ids jump from 2 to 4: the triangle of rank 3 now has
            // id 4.
            const auto corners = CornersOf(mesh);
            int id = 0;
            ASSERT_EQ(mesh.AddTriangle(corners[2].data(), id), S_OK);
            ASSERT_EQ(mesh.RemoveTriangle(3, false), S_OK);
            const auto tree = BuildTree(*body, &Placement);
            tree->GetRoot()->GetChildren()[1]->GetChildren();
            tree->GetRoot()->FlushMemory();
            const auto read = Read(Write(*tree, mode));
            ASSERT_TRUE(read);
            EXPECT_EQ(*AttributeOf(*read->GetRoot())->GetPosition(), Placement);

            // The older form drops the triangles below a face: only the face itself can make them again.
            if (!GetParam() && mode == Format::eBuiltNodesOnly)
                read->GetRoot()->ForceCollapse(0);
            EXPECT_EQ(CompareTrees(*tree, *read), 0);
            read->GetRoot()->FlushMemory();
            // In the older form with eExpandAll the pieces come back as volumes only, so no
            // partition can be asked for. With eBuiltNodesOnly the collapse above has let the face
            // split itself anew, and the check holds.
            EXPECT_TRUE((!GetParam() && mode == Format::eExpandAll) || IsPartition(*read));
        }
    }
}

TEST_P(BodyTreeStream, LeavesNameTheCellsOfTheirOwnBody)
{
    const auto cube = MakeCubeBody();
    const auto square = MakeGridBody(1);
    const auto wire = MakeWireBody();
    KEPRef<KEPBVHTree> tree;
    ASSERT_EQ(
        MakeBuilder().Run({cube.Get(), square.Get(), wire.Get()}, nullptr, TreeBuilder::eAllEntities, tree.Out(), true),
        S_OK);
    const auto read = Read(Write(*tree, Format::eExpandAll));
    ASSERT_TRUE(read);

    const auto describe = [](const KEPBVHTree& described) {
        std::vector<std::array<int, 4>> cells;
        for (const KEPBVHNodeConst* leaf : LeavesOf(*described.GetRoot())) {
            const KEPPolyBVHAttribute& attribute = *AttributeOf(*leaf);
            const auto id = KEPAdopt(attribute.GetId());
            const KEPPolyBVHAttribute* body = attribute.GetParentPolyBodyAttribute();
            EXPECT_TRUE(!body || body->TestFlag(KEPBVHAttribute::eSeveralLeaves));
            // A cell index alone is ambiguous, since the cube and the square both have a face 1.
            // The edge count of the parent body goes with it to tell the bodies apart, and 0
            // stands for an absent id or body.
            cells.push_back({id ? id->CastAsPolyCellId()->GetIndex() : 0, attribute.HasFace(),
                             attribute.GetNbVertices(), body ? body->GetPolyBody()->GetNbEdges() : 0});
        }
        return cells;
    };
    EXPECT_EQ(describe(*read), describe(*tree));
}

TEST_P(BodyTreeStream, FacesOnOneMeshComeBackAsThemselves)
{
    const auto body = MakeToriBody(1);
    body->MakeFace(body->GetFace(1)->GetSurface());
    const auto tree = BuildTree(*body);
    tree->GetRoot()->ForceExpand();
    const auto faceIndices = [](const KEPBVHTree& described) {
        std::vector<int> indices;
        // The faces share a mesh, so their surface cannot tell them apart; only the cell index
        // shows whether each leaf came back with its own face.
        for (const KEPBVHNodeConst* leaf : described.GetRoot()->GetChildren())
            indices.push_back(KEPAdopt(AttributeOf(*leaf)->GetId())->CastAsPolyCellId()->GetIndex());
        return indices;
    };
    ExpectLeavesComeBack(*tree, faceIndices);
}

TEST_P(BodyTreeStream, PiecesOfAFaceOnAViewKeepTheirFace)
{
    const auto mesh = MakeMesh();
    FillTorus(*mesh, 16, 8);
    const auto part = KEPAdopt(KEPPolySubMesh::New(*mesh));
    // The view takes the first half of the torus, so the body's second face covers part of a mesh
    // and not a mesh of its own.
    for (int triangle = 1; triangle <= mesh->GetNbTriangles() / 2; ++triangle)
        ASSERT_EQ(part->AddParentTriangle(triangle), S_OK);
    const auto body = MakeToriBody(1);
    body->MakeFace(*part);
    const auto tree = BuildTree(*body);
    tree->GetRoot()->ForceExpand();
    ASSERT_TRUE(IsPartition(*tree));
    const auto faceLeaves = [](const KEPBVHTree& described) {
        std::vector<std::pair<bool, int>> leaves;
        for (const KEPBVHNodeConst* leaf : described.GetRoot()->GetChildren()) {
            const KEPPolyBVHAttribute& attribute = *AttributeOf(*leaf);
            leaves.emplace_back(attribute.HasFace(), KEPAdopt(attribute.GetId())->CastAsPolyCellId()->GetIndex());
        }
        return leaves;
    };
    ExpectLeavesComeBack(*tree, faceLeaves);
}

TEST_P(BodyTreeStream, AnInvalidBodyIsLeftOutAndReported)
{
    const auto body = KEPAdopt(KEPPolyBody::New());
    const auto grid = MakeMesh();
    FillGrid(*grid, 1, 1);
    // One of the grid's two triangles is turned round, so they disagree in orientation. The body
    // then counts as invalid, and writing answers 1 in place of 0.
    grid->InvertTriangle(1);
    body->MakeFace(*grid);
    body->MakeFace(*grid);
    const auto tree = BuildTree(*body);
    const auto read = Read(Write(*tree, Format::eExpandAll, 1));
    ASSERT_TRUE(read);
    // The volumes come back equal although the attributes are gone, so this comparison does not
    // depend on attributes.
    EXPECT_EQ(CompareTrees(*tree, *read), 0);
    EXPECT_FALSE(read->GetRoot()->GetAttribute() || read->GetRoot()->GetChildren()[1]->GetAttribute());
}

TEST_P(BodyTreeStream, ACutStreamGivesNoTreeAndADamagedOneDoesNoHarm)
{
    const auto tree = BuildTree(*MakeGridBody(1), &Placement, TreeBuilder::eAllEntities,
                                MakeBuilder(6, KEPPolyBoundingVolume::eAABB));
    const Bytes bytes = Write(*tree, Format::eExpandAll);
    // Each prefix shorter than the stream, the empty one included, must be refused. Every byte
    // costs three reads, so the time grows with the square of the stream's length and a large body
    // would make the test slow.
    for (std::size_t place = 0; place < bytes.size(); ++place) {
        ASSERT_FALSE(Read(std::span(bytes).first(place))) << place;
        for (const unsigned char flipped : {0x01, 0x82}) {
            Bytes damaged = bytes;
            damaged[place] ^= flipped;
            // A damaged stream may be refused or may still give a tree. Such a tree must stand
            // being flushed, fully expanded, asked for attributes and collapsed, whatever it
            // contains.
            if (const auto read = Read(damaged)) {
                read->GetRoot()->FlushMemory();
                for (const KEPBVHNodeConst* leaf : LeavesOf(*read->GetRoot()))
                    leaf->GetAttribute();
                read->GetRoot()->ForceCollapse(0);
            }
        }
    }
}

TEST(BodyTreeStreamLimits, VersionsOutOfRangeGiveNoTree)
{
    const auto tree = BuildTree(*MakeCubeBody());
    // Writing succeeds with each of these versions; it is the reader that refuses. The older form
    // reads back 4 but neither 3 nor 7, while the current one takes 3 and 4 and refuses 7.
    for (const int version : {3, 4, 7}) {
        KEPMathStream output;
        KEPPolyBodyBVHTreeStream older(output);
        older.SetVersion(version);
        ASSERT_EQ(older.Stream(*tree), 0);
        KEPMathStream olderInput(output.GetBytes());
        EXPECT_EQ(bool(KEPAdopt(KEPPolyBodyBVHTreeUnstream(olderInput).UnStream())), version == 4);

        KEPMathStream second;
        KEPPolyBodyBVHTreeNewStreamer writer(second, Format::eExpandAll);
        writer.SetVersion(version);
        ASSERT_EQ(writer.Stream(*tree), S_OK);
        KEPMathStream input(second.GetBytes());
        EXPECT_EQ(bool(KEPAdopt(KEPPolyBodyBVHTreeNewUnstreamer(input).UnStream())), version != 7);
    }
}

TEST(BodyTreeStreamLimits, ALaterChildDoesNotHideAFailure)
{
    const auto boxed = [] { return std::make_unique<KEPBVHNode>(std::make_unique<KEPPolyAABB>()); };
    for (const bool lacksVolume : {false, true}) {
        auto faulty = lacksVolume ? std::make_unique<KEPBVHNode>() : boxed();
        // The visualisation library is absent.
        faulty->SetAttribute(std::make_unique<KEPBVHVisuAttribute>());
        auto root = boxed();
        // The faulty child comes first and a good one after it, so a writer that kept only the
        // last child's result would report success here.
        root->AddChild(std::move(faulty));
        root->AddChild(boxed());
        KEPMathStream stream;
        EXPECT_EQ(KEPPolyBodyBVHTreeNewStreamer(stream, Format::eBuiltNodesOnly).Stream(KEPBVHTree(std::move(root))),
                  E_FAIL);
    }
}

} // namespace
