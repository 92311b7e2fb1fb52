/*
 * Shared helpers for the voxel tests: they build trees with int ids, convert ids to and from
 * bytes, collect what the tree's iterators return, and make random shapes. Touches decides by
 * geometry alone whether a shape meets a box, so it can judge the tree's own placement.
 */
#pragma once

#include "gorvik/voxel/tree/KEPPolyVoxelTree.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <set>

using Triple = std::array<int, 3>;
using Shape = std::vector<KEPMathPoint>;

inline KEPMathBox Cube(double low, double high)
{
    return {{low, low, low}, {high, high, high}};
}

/// A tree whose ids are ints.
inline KEPPolyVoxelTreePtr MakeTree(const KEPMathBox& box, int depth, Triple counts = {2, 2, 2}, bool fitted = false)
{
    return KEPPolyVoxelTreePtr(KEPPolyVoxelTree::CreatePolyVoxelTree(&box, sizeof(int), counts.data(), depth, fitted));
}

// The result points at the caller's int. For a temporary, it is valid only until the end of the
// full expression, so use it directly as an argument.
inline const char* AsId(const int& id)
{
    return reinterpret_cast<const char*>(&id);
}

inline int AsInt(const char* id)
{
    int value = 0;
    // Copied because an id need not be aligned for an int; it must have at least that many bytes.
    std::memcpy(&value, id, sizeof value);
    return value;
}

// The path holds three positions per level below the root, each counted from 1; an empty path
// means the root itself.
inline int AddAt(KEPPolyVoxelTree& tree, int id, const std::vector<int>& path)
{
    return tree.AddElementToVoxel(AsId(id), path.data(), static_cast<int>(path.size()), 0);
}

inline std::vector<int> IdsOf(KEPPolyVoxelTree& tree, int voxel)
{
    std::vector<int> ids;
    for (int rank = 0; const char* id = tree.GetId(voxel, rank, nullptr); ++rank)
        ids.push_back(AsInt(id));
    return ids;
}

inline KEPMathBox BoxOf(const KEPPolyVoxelTree& tree, int voxel)
{
    KEPMathBox box;
    tree.GetVoxelBox(voxel, box);
    return box;
}

inline std::vector<int> VoxelsTouching(KEPPolyVoxelTree& tree, const KEPMathBox& box, bool nonEmptyOnly)
{
    std::vector<int> voxels;
    void* iterator = nullptr;
    while (const int voxel = tree.NextVoxelIntersectingBox(box, iterator, 0, nonEmptyOnly))
        voxels.push_back(voxel);
    return voxels;
}

inline KEPMathBox BoxAround(const Shape& shape)
{
    KEPMathBox box;
    for (const KEPMathPoint& corner : shape)
        box.AddInside(corner);
    return box;
}

/// Corners in and around the box; in every other shape they lie on a lattice, and so often on cut planes.
inline Shape RandomShape(std::mt19937& random, int nbCorners, const KEPMathBox& box)
{
    const bool onLattice = random() % 2 == 0;
    Shape shape(nbCorners);
    for (KEPMathPoint& corner : shape) {
        for (int axis = 0; axis < 3; ++axis) {
            // Both cases run from 0 to about 1.5, and the next line shifts them to -0.25 to 1.25
            // of the box. In a cube from 0 to 8, a share of 0.75 gives 4, right on the first cut.
            const double share = onLattice ? random() % 7 / 4.0 : random() % 100'003 / 66'667.0;
            corner[axis] = box.GetLow()[axis] + (share - 0.25) * box.GetSize()[axis];
        }
    }
    return shape;
}

/// Whether no plane separates a segment or a triangle from the box by more than the margin.
inline bool Touches(const Shape& shape, const KEPMathBox& box, double margin)
{
    std::vector<KEPMathVector> directions = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (std::size_t i = 0; i < shape.size(); ++i)
        directions.push_back(shape[(i + 1) % shape.size()] - shape[i]);
    for (const KEPMathVector& first : directions) {
        for (const KEPMathVector& second : directions) {
            // Pairs of axes give the box's face normals, pairs of edges the triangle's normal, and
            // mixed pairs the remaining candidates. Parallel directions give a zero normal, for
            // which heights and radius are all 0 and nothing is separated.
            const KEPMathVector normal = first.Cross(second);
            const KEPMathVector half = box.GetSize() / 2 + KEPMathVector(margin, margin, margin);
            const double radius = half.Dot({std::abs(normal.x), std::abs(normal.y), std::abs(normal.z)});
            const auto height = [&](const KEPMathPoint& corner) { return normal.Dot(corner - box.GetBoxCenter()); };
            // Strict comparisons make a shape that just meets a face count as touching. The normal
            // needs no unit length, since it scales both sides alike.
            if (height(std::ranges::min(shape, {}, height)) > radius ||
                height(std::ranges::max(shape, {}, height)) < -radius)
                return false;
        }
    }
    return true;
}
