#pragma once

#include "gorvik/geometry/containers/KEPPolyPagedArray.h"

#include <array>
#include <optional>

/// One entry for each id from 1. An id that has none reads as a blank entry, and what is written to it is dropped.
template <class Entry>
class KEPPolyBodyBarGraphEntries {
protected:
    KEPStatus GrowTo(unsigned int id)
    {
        if (!std::in_range<int>(id))
            return E_OUTOFMEMORY;
        if (static_cast<int>(id) > _entries.Size())
            _entries.Resize(static_cast<int>(id));
        return S_OK;
    }
    const Entry& At(unsigned int id) const { return Holds(id) ? _entries[static_cast<int>(id) - 1] : Blank; }
    Entry& At(unsigned int id) { return Holds(id) ? _entries[static_cast<int>(id) - 1] : (_dropped = Blank); }

private:
    static constexpr Entry Blank{};

    bool Holds(unsigned int id) const { return _entries.HasId(static_cast<int>(id)); }

    KEPPolyPagedArray<Entry> _entries;
    Entry _dropped;
};

struct KEPPolyBodyBarGraphNodeEntry {
    unsigned int cell = 0;
    unsigned int index = 0;
    unsigned int generation = 0;
    unsigned char type = 0;
    bool isCut = false;
    std::optional<bool> isBoundary;
};

/// The cell and the kind of each node, and whether it is on the boundary or on a texture cut.
class KEPPolyBodyBarGraphNodeCellLayer : KEPPolyBodyBarGraphEntries<KEPPolyBodyBarGraphNodeEntry> {
public:
    enum NodeType : unsigned int { eNoNode = 0, eVertexNode = 1, eEdgeNode = 2, eFaceNode = 4 };

    KEPStatus AddNode(unsigned int node) { return GrowTo(node); }
    KEPStatus RemoveNode(unsigned int node)
    {
        const unsigned int generation = GetGeneration(node);
        (At(node) = {}).generation = generation + 1;
        return S_OK;
    }
    /// How often the id has been removed: it tells a node from the earlier ones that had its id.
    unsigned int GetGeneration(unsigned int node) const { return At(node).generation; }

    /// These also clear the node's boundary and cut status.
    KEPStatus Set(unsigned int node, unsigned int cell, NodeType type)
    {
        KEPPolyBodyBarGraphNodeEntry& entry = At(node);
        entry = {cell, entry.index, entry.generation, static_cast<unsigned char>(type), false, std::nullopt};
        return S_OK;
    }
    KEPStatus SetVertex(unsigned int node, unsigned int cell) { return Set(node, cell, eVertexNode); }
    KEPStatus SetEdge(unsigned int node, unsigned int cell) { return Set(node, cell, eEdgeNode); }
    KEPStatus SetFace(unsigned int node, unsigned int cell) { return Set(node, cell, eFaceNode); }
    unsigned int GetCell(unsigned int node) const { return At(node).cell; }
    NodeType GetNodeType(unsigned int node) const { return static_cast<NodeType>(At(node).type); }

    /// The surface vertex of a face node.
    unsigned int Index(unsigned int node) const { return At(node).index; }
    unsigned int& Index(unsigned int node) { return At(node).index; }

    /// S_FALSE when it is not known.
    KEPStatus GetBoundaryStatus(unsigned int node, unsigned char& boundary) const
    {
        boundary = At(node).isBoundary.value_or(false);
        return At(node).isBoundary.has_value() ? S_OK : S_FALSE;
    }
    void SetBoundaryStatus(unsigned int node, bool boundary) { At(node).isBoundary = boundary; }
    void UnsetBoundaryStatus(unsigned int node) { At(node).isBoundary.reset(); }

    bool GetCutStatus(unsigned int node) const { return At(node).isCut; }
    void SetCutStatus(unsigned int node) { At(node).isCut = true; }
    void UnsetCutStatus(unsigned int node) { At(node).isCut = false; }
};

