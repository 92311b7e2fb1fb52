/*
 * Builds a tree of voxels over element boxes and sorts the elements of crowded voxels into groups
 * with boxes of their own, so that a search can reject many at once. The tree stores element
 * numbers as raw bytes, while _sets keeps the groups beside it, by voxel number. Once a voxel has
 * a set, elements added to the voxel must join the set too.
 */
#include "gorvik/voxel/hybrid/KEPPolyVoxelHybridTree.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr int CrowdedVoxel = 20;
constexpr std::size_t SmallestGroup = 3;

enum Side { eStraddling, eBelow, eAbove, eNbSides };

struct Class {
    KEPPolyVoxelStradlersGroup group;
    bool straddles = false;
};
using Classes = std::array<Class, std::size_t{eNbSides} * eNbSides * eNbSides>;

/// An element is on one side only when it keeps a sixth of the voxel away from the centre plane.
Side SideOf(const KEPMathBox& element, const KEPMathBox& voxel, int axis)
{
    // In a voxel from 0 to 6 the centre is 3 and the clearance 1: a box is above when its low end
    // is over 4, and below when its high end is under 2. One from 3.5 to 5 counts as straddling
    // although it does not cross the plane.
    const double clearance = voxel.GetSize()[axis] / 6;
    const double center = voxel.GetBoxCenter()[axis];
    if (element.GetLow()[axis] - clearance > center)
        return eAbove;
    return center > element.GetHigh()[axis] + clearance ? eBelow : eStraddling;
}

void Classify(int element, const KEPMathBox& box, const KEPMathBox& voxel, Classes& classes)
{
    const std::array sides = {SideOf(box, voxel, 0), SideOf(box, voxel, 1), SideOf(box, voxel, 2)};
    // The sides are digits in base 3: below, straddling, above gives (1 * 3 + 0) * 3 + 2 = 11.
    Class& found = classes[(sides[0] * eNbSides + sides[1]) * eNbSides + sides[2]];
    found.group.elements.push_back(element);
    found.group.box.AddInside(box);
    found.straddles = std::ranges::count(sides, eStraddling) != 0;
}

} // namespace

// Shared by all trees and read both when a blank tree is made, for its depth, and when it is
// classified, so a change in between mixes two modes.
unsigned short KEPPolyVoxelHybridTree::__Mode = eGroupStradlers;

KEPPolyVoxelHybridTree::KEPPolyVoxelHybridTree(KEPPolyVoxelTree& tree, double modelSize)
    : _tree(&tree), _modelSize(modelSize)
{}

KEPPolyVoxelHybridTree::~KEPPolyVoxelHybridTree() = default;

KEPPolyVoxelTree* KEPPolyVoxelHybridTree::CreateBlankVoxelTree(int nbElements, const KEPMathBox& box, double& modelSize)
{
    if (nbElements < 1)
        return nullptr;
    const KEPMathVector extents = box.GetSize();
    const double longest = std::max({extents.x, extents.y, extents.z});
    modelSize = extents.Norm();

    KEPMathBox definition = box;
    if (const double margin = (longest + 1) * KEPGetDefaultTolerance().EpsilonForLengthTest(); margin > longest)
        definition.Inflate(margin);

    int counts[] = {2, 2, 2};
    KEPMathPoint high = definition.GetHigh();
    for (int axis = 0; axis < 3; ++axis) {
        // An axis shorter than the longest one's share per element is not halved. For 10 elements
        // in 100 x 100 x 0.5 the share is 10, so z keeps one voxel and grows by 1, which also
        // gives a flat box some depth.
        if (extents[axis] < longest / nbElements) {
            counts[axis] = 1;
            high[axis] += 1;
        }
    }
    definition = {definition.GetLow(), high};

    // Enough halvings to make as many parts as there are elements: 10 for 1000, hence a depth of
    // 11. A single element gives 0, which the next line raises to 1.
    const int nbHalvings = static_cast<int>(std::bit_width(nbElements - 1U));
    const int depth = __Mode == eSingleVoxel ? 1 : 1 + std::max(nbHalvings, 1);
    return KEPPolyVoxelTree::CreatePolyVoxelTree(&definition, sizeof(int), counts, depth, false);
}

