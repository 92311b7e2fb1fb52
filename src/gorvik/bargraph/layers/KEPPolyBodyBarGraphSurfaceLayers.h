#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/base/KEPString.h"
#include "gorvik/platform/interfaces/KEPIPolyLayer.h"

#include <memory>
#include <vector>

class KEPPolyBodyBarGraph;

/// Entries of a few doubles each, numbered from 1. They start as zeros, and move when the array grows.
template <std::size_t Dimension>
class KEPVectorOfDoubles {
public:
    explicit KEPVectorOfDoubles(unsigned int nbEntries) { Insert(0, nbEntries); }
    KEPVectorOfDoubles(const KEPVectorOfDoubles&) = delete;
    KEPVectorOfDoubles& operator=(const KEPVectorOfDoubles&) = delete;

    /// Null when there is no such entry.
    double* At(unsigned int entry) { return entry - 1 < count ? values + (entry - 1) * Dimension : nullptr; }
    const double* At(unsigned int entry) const { return const_cast<KEPVectorOfDoubles*>(this)->At(entry); }

    /// Puts new entries after the given one.
    void Insert(unsigned int after, unsigned int nbEntries)
    {
        _storage.insert(_storage.begin() + static_cast<std::ptrdiff_t>(after * Dimension), nbEntries * Dimension, 0.0);
        values = _storage.data();
        count += nbEntries;
    }

    double* values = nullptr;
    unsigned int count = 0;

private:
    std::vector<double> _storage;
};

using KEPVectorOf2Doubles = KEPVectorOfDoubles<2>;
using KEPVectorOf3Doubles = KEPVectorOfDoubles<3>;

/// What one face of a body bar graph knows of its nodes: their normals and texture coordinates, in each frame.
///
/// Each node is bound to a surface vertex, which is its entry in every array. Where a texture chart is cut, a corner
/// may have other coordinates than its node: a cut id, which is an entry after those of the surface vertices. A corner
/// is named by its node and by the bar that follows it in the fan there.
///
/// Frames and layers count from 0. One that is not there gives E_FAIL, null or 0.
class KEP_EXPORT KEPPolyBodyBarGraphSurfaceLayers final : public KEPPolyRefCounted {
public:
    using TextureIds = std::vector<unsigned int>;

    /// Starts with room for that many surface vertices. It must not outlive the graph.
    KEPPolyBodyBarGraphSurfaceLayers(KEPPolyBodyBarGraph& graph, unsigned int size);

    // Surface vertices

    /// The one freed last, or else a new one; its normals and coordinates are zeros. Making room for a new one
    /// renumbers the cut ids.
    KEPStatus AddSurfaceVertex(unsigned int& surfaceVertex);
    /// Does nothing while the graph preserves texture cuts, nor for an id that is not in use.
    KEPStatus RemoveSurfaceVertex(unsigned int surfaceVertex);
    /// 0 unbinds the node. S_FALSE for a node that is not defined.
    KEPStatus SetSurfaceVertex(unsigned int node, unsigned int surfaceVertex);
    /// An unbound node has 0: with S_OK when it is a face node, else with S_FALSE.
    KEPStatus GetSurfaceVertex(unsigned int node, unsigned int& surfaceVertex) const;
    unsigned int SurfaceVertexOf(unsigned int node) const;

    // Normals

    /// E_FAIL when the frame has them already, or there is room for no surface vertex.
    KEPStatus AddVertexNormalLayer(unsigned int frame);
    KEPVectorOf3Doubles* GetVertexNormalLayer(unsigned int frame) { return NormalsOf(frame); }
    const KEPVectorOf3Doubles* GetVertexNormalLayer(unsigned int frame) const { return NormalsOf(frame); }

    // Texture layers

    /// Replaces what the layer had in that frame. S_FALSE when there is room for no surface vertex.
    KEPStatus AddVertexTextureCoordLayer(unsigned int layer, unsigned int frame, _GUID classID, unsigned int dimension,
                                         const KEPUnicodeString& identifier);
    unsigned int GetNbTextureLayers() const { return static_cast<unsigned int>(_textureLayers.size()); }
    KEPVectorOf2Doubles* GetVertexTextureCoordLayer(unsigned int layer, unsigned int frame);
    const KEPVectorOf2Doubles* GetVertexTextureCoordLayer(unsigned int layer, unsigned int frame) const;
    _GUID GetVertexTextureLayerClassId(unsigned int layer, unsigned int frame) const;
    KEPUnicodeString GetVertexTextureLayerIdentifier(unsigned int layer, unsigned int frame) const;
    unsigned int GetDim(unsigned int layer, unsigned int frame) const;

    // Texture cuts. The caller also gives the node its cut status, without which its cut ids are not read.