struct KEPPolyBodyBarGraphBarEntry {
    static constexpr unsigned int NoHeapIndex = 0xFFFFFFFF;

    unsigned int cell = 0;
    unsigned int heapIndex = NoHeapIndex;
    std::array<unsigned int, 2> faces{};
    std::array<bool, 2> hasFace{};
    bool isEdge = false;
    bool isUncollapsable = false;
};

/// The cell and the kind of each bar, and the faces on its sides. Side 0 is that of the triangle which comes before the
/// bar in the fan of its node 0, and side 1 likewise.
class KEPPolyBodyBarGraphBarCellLayer : KEPPolyBodyBarGraphEntries<KEPPolyBodyBarGraphBarEntry> {
public:
    KEPStatus AddBar(unsigned int bar) { return GrowTo(bar); }
    KEPStatus RemoveBar(unsigned int bar)
    {
        At(bar) = {};
        return S_OK;
    }

    /// Both leave the bar without faces.
    KEPStatus SetEdge(unsigned int bar, unsigned int cell) { return Set(bar, cell, true); }
    KEPStatus SetFace(unsigned int bar, unsigned int cell) { return Set(bar, cell, false); }
    unsigned int GetCell(unsigned int bar) const { return At(bar).cell; }
    bool IsEdgeBar(unsigned int bar) const { return At(bar).isEdge; }
    /// Whether exactly one side has a face.
    bool IsBoundaryBar(unsigned int bar) const { return At(bar).hasFace[0] != At(bar).hasFace[1]; }
    bool IsBarWithoutAdjacentFace(unsigned int bar) const { return !At(bar).hasFace[0] && !At(bar).hasFace[1]; }

    // The caller's own marks, for a queue of bars to collapse.
    unsigned int HeapIndex(unsigned int bar) const { return At(bar).heapIndex; }
    unsigned int& HeapIndex(unsigned int bar) { return At(bar).heapIndex; }
    bool IsUncollapsable(unsigned int bar) const { return At(bar).isUncollapsable; }
    /// Reads only the lowest bit of the value.
    void SetUncollapsable(unsigned int bar, unsigned char uncollapsable)
    {
        At(bar).isUncollapsable = (uncollapsable & 1U) != 0;
    }

    std::optional<unsigned int> GetFace(unsigned int bar, int side) const
    {
        return At(bar).hasFace[side] ? std::optional(At(bar).faces[side]) : std::nullopt;
    }
    KEPStatus PutFace(unsigned int bar, int side, std::optional<unsigned int> face)
    {
        At(bar).faces[side] = face.value_or(0);
        At(bar).hasFace[side] = face.has_value();
        return S_OK;
    }
    /// False, with face 0, when the side has none.
    bool GetAdjacentFace0(unsigned int bar, unsigned int& face) const { return Read(bar, 0, face); }
    bool GetAdjacentFace1(unsigned int bar, unsigned int& face) const { return Read(bar, 1, face); }
    KEPStatus SetAdjacentFace0(unsigned int bar, unsigned int face) { return PutFace(bar, 0, face); }
    KEPStatus SetAdjacentFace1(unsigned int bar, unsigned int face) { return PutFace(bar, 1, face); }
    void UnsetAdjacentFace0(unsigned int bar) { PutFace(bar, 0, std::nullopt); }
    void UnsetAdjacentFace1(unsigned int bar) { PutFace(bar, 1, std::nullopt); }

private:
    KEPStatus Set(unsigned int bar, unsigned int cell, bool isEdge)
    {
        KEPPolyBodyBarGraphBarEntry& entry = At(bar);
        entry = {cell, entry.heapIndex, {}, {}, isEdge, entry.isUncollapsable};
        return S_OK;
    }
    bool Read(unsigned int bar, int side, unsigned int& face) const
    {
        face = At(bar).faces[side];
        return At(bar).hasFace[side];
    }
};
