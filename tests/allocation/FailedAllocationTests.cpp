#include "gorvik/bvh/sets/KEPPolyBodyBVHTreeSet.h"
#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeNewStreamer.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/meshes/factory/KEPPolyFactoryImpl.h"
#include "gorvik/geometry/meshes/records/KEPPolyVertexRecord.h"
#include "gorvik/operations/checks/KEPPolyBodyChecker.h"
#include "gorvik/operations/checks/KEPPolyBodyComparator.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyAnyStreamers.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"
#include "gorvik/stream/obj/KEPPolyBodyFromOBJReader.h"
#include "gorvik/stream/obj/KEPPolyFileOBJ.h"
#include "gorvik/voxel/tree/KEPPolyVoxelTree.h"

#include "examples/inspect/SampleBody.h"
#include "tests/allocation/CountedAllocations.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// The road of a typical request: a body is built over meshes, checked, streamed, read back, compared with itself and
// given a hierarchy. It starts from a body builder over new meshes, from a native body over meshes of the factory, and
// from an OBJ file. Whichever allocation along it fails, everything that it allocated must be given back, and it must
// either succeed as usual, fail with a negative status or let the out-of-memory exception out.

namespace {

using namespace SampleTetrahedron;

/// Adds the face's triangle, split into three round its centre so that the hierarchy has faces to split. The corners
/// are the mesh's first three vertices.
KEPStatus FillFace(KEPIPolyMesh& mesh, const int (&corners)[3], int (&meshVertices)[3])
{
    KEPMathPoint centre;
    for (int i = 0; i < 3; ++i) {
        const KEPMathPoint& corner = Corners[corners[i]];
        KEP_TRY(mesh.AddVertex(corner, meshVertices[i]));
        centre = {centre.x + corner.x / 3, centre.y + corner.y / 3, centre.z + corner.z / 3};
    }
    int centreVertex = 0;
    KEP_TRY(mesh.AddVertex(centre, centreVertex));
    for (int i = 0; i < 3; ++i) {
        int triangle = 0;
        const int triangleVertices[3] = {meshVertices[i], meshVertices[(i + 1) % 3], centreVertex};
        KEP_TRY(mesh.AddTriangle(triangleVertices, triangle));
    }
    return S_OK;
}

KEPStatus MakeSplitFace(const int (&corners)[3], KEPRef<KEPIPolyMesh>& mesh, int (&meshVertices)[3])
{
    mesh = KEPAdopt(KEPPolyMeshImpl::New(/*withNormals=*/true, /*withUVs=*/false));
    return FillFace(*mesh, corners, meshVertices);
}

/// What the road saw, to be the same on every run that succeeds.
struct Outcome {
    KEPStatus check = S_OK;
    KEPStatus validity = S_OK;
    std::size_t nbBytes = 0;
    int comparison = 0;
    int nbLeaves = 0;

