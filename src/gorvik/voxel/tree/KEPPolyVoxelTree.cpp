/*
 * Holds what needs no knowledge of a tree's storage: creation and removal, the byte coding of
 * numbers, and default answers, some of them built on the virtual queries. Creation hands over a
 * tree made by KEPPolyVoxelTreeImp, which the caller gives back through RemovePolyVoxelTree.
 */
#include "gorvik/voxel/tree/KEPPolyVoxelTree.h"

#include "gorvik/voxel/tree/internal/KEPPolyVoxelTreeImp.h"

#include <atomic>
#include <climits>

namespace {

std::atomic<int> nbTreesCreated = 0;

int ClearList(int** voxels, int* nbVoxels)
{
    AssignIfAsked(voxels, nullptr);
    AssignIfAsked(nbVoxels, 0);
    return 0;
}

} // namespace

char KEPPolyVoxelTree::_Name[8] = "VoxTree";
int KEPPolyVoxelTree::_IdModeForDebug = 0;

// Ranks start at 1, and the atomic counter keeps them distinct between threads; a copied tree
// keeps the rank of its source.
KEPPolyVoxelTree::KEPPolyVoxelTree() : _creationRank(++nbTreesCreated) {}

KEPPolyVoxelTree* KEPPolyVoxelTree::CreatePolyVoxelTree(const KEPMathBox* box, int idLengthInBytes, const int* nsub,
                                                        int depthMajorant, bool fitOctreeOverGrid)
{
    return KEPPolyVoxelTreeImp::Make(box, idLengthInBytes, nsub, depthMajorant, fitOctreeOverGrid).release();
}

void KEPPolyVoxelTree::RemovePolyVoxelTree(KEPPolyVoxelTree* tree)
{
    delete tree;
}

int KEPPolyVoxelTree::GetNbBytesToCode(int value)
{
    int count = 0;
    for (; value > 0; value >>= CHAR_BIT)
        ++count;
    return count;
}

void KEPPolyVoxelTree::Encode(int n, const int* nbBytes, const int* values, char* out)
{
    for (int i = 0; i < n; ++i) {
        // 300 in two bytes gives 44, then 1. For a negative value out still moves on, so those
        // bytes keep what they held and later values keep their places.
        for (int byte = 0, rest = values[i]; byte < nbBytes[i]; ++byte, ++out, rest >>= CHAR_BIT) {
            if (values[i] >= 0)
                *out = static_cast<char>(rest);
        }
    }
}

void KEPPolyVoxelTree::Decode(int n, const int* nbBytes, const char* in, int* out)
{
    for (int i = 0; i < n; ++i) {
        unsigned value = 0;
        // Starts from the most significant byte: 44, 1 is read as 1 * 256 + 44 = 300. The unsigned
        // char cast stops a byte above 127 from spreading its sign.
        for (int byte = nbBytes[i]; byte > 0; --byte)
            value = value << CHAR_BIT | static_cast<unsigned char>(in[byte - 1]);
        out[i] = static_cast<int>(value);
        in += std::max(nbBytes[i], 0);
    }
}

bool KEPPolyVoxelTree::IsASubVoxelOf(int ancestor, int voxel) const
{
    if (std::min(ancestor, voxel) < 1 || std::max(ancestor, voxel) > GetVTreeSize())
        return false;
    while (voxel != 0 && voxel != ancestor)
        voxel = GetFatherVoxelNumber(voxel);
    return voxel != 0;
}

int KEPPolyVoxelTree::GetOwningVoxelNumber(const double*, double, int** voxels, int* nbVoxels, int*)
{
    return ClearList(voxels, nbVoxels);
}

int KEPPolyVoxelTree::GetOwningVoxelNumber(const KEPMathBox&, int** voxels, int* nbVoxels, int*)
{
    return ClearList(voxels, nbVoxels);
}

void KEPPolyVoxelTree::GetVoxelBox(int voxel, KEPMathBox& box) const
{
    // The zeros matter where GetVoxelCenterAndSize writes nothing, as the base one does: the box
    // then shrinks to the origin.
    double size[3] = {};
    double center[3] = {};
    GetVoxelCenterAndSize(voxel, size, center, nullptr);
    const KEPMathPoint middle(center[0], center[1], center[2]);
    const KEPMathVector half = KEPMathVector(size[0], size[1], size[2]) / 2;
    box = {middle - half, middle + half};
}
