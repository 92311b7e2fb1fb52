// Writes the first inputs of each fuzzer with the library's own writers: gorvik_fuzz_seeds FOLDER fills
// FOLDER/<fuzzer>/ with a few small files.

#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeNewStreamer.h"
#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeStream.h"
#include "gorvik/platform/io/KEPZOLOutput.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"
#include "gorvik/stream/obj/KEPPolyFileOBJ.h"

#include "tests/bvh/Hierarchies.h"
#include "tests/stream/records/Exchange.h"
#include "tests/support/Files.h"
#include "tests/voxel/Voxels.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

using namespace RecordTests;

// Holds just the root path. Each Add writes its file at once, so a Corpus can be handed around as
// const, and the order of the calls does not matter as long as the names differ.
class Corpus {
public:
    explicit Corpus(std::filesystem::path root) : _root(std::move(root)) {}

    // The folder is made on demand, and nothing happens if it is there already. Truncating
    // replaces a file of the same name, while other files in the folder stay.
    void Add(std::string_view fuzzer, std::string_view name, std::string_view bytes) const
    {
        std::filesystem::create_directories(_root / fuzzer);
        std::ofstream(_root / fuzzer / name, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The length goes along with the pointer because a binary stream may hold zero bytes. The
    // braces build a string_view, which selects the overload above.
    void Add(std::string_view fuzzer, std::string_view name, KEPMathStream& stream) const
    {
        const auto bytes = stream.GetBytes();
        Add(fuzzer, name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }

private:
    std::filesystem::path _root;
};

void AddBodies(const Corpus& corpus)
{
    const std::pair<const char*, KEPRef<KEPPolyBody>> bodies[] = {{"cube", MakeCubeBody()},
                                                                  {"grid", MakeGridBody(2)},
                                                                  {"wire", MakeWireBody(3, true)},
                                                                  {"hole", MakeFaceWithHoleBody()},
                                                                  {"three-faces", MakeThreeFacesOnOneEdgeBody()},
                                                                  {"shared-mesh", MakeTwoFacesOnOneMeshBody()}};
    // Each body gets a fresh stream, because the fuzzer reads one body from the start of its
    // input.
    for (const auto& [name, body] : bodies) {
        KEPMathStream stream;
        KEPPolyStreamPolyBody(stream, *body, &Placement, true);
        corpus.Add("body_stream", name, stream);
    }
    // Streams older than placements.
    KEPMathStream older;
    // The version is set before the first write, so that the whole stream is in one layout.
    older.SetVersion(1600);
    KEPPolyStreamPolyBody(older, *MakeCubeBody(), true);
    corpus.Add("body_stream", "cube-1600", older);
}

// Feeds two fuzzers: object_records reads several objects in a row from one stream, while
// mesh_record reads one mesh behind a choice byte.
void AddRecords(const Corpus& corpus)
{
    // The sample objects, which have nearly every kind of field, and a free line.
    const auto mesh = MakeMeshWithHoles();
    const auto sample = MakeSampleObjects(*mesh);

    for (const int version : {KEPMathStreamImpl::CurrentVersion, 1600}) {
        KEPMathStream stream;
        stream.SetVersion(version);
        KEPGorvikStreamer writer(stream);
        writer.Stream(*sample.vertex);
        writer.Stream(*sample.point);
        writer.Stream(*MakeFreeLine({{1, 2, 3}, {4, 5, 6}}));
        corpus.Add("object_records", version == 1600 ? "mixed-1600" : "mixed", stream);
    }
    const auto torus = MakeMesh(KEPIPolyObject::eDoublePrecision, true, false);
    FillTorus(*torus, 6, 4);
    const auto overlay = MakeEditedOverlay(*mesh);
    KEPMathStream meshes;
    // One writer puts all three meshes into the same stream, one after the other, which is how the
    // fuzzer's single reader takes them.
    KEPGorvikStreamer writer(meshes);
    writer.Stream(*torus);
    writer.Stream(*overlay);
    writer.Stream(*sample.compact);
    corpus.Add("object_records", "meshes", meshes);

    const auto grid = MakeMesh();
    FillGrid(*grid, 2, 2);
    const auto gridOverlay = MakeEditedOverlay(*grid);
    // The first byte chooses the class that reads the mesh back, and the indices that it keeps.
    const std::pair<int, const KEPIPolySurface*> meshRecords[] = {
        {0, mesh.Get()}, {4 + 8, grid.Get()}, {1, sample.compact.Get()}, {2 + 4, gridOverlay.Get()}};
    for (const auto& [choice, surface] : meshRecords) {
        // The bits must agree with those that the fuzzer tests in its first byte. With 12, the
        // remainder by 3 is 0, which selects KEPPolyMeshImpl, and bits 4 and 8 are both set, so
        // vertex and facet indices are written and later expected.
        const unsigned int options = AllLayers | ((choice & 4) ? KeepVertices : 0U) | ((choice & 8) ? KeepFacets : 0U);
        KEPMathStream stream;
        KEPPolySurfaceDefaultStreamer().Stream(stream, *surface, options, nullptr);
        const auto bytes = stream.GetBytes();
        // The choice byte comes before the stream, since the fuzzer takes data[0] off and reads
        // the mesh from data + 1.
        std::string input(1, static_cast<char>(choice));
        input.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        corpus.Add("mesh_record", "mesh-" + std::to_string(choice), input);
    }
}

// Writes every pair of tree and descent mode in both forms: two trees and three modes give six
// files in each of the two folders, under the same names, such as tori-built.
void AddHierarchies(const Corpus& corpus)
{
    const auto tori = MakeToriBody(2, 8, 4);
    const auto cube = MakeCubeBody();
    const auto square = MakeGridBody(1);
    const auto wire = MakeWireBody();
    // The builder gets plain pointers, so the references to the three bodies above have to stay
    // alive. They last until the function ends, after the last tree is written.
    KEPRef<KEPBVHTree> all;
    MakeBuilder(6, KEPPolyBoundingVolume::eAABB)
        .Run({cube.Get(), square.Get(), wire.Get()}, nullptr, TreeBuilder::eAllEntities, all.Out(), true);
    const std::pair<const char*, KEPRef<KEPBVHTree>> trees[] = {{"tori", BuildTree(*tori, &Placement)}, {"cells", all}};
    const std::pair<const char*, KEPPolyBVHStreamFormat::DescentMode> modes[] = {
        {"all", KEPPolyBVHStreamFormat::eExpandAll},
        {"built", KEPPolyBVHStreamFormat::eBuiltNodesOnly},
        {"smart", KEPPolyBVHStreamFormat::eStopAtSmartNodes}};
    for (const auto& [treeName, tree] : trees) {
        for (const auto& [modeName, mode] : modes) {
            const std::string name = std::string(treeName) + "-" + modeName;
            KEPMathStream older;
            KEPPolyBodyBVHTreeStream(older, mode).Stream(*tree);
            corpus.Add("bvh_older", name, older);
            KEPMathStream current;
            KEPPolyBodyBVHTreeNewStreamer(current, mode).Stream(*tree);
            corpus.Add("bvh_current", name, current);
        }
    }
}

void AddObjFiles(const Corpus& corpus)
{
    // The OBJ writer works on a path and not on memory, so each file takes a detour through this
    // folder before its text is added to the corpus.
    const TemporaryFolder folder;
    const auto torus = MakeMesh(KEPIPolyObject::eFloatPrecision, true, true);
    FillTorus(*torus, 5, 3);
    // Takes the step that fills the file as a callable, because the files below use different
    // forms of Put.
    const auto write = [&](const char* name, auto put) {
        KEPPolyFileOBJ file;
        file.Write(folder.Path(name));
        put(file);
        corpus.Add("obj", name, folder.Read(name));
    };
    write("torus.obj", [&](KEPPolyFileOBJ& file) { file.Put(*torus); });
    write("torus-normals.obj", [&](KEPPolyFileOBJ& file) { file.Put(torus.Get(), nullptr, false, "torus.mtl"); });
    write("cube.obj", [&](KEPPolyFileOBJ& file) { file.Put(*MakeCubeBody()); });
    // Covers the three ways to write a corner: position with texture and normal, position with
    // normal, and position alone. There are only three vt lines for the four corners of the quad,
    // so its last corner uses the first one again.
    corpus.Add("obj", "polygons.obj",
               "# OBJ_groups_are_smooth\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\n"
               "g quad\nf 1/1/1 2/2/1 3/3/1 4/1/1\ng pair\nf 1//1 2//1 3//1\nf 1 3 4\n");

    // The names red and blue are those that the model in the mtl fuzzer asks for, so both
    // materials are put to use there.
    corpus.Add("mtl", "colours.mtl",
               "# Two materials\nnewmtl red\nKd 1 0 0\nKa 0.1 0 0\nKs 0.5 0.5 0.5\nNs 64\n\n"
               "newmtl blue\nKd 0 0 1\nNs 10\nillum 2\n");
    // Has carriage returns at its line ends, and defines red but not blue, so the model also names
    // a material that the library lacks.
    corpus.Add("mtl", "one.mtl", "newmtl red\r\nKd 0.8 0.2 0.2\r\n");
    // The model never asks for green, so this library is read without any of its materials being
    // used.
    corpus.Add("mtl", "unused.mtl", "newmtl green\nKd 0 1 0\nKa 0 0.2 0\nd 0.5\nmap_Kd green.png\n");
}

// The id is a number carried in a pointer, as AsId makes it below, and not text. It has to go
// through AsInt before it is printed.
void DumpInt(KEPZOLOutput& output, char* id, int, int, void*)
{
    output << AsInt(id);
}

void AddVoxelTrees(const Corpus& corpus)
{
    const TemporaryFolder folder;
    // Bounds such as 0.1 and a third have no exact binary form, so their text depends on how
    // numbers are rounded. The 1.0 matters: with integers the division would give 0.
    const KEPMathBox box = {{0.1, -1.0 / 3, 1e-7}, {3.3, 2, 1}};
    // The fixed seed makes the engine give the same sequence on every run. It is shared by the
    // three trees, so it runs on from one to the next instead of starting over.
    std::mt19937 random(4);
    for (const auto& [fitted, grown] : {std::pair{false, false}, {true, false}, {false, true}}) {
        const auto tree = MakeTree(box, 2, {3, 2, 2}, fitted);
        tree->SetDumpElementMethod(DumpInt, nullptr);
        // Ids run from 0 to 5, and the last argument is true for 0, 2 and 4, so both of its values
        // occur in each tree.
        for (int id = 0; id < 6; ++id)
            tree->AddElement(AsId(id), BoxAround(RandomShape(random, 2, box)), 0, id % 2 == 0);
        // Growth comes after the elements are added, so the tree that is written already had
        // content when its box changed.
        if (grown)
            tree->IncreaseDefinitionBoxWith(Cube(-9, 0), KEPPolyVoxelTree::eGrowUpward);
        const std::string name = std::string("tree") + (fitted ? "-fitted" : "") + (grown ? "-grown" : "");
        tree->WriteTreeToFile(folder.Path(name).c_str());
        corpus.Add("voxel_text", name, folder.Read(name));
    }
    // The box has no extent along its third axis, unlike the one above.
    const auto tree = MakeTree({{0, 0, 0}, {1, 2, 0}}, 2);
    AddAt(*tree, 0x0201, {2, 1, 1});
    tree->SetWorkArea(2, std::array<unsigned char, 3>{1, 2, 255}.data());
    tree->LockWorkArea();
    // Declared before the output that writes into it, so that it is destroyed after it.
    std::string dump;
    KEPZOLOutput output = KEPZOLOutput::ToString(dump);
    tree->Dump(output);
    corpus.Add("voxel_text", "dump", dump);
}

} // namespace

// Needs exactly one argument, the folder, and answers 2 without writing anything otherwise. Each
// step fills folders of its own, so the steps can run in any order.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const Corpus corpus(argv[1]);
    AddBodies(corpus);
    AddRecords(corpus);
    AddHierarchies(corpus);
    AddObjFiles(corpus);
    AddVoxelTrees(corpus);
    return 0;
}