KEPStatus KEPPolyVoxelHybridTree::AddElement(int element)
{
    KEPMathBox box;
    const KEPStatus status = GetElementBox(element, box);
    KEP_TRY(status);
    const int voxel = _tree->AddElement(reinterpret_cast<const char*>(&element), box, sizeof element, false);
    if (voxel == 0)
        return E_FAIL;
    // A search reaches the elements of a classified voxel only through its groups.
    if (KEPPolyVoxelStradlersSet* set = _sets ? _sets->Find(voxel) : nullptr) {
        // A set comes from a crowded voxel and so has a first group, the leftovers if there are
        // some. Its box must grow too, or a filter could reject the new element.
        set->groups.front().elements.push_back(element);
        set->groups.front().box.AddInside(box);
    }
    return status;
}

void KEPPolyVoxelHybridTree::ClassifyVoxelStradlers()
{
    if (__Mode != eGroupStradlers || _sets)
        return;
    _sets.emplace();
    KEPRawCollint elements;
    for (int voxel = 1; voxel <= _tree->GetVTreeSize(); ++voxel) {
        if (_tree->GetNbIds(voxel) < CrowdedVoxel || GetNbChildrenVoxels(voxel) == 0)
            continue;
        elements.RemoveAll();
        GetElementsInVoxel(voxel, elements);
        _sets->Insert(voxel, GroupElements(voxel, elements));
    }
}

KEPPolyVoxelStradlersSet KEPPolyVoxelHybridTree::GroupElements(int voxel, const KEPRawCollint& elements) const
{
    KEPMathBox voxelBox;
    GetVoxelBox(voxel, voxelBox);
    Classes classes;
    for (const int element : elements) {
        KEPMathBox box;
        // An element whose box cannot be had counts as filling the voxel: it straddles all three
        // planes, and its group's box covers the whole voxel.
        Classify(element, KEPSucceeded(GetElementBox(element, box)) ? box : voxelBox, voxelBox, classes);
    }

    KEPPolyVoxelStradlersSet set{.voxel = voxel, .groups = {}};
    KEPPolyVoxelStradlersGroup rest;
    for (auto& [group, straddles] : classes) {
        if (straddles && group.elements.size() >= SmallestGroup) {
            set.groups.push_back(std::move(group));
        } else {
            rest.elements.insert(rest.elements.end(), group.elements.begin(), group.elements.end());
            rest.box.AddInside(group.box);
        }
    }
    if (!rest.elements.empty())
        set.groups.push_back(std::move(rest));
    // Puts the leftovers first, where AddElement extends them. Of 20 elements, 12 in one
    // straddling class, 2 in another and 6 clear of the planes give leftovers of 8, then the group
    // of 12.
    std::ranges::reverse(set.groups);
    return set;
}

int KEPPolyVoxelHybridTree::GetNbChildrenVoxels(int voxel) const
{
    int count = 0;
    _tree->GiveChildren(voxel, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr);
    return count;
}

void KEPPolyVoxelHybridTree::GetChildVoxels(int voxel, KEPRawCollint& list) const
{
    const int start = list.Size();
    list.Resize(start + GetNbChildrenVoxels(voxel));
    // The list counts from 1, so new entries begin at start + 1, a position that does not exist
    // when the voxel has no children.
    if (list.Size() > start)
        _tree->GiveChildren(voxel, &list[start + 1], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void KEPPolyVoxelHybridTree::GetElementsInVoxel(int voxel, KEPRawCollint& list) const
{
    int length = 0;
    for (int rank = 0; const char* id = _tree->GetId(voxel, rank, &length); ++rank) {
        int element = 0;
        // Copied as bytes because a char pointer need not be aligned for an int.
        std::memcpy(&element, id, std::min<std::size_t>(length, sizeof element));
        list.Append(element);
    }
}