    bool operator==(const Outcome&) const = default;
};

int CountLeaves(const KEPBVHNodeConst& node)
{
    int count = 0;
    for (const KEPBVHNodeConst* child : node.GetChildren())
        count += CountLeaves(*child);
    return std::max(count, 1);
}

KEPStatus BuildTetrahedron(KEPRef<KEPPolyBody>& body)
{
    return MakeSampleBody(body, MakeSplitFace);
}

/// Faces alone, as an OBJ file gives them.
KEPStatus MakeNativeFaces(KEPRef<KEPPolyBody>& body)
{
    const auto factory = KEPAdopt(KEPPolyFactoryRetriever::GetPolyFactory());
    if (!factory)
        return E_OUTOFMEMORY;
    body = KEPAdopt(KEPPolyBody::NewNative());
    for (const auto& corners : Faces) {
        const auto mesh = KEPAdopt(factory->CreateTriMesh());
        if (!mesh)
            return E_OUTOFMEMORY;
        int meshVertices[3] = {};
        KEP_TRY(FillFace(*mesh, corners, meshVertices));
        if (!body->MakeFace(*mesh))
            return E_FAIL;
    }
    return S_OK;
}

/// The ways from a new body to a copy read back.
enum class Road { Builder, Factory, OBJ };

/// A file of two groups, the first of two triangles.
constexpr std::string_view OBJText = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                                     "g bottom\nf 1 3 2\nf 1 2 4\ng side\nf 2 3 4\n";

KEPStatus MakeBody(Road road, const std::string& objPath, KEPRef<KEPPolyBody>& body)
{
    switch (road) {
    case Road::Builder:
        return BuildTetrahedron(body);
    case Road::Factory:
        return MakeNativeFaces(body);
    case Road::OBJ:
        return KEPPolyBodyFromOBJReader::Read(objPath, body.Out());
    }
    return E_FAIL;
}

/// Through a file on the factory's road, and through memory on the others.
KEPStatus StreamAndReadBack(Road road, const KEPPolyBody& body, const std::string& streamPath,
                            KEPRef<KEPPolyBody>& copy, std::size_t& nbBytes)
{
    if (road == Road::Factory) {
        KEP_TRY(KEPPolyStreamPolyBody(streamPath, body));
        nbBytes = 0;
        return KEPPolyUnstreamPolyBody(streamPath, copy.Out());
    }
    KEPMathStream written;
    KEP_TRY(KEPPolyStreamPolyBody(written, body));
    nbBytes = written.GetBytes().size();
    KEPMathStream input(written.GetBytes());
    return KEPPolyUnstreamPolyBody(input, copy.Out());
}

/// The paths are those of a file to read on the OBJ road, and of one to write and read on the factory's.
KEPStatus TravelRoad(Road road, const std::string& objPath, const std::string& streamPath, Outcome& outcome)
{
    KEPRef<KEPPolyBody> body;
    KEP_TRY(MakeBody(road, objPath, body));
    if (!body)
        return E_FAIL;

    outcome.check = KEPPolyBodyChecker().FullCheck(*body);
    KEP_TRY(outcome.check);
    outcome.validity = KEPPolyIsValid(*body);
    KEP_TRY(outcome.validity);

    KEPRef<KEPPolyBody> copy;
    KEP_TRY(StreamAndReadBack(road, *body, streamPath, copy, outcome.nbBytes));
    if (!copy)
        return E_FAIL;
    outcome.comparison = KEPPolyBodyComparator().Compare(*body, *copy);

    // Under two ids, which share one hierarchy.
    KEPPolyBodyBVHTreeSet trees;
    trees.SetNbMaxTrianglesPerNode(1);
    for (int id : {1, 2})
        KEP_TRY(trees.AddPolyBody(id, copy.Get(), nullptr, KEPPolyBodyBVHTreeBuilder::eFaces));
    const KEPBVHTree* tree = KEPBVHTreeSet::GetTree(trees.GetNode(1));
    if (!tree || !tree->GetRoot())
        return E_FAIL;
    outcome.nbLeaves = CountLeaves(*tree->GetRoot());
    return S_OK;
}

struct RoadRun {
    KEPStatus status = S_OK;
    bool threw = false;
    Outcome outcome;
    std::int64_t nbAllocations = 0;
    std::int64_t nbLive = 0;
    bool hasFailed = false;
};

class FailedAllocations : public testing::TestWithParam<Road> {
protected:
    FailedAllocations() : _objPath(_folder.Write("tetrahedron.obj", OBJText)), _streamPath(_folder.Path("body.stream"))
    {}

