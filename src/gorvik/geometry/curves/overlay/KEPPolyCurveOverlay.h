#pragma once

#include "gorvik/geometry/curves/parts/KEPPolyCurveSequence.h"
#include "gorvik/geometry/curves/parts/KEPPolyNativeCurve.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <limits>
#include <span>

/// What the editable overlays of curves share: a chain of nodes, each with an element, known by ids of the overlay's
/// own. Inherited vertices keep the parent's ids; new ones get negative ids, below all of those.
template <class Concrete, class Interface, class Element>
class KEP_EXPORT KEPPolyCurveOverlay : public KEPPolyNativeCurve<Concrete, Interface> {
public:
    bool IsEditable() const override { return true; }
    /// Whether an edit was asked for, even one that was refused.
    bool IsEdited() const { return _isEdited; }
    bool IsParentVertex(int vertex) const { return vertex > _base; }

    int GetNbVertices() const override { return _nodes.Size(); }
    int GetStartVertex() const override { return VertexAt(_nodes.Start()); }
    int GetEndVertex() const override { return VertexAt(_nodes.End()); }
    int GetNextVertex(int vertex) const override { return VertexAt(_nodes.Next(NodeOf(vertex))); }
    int GetPrevVertex(int vertex) const override { return VertexAt(_nodes.Prev(NodeOf(vertex))); }

protected:
    /// Both translate what is unknown to 0.
    int NodeOf(int vertex) const { return _nodeOfVertex.GetOr(vertex); }
    int VertexAt(int node) const { return node != 0 ? _vertexOfNode[node - 1] : 0; }
    /// The later node of a bar, given either way round; 0 when the two vertices make no bar.
    int LaterNodeOf(int first, int second) const { return _nodes.LaterOf(NodeOf(first), NodeOf(second)); }

    /// Adds a vertex in front of a node, or at the end for 0. E_FAIL when its id is 0 or in use.
    KEPStatus AddNode(int before, const Element& element, int vertex)
    {
        if (vertex == 0 || NodeOf(vertex) != 0)
            return E_FAIL;
        int node = 0;
        KEP_TRY(_nodes.Insert(before, element, node));
        _nodeOfVertex.Insert(vertex, node);
        _vertexOfNode.resize(std::max<std::size_t>(_vertexOfNode.size(), node));
        _vertexOfNode[node - 1] = vertex;
        _smallestVertex = std::min(_smallestVertex, vertex);
        return S_OK;
    }

    void RemoveNode(int vertex)
    {
        _nodes.Erase(NodeOf(vertex));
        _nodeOfVertex.Remove(vertex);
    }

    /// An id that no vertex ever had; 0 when none is left.
    int NextNewVertex() const
    {
        return _smallestVertex > std::numeric_limits<int>::min() ? std::min(_base, _smallestVertex - 1) : 0;
    }

    /// Calls inherit(vertex) for each vertex of the parent, and puts the base below them all.
    template <class Inherit>
    KEPStatus InheritAll(const KEPIPolyCurve& parent, Inherit inherit)
    {
        _nodeOfVertex.Reserve(parent.GetNbVertices());
        for (const int vertex : KEPEach(KEPPolyVerticesOf(parent)))
            KEP_TRY(inherit(vertex));
        _base = NextNewVertex();
        return _base != 0 ? S_OK : E_FAIL;
    }

    /// Calls add(rank, vertex, isInherited) for each entry of a description. An entry above the base is the label of
    /// a vertex further along the parent; without labels, those count from 1.
    template <class Add>
    KEPStatus FollowDescription(const KEPIPolyCurve& parent, const int* labels, std::span<const int> entries, int base,
                                Add add)
    {
        _base = base;
        KEPPolyCurveVertexIterator cursor(parent);
        int position = 0;
        for (std::size_t rank = 0; rank < entries.size(); ++rank) {
            if (entries[rank] <= base) {
                KEP_TRY(add(rank, entries[rank], false));
                continue;
            }
            for (; !cursor.End() && (labels ? labels[position] : position + 1) != entries[rank]; ++cursor)
                ++position;
            KEP_TRY(cursor.End() ? E_FAIL : add(rank, cursor.Get(), true));
        }
        return S_OK;
    }

    KEPPolyLinkedSequence<Element> _nodes;
    bool _isEdited = false;

private:
    KEPMapOfIntToInt _nodeOfVertex;
    std::vector<int> _vertexOfNode;
    int _base = -1;
    int _smallestVertex = 0; ///< Of all that there ever were, and of 0.
};
