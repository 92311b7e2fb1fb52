/*
 * Registers the tree writer for the save fault tests: the callback fills a small or a large tree,
 * writes it to the given path and tells whether that worked.
 */
#include "tests/support/SaveFaults.h"
#include "tests/voxel/Voxels.h"

namespace {

const bool registered = RegisterSaveFaultTests({
    {"VoxelTreeFile",
     [](const std::string& path, bool large) {
         const KEPMathBox box = {{0, 0, 0}, {1, 1, 1}};
         std::mt19937 random(4);
         const auto tree = MakeTree(box, large ? 4 : 2);
         for (int id = 0; id < (large ? 2000 : 10); ++id)
             tree->AddElement(AsId(id), BoxAround(RandomShape(random, 2, box)), 0, true);
         return tree->WriteTreeToFile(path.c_str()) == 0;
     },
     nullptr},
});

} // namespace