    /// Travels the road with the allocation of that rank failing, none for 0.
    RoadRun TravelRoadFailing(std::int64_t failingRank) const;
    /// What the road's folder holds: a save that fails leaves no file of its own.
    std::vector<std::string> ListFiles() const { return _folder.List(); }

private:
    TemporaryFolder _folder;
    std::string _objPath;
    std::string _streamPath;
};

RoadRun FailedAllocations::TravelRoadFailing(std::int64_t failingRank) const
{
    RoadRun run;
    BeginCountedAllocations(failingRank);
    try {
        run.status = TravelRoad(GetParam(), _objPath, _streamPath, run.outcome);
    } catch (const std::bad_alloc&) {
        run.threw = true;
    }
    run.nbAllocations = GetNbCountedAllocations();
    run.nbLive = GetNbLiveCountedAllocations();
    run.hasFailed = HasFailedAllocation();
    EndCountedAllocations();
    return run;
}

TEST_P(FailedAllocations, LeaveNothingBehindAlongTheRoad)
{
    // The first run also makes what is made once for the whole process.
    ASSERT_EQ(TravelRoadFailing(0).status, S_OK);
    const RoadRun undisturbed = TravelRoadFailing(0);
    ASSERT_EQ(undisturbed.status, S_OK);
    ASSERT_EQ(undisturbed.nbLive, 0);
    // One leaf for each triangle.
    const int nbTriangles = GetParam() == Road::OBJ ? 3 : 12;
    ASSERT_EQ(undisturbed.outcome, (Outcome{.check = S_OK,
                                            .validity = S_OK,
                                            .nbBytes = undisturbed.outcome.nbBytes,
                                            .comparison = 0,
                                            .nbLeaves = nbTriangles}));
    ASSERT_GT(undisturbed.nbAllocations, 100);
    const std::vector<std::string> files = ListFiles();

    for (std::int64_t rank = 1; rank <= undisturbed.nbAllocations; ++rank) {
        const RoadRun run = TravelRoadFailing(rank);
        SCOPED_TRACE(testing::Message() << "allocation " << rank << " of " << undisturbed.nbAllocations);
        EXPECT_TRUE(run.hasFailed);
        EXPECT_EQ(run.nbLive, 0);
        EXPECT_EQ(ListFiles(), files);
        if (!run.threw && run.status >= 0) {
            EXPECT_EQ(run.outcome, undisturbed.outcome);
        }
        if (testing::Test::HasFailure())
            break;
    }
}

std::string NameOf(const testing::TestParamInfo<Road>& info)
{
    constexpr const char* Names[] = {"Builder", "Factory", "OBJ"};
    return Names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(, FailedAllocations, testing::Values(Road::Builder, Road::Factory, Road::OBJ), NameOf);

TEST(FailedAllocationsInsideABodyWrite, LeaveTheStreamAndTheRecordAsTheyWere)
{
    // Whether the write fails or lets the exception out, what the stream and the record held stays, and nothing else.
    KEPRef<KEPPolyBody> first;
    KEPRef<KEPPolyBody> second;
    ASSERT_EQ(BuildTetrahedron(first), S_OK);
    ASSERT_EQ(MakeNativeFaces(second), S_OK);
    for (std::int64_t rank = 1;; ++rank) {
        SCOPED_TRACE(testing::Message() << "allocation " << rank);
        KEPPolyStreamRecord record;
        KEPMathStream stream;
        ASSERT_EQ(KEPPolyStreamPolyBody(stream, *first, false, KEPPolyStreamOptions::eDefaultLayerFilter, &record),
                  S_OK);
        const std::vector<unsigned char> before(stream.GetBytes().begin(), stream.GetBytes().end());
        const KEPPolyStreamRecord::Mark mark = record.GetMark();

        KEPStatus status = S_OK;
        bool threw = false;
        BeginCountedAllocations(rank);
        try {
            status = KEPPolyStreamPolyBody(stream, *second, false, KEPPolyStreamOptions::eDefaultLayerFilter, &record);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        const bool hasFailed = HasFailedAllocation();
        EndCountedAllocations();

        if (threw || KEPFailed(status)) {
            EXPECT_TRUE(std::ranges::equal(stream.GetBytes(), before));
            const KEPPolyStreamRecord::Mark after = record.GetMark();
            EXPECT_EQ(after.nbTags, mark.nbTags);
            EXPECT_EQ(after.nbNumberings, mark.nbNumberings);
            EXPECT_EQ(after.currentTag, mark.currentTag);
        } else {
            EXPECT_EQ(status, S_OK);
        }
        if (!hasFailed || testing::Test::HasFailure())
            break;
    }
}

TEST(FailedAllocationsOfAVertexList, LeaveItWholeWhenItIsRenumbered)
{
    // Renumbering gives back the list's spare room and makes its table of places again; without the memory for
    // either, the list goes on as it is, for a compaction must not stop half way.
    for (std::int64_t rank = 1;; ++rank) {
        KEPPolyVertexRecord record;
        std::vector<int> model;
        for (int facet = 1; facet <= 100; ++facet) {
            record.Add(facet);
            model.push_back(facet);
        }
        for (int facet = 100; facet > 60; --facet) {
            record.Remove(facet);
            model.pop_back();
        }
        std::vector<int> newIds(101);
        for (int id = 1; id <= 100; ++id)
            newIds[static_cast<std::size_t>(id)] = 101 - id;
        BeginCountedAllocations(rank);
        record.Renumber(newIds);
        const bool hasFailed = HasFailedAllocation();
        EndCountedAllocations();

        for (int& facet : model)
            facet = 101 - facet;
        ASSERT_TRUE(std::ranges::equal(record.Facets(), model)) << "allocation " << rank;
        // Removals from the front make the last facet fill each gap, which the places must follow.
        while (!model.empty()) {
            record.Remove(model.front());
            model.front() = model.back();
            model.pop_back();
            ASSERT_TRUE(std::ranges::equal(record.Facets(), model)) << "allocation " << rank;
        }
        if (!hasFailed)
            break;
    }
}

/// What a reader gave: its status, or for a reader that answers an object or null, S_OK with one and E_FAIL without.
struct Reading {
    KEPStatus status = S_OK;
    bool isSomethingKept = false;
};

struct Reader {
    const char* name;
    /// Reads its file of the folder, and releases what it read. The OBJ file object is made by the caller.
    std::function<Reading(const std::string& path, KEPPolyFileOBJ& objFile)> read;
    const char* file;
    /// Whether the reader answers a status, which must then tell that memory ran out.
    bool answersStatus = true;
};

const Reader Readers[] = {
    {"body file",
     [](const std::string& path, KEPPolyFileOBJ&) {
         KEPRef<KEPPolyBody> body;
         const KEPStatus status = KEPPolyUnstreamPolyBody(path, body.Out());
         return Reading{status, body != nullptr};
     },
     "body.kep"},
    {"OBJ file",
     [](const std::string& path, KEPPolyFileOBJ& objFile) {
         const KEPStatus status = objFile.Read(path);
         return Reading{status, !objFile.GetContent().triangles.empty()};
     },
     "tetrahedron.obj"},
    {"body from an OBJ file",
     [](const std::string& path, KEPPolyFileOBJ&) {
         KEPRef<KEPPolyBody> body;
         const KEPStatus status = KEPPolyBodyFromOBJReader::Read(path, body.Out());
         return Reading{status, body != nullptr};
     },
     "tetrahedron.obj"},
    {"stream made for a body file",
     [](const std::string& path, KEPPolyFileOBJ&) {
         const std::unique_ptr<KEPMathStream> stream(KEPPolyCreateStream(path, eKEPReadStream));
         return Reading{stream ? S_OK : E_FAIL, stream != nullptr};
     },
     "body.kep", false},
    {"hierarchy file",
     [](const std::string& path, KEPPolyFileOBJ&) {
         KEPMathStream stream(path, eKEPReadStream);
         const auto tree = KEPAdopt(KEPPolyBodyBVHTreeNewUnstreamer(stream).UnStream());
         return Reading{tree ? S_OK : E_FAIL, tree != nullptr};
     },
     "tree.kep", false},
    {"voxel tree file",
     [](const std::string& path, KEPPolyFileOBJ&) {
         const KEPPolyVoxelTreePtr tree(KEPPolyVoxelTree::ReadTreeFromFile(path.c_str(), false, false));
         return Reading{tree ? S_OK : E_FAIL, tree != nullptr};
     },
     "voxels.txt", false},
};

TEST(FailedAllocationsInsideAReader, AnswerAFailureAndKeepNothing)
{
    // Whichever allocation fails, no exception leaves the reader, and it answers E_OUTOFMEMORY with nothing kept.
    const TemporaryFolder folder;
    folder.Write("tetrahedron.obj", OBJText);
    KEPRef<KEPPolyBody> body;
    ASSERT_EQ(BuildTetrahedron(body), S_OK);
    ASSERT_EQ(KEPPolyStreamPolyBody(folder.Path("body.kep"), *body), S_OK);
    {
        KEPPolyBodyBVHTreeSet trees;
        trees.SetNbMaxTrianglesPerNode(1);
        ASSERT_EQ(trees.AddPolyBody(1, body.Get(), nullptr, KEPPolyBodyBVHTreeBuilder::eFaces), S_OK);
        KEPMathStream stream(folder.Path("tree.kep"), eKEPWriteStream);
        ASSERT_EQ(KEPPolyBodyBVHTreeNewStreamer(stream, KEPPolyBVHStreamFormat::eExpandAll)
                      .Stream(*KEPBVHTreeSet::GetTree(trees.GetNode(1))),
                  S_OK);
        ASSERT_EQ(stream.Close(), S_OK);
    }
    const KEPMathBox box = {{0, 0, 0}, {1, 2, 3}};
    const int counts[] = {2, 2, 2};
    const KEPPolyVoxelTreePtr voxels(KEPPolyVoxelTree::CreatePolyVoxelTree(&box, sizeof(int), counts, 3, false));
    for (const int id : {1, 2, 3}) {
        const KEPMathBox element = {{0.1 * id, 0.2, 0.3}, {0.2 * id, 0.4, 2.5}};
        voxels->AddElement(reinterpret_cast<const char*>(&id), element, 0, true);
    }
    ASSERT_EQ(voxels->WriteTreeToFile(folder.Path("voxels.txt").c_str()), 0);

    for (const Reader& reader : Readers) {
        SCOPED_TRACE(reader.name);
        const std::string path = folder.Path(reader.file);
        ASSERT_EQ(reader.read(path, *std::make_unique<KEPPolyFileOBJ>()).status, S_OK);
        for (std::int64_t rank = 1;; ++rank) {
            SCOPED_TRACE(testing::Message() << "allocation " << rank);
            Reading reading;
            bool threw = false;
            // Made before the count, and released within it with what it read.
            auto objFile = std::make_unique<KEPPolyFileOBJ>();
            BeginCountedAllocations(rank);
            try {
                reading = reader.read(path, *objFile);
                objFile = nullptr;
            } catch (...) {
                threw = true;
            }
            const bool hasFailed = HasFailedAllocation();
            const std::int64_t nbLive = GetNbLiveCountedAllocations();
            EndCountedAllocations();

            EXPECT_FALSE(threw);
            EXPECT_EQ(nbLive, 0);
            // A step that has another way without the memory may still succeed.
            if (!hasFailed || KEPSucceeded(reading.status)) {
                EXPECT_EQ(reading.status, S_OK);
                EXPECT_TRUE(reading.isSomethingKept);
            } else {
                EXPECT_EQ(reading.status, reader.answersStatus ? E_OUTOFMEMORY : E_FAIL);
                EXPECT_FALSE(reading.isSomethingKept);
            }
            if (!hasFailed || testing::Test::HasFailure())
                break;
        }
    }
}

} // namespace