    /// The corner's cut id, or else the node's surface vertex. S_FALSE, with 0, when no face lies before the bar.
    KEPStatus GetTextureId(unsigned int bar, unsigned int node, unsigned int& id, const KEPPolyBodyBarGraph& graph,
                           unsigned int layer, int frame) const;
    /// Appends an entry, for the caller to fill.
    KEPStatus GetNewCutTextureId(unsigned int& id, unsigned int layer, unsigned int frame);
    /// 0, or unless forced the node's surface vertex, removes the corner's cut id and gives S_FALSE.
    KEPStatus SetCutTextureId(unsigned int bar, unsigned int node, unsigned int id, const KEPPolyBodyBarGraph& graph,
                              unsigned int layer, int frame, bool force);
    /// Remove the cut ids of one end of the bar in every layer. S_FALSE when the last layer had none.
    KEPStatus RemoveBarTextureIdNode0(unsigned int bar, const KEPPolyBodyBarGraph& graph, int frame);
    KEPStatus RemoveBarTextureIdNode1(unsigned int bar, const KEPPolyBodyBarGraph& graph, int frame);
    /// Gives the cut ids at node 1 of a bar that was split to the new bar's end at that node.
    void FollowSplitBar(unsigned int bar, unsigned int newBar, unsigned int node);

    // Duplicates: the different tuples of texture ids, one id for each layer, that the corners of a node have. They are
    // numbered from 1, by node and then by tuple, and hold until the graph is edited.

    KEPStatus BuildDuplicateNodeMaps(const KEPSetOfInt& nodes, KEPPolyBodyBarGraph& graph);
    unsigned int GetDuplicateNodeMapSize(unsigned int frame) const;
    unsigned int GetDuplicateNodeMapNodeId(unsigned int duplicate, unsigned int frame) const;
    unsigned int GetDuplicateNodeMapTextureId(unsigned int duplicate, unsigned int layer, unsigned int frame) const;
    unsigned int GetDuplicateId(unsigned int node, const TextureIds& ids, unsigned int frame) const;
    /// Appends the tuple of each corner of a counter-clockwise triangle.
    KEPStatus GetCCWTriangleTextureIds(TextureIds (&ids)[3], unsigned int (&nodes)[3], unsigned int face,
                                       KEPPolyBodyBarGraph& graph, unsigned int frame) const;
    /// Replaces the nodes of such a triangle by their duplicates.
    KEPStatus GetCCWTriangleDuplicateIds(unsigned int (&nodes)[3], unsigned int face, KEPPolyBodyBarGraph& graph,
                                         unsigned int frame) const;

private:
    class TextureCheck;

    /// One layer in one frame.
    struct Texture {
        _GUID classID;
        unsigned int dimension;
        KEPUnicodeString identifier;
        KEPVectorOf2Doubles coordinates;
        /// By the key of a bar's end.
        KEPHashMap<int, unsigned int> cutIds;
    };
    /// It counts only while the node is of that generation, so a node that takes over an id inherits nothing.
    struct Binding {
        unsigned int surfaceVertex;
        unsigned int generation;
    };
    using Duplicate = std::pair<unsigned int, TextureIds>;

    /// Minus the bar at its node 0, the bar itself at its node 1.
    int KeyOfEnd(unsigned int bar, unsigned int node) const;
    KEPVectorOf3Doubles* NormalsOf(unsigned int frame) const
    {
        return frame < _normals.size() ? _normals[frame].get() : nullptr;
    }
    Texture* TextureOf(unsigned int layer, unsigned int frame) const;
    const Duplicate* DuplicateOf(unsigned int duplicate, unsigned int frame) const;

    /// Gives a surface vertex that is handed out again the zeros of a new one.
    void ClearSurfaceVertex(unsigned int surfaceVertex);
    void IncreaseSize();
    KEPStatus RemoveCutIds(int key, int frame);
    KEPStatus AddDuplicates(unsigned int node, unsigned int frame);
    /// Tests that the cuts are consistent, when an environment variable asks for it.
    KEPStatus DebugCheckTextureLayer(unsigned int layer, const KEPSetOfInt& nodes) const;

    KEPPolyBodyBarGraph& _graph;
    unsigned int _size;
    unsigned int _nbEverUsed = 0;
    std::vector<unsigned int> _freeVertices;
    KEPHashSet<unsigned int> _isFree;
    /// Of vertex and edge nodes. A face node has its surface vertex in the graph's node cell layer.
    KEPHashMap<unsigned int, Binding> _bindings;
    std::vector<std::unique_ptr<KEPVectorOf3Doubles>> _normals;
    std::vector<std::vector<std::unique_ptr<Texture>>> _textureLayers;
    std::vector<std::vector<Duplicate>> _duplicates;
};
