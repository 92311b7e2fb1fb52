/*
 * Keeps a flat mesh of texture triangles in step with a triangle mesh. The tie between the two is
 * held twice, in _textureTriangleOf and in the triangle of each record, and both must change
 * together. The mesh reports its edits through an observer, and larger edits take several calls: a
 * split collects the cut triangles and then divides them, a merge gathers substitutions from the
 * triangles it removes and applies them to those it updates, and a flip works only after the
 * disabler was asked. When the observer ends, the layer stays readable but has no mesh.
 */
#include "gorvik/geometry/layers/texture/KEPPolyTextureVertexCoords2DLayer.h"

#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolyIterators.h"

#include <algorithm>
#include <utility>

namespace {

using Layer = KEPPolyTextureVertexCoords2DLayer;

// These ids are valid from the start, since the constructor makes this many texture vertices, all
// at (0, 0).
constexpr KEPPolyCorners DefaultCorners{{1, 2, 3}};

// Direction counts: in (1, 2, 3) the bars 1 to 2, 2 to 3 and 3 to 1 run, but 2 to 1 does not.
bool Runs(const KEPPolyCorners& corners, int from, int to)
{
    return corners.Holds(from) && corners.After(from) == to;
}

/// The first triangle at a vertex that runs from it to the other; 0 when there is none.
int FindTriangleAlong(const KEPIPolyMesh& mesh, const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood, int from,
                      int to)
{
    KEPRawCollint triangles;
    neighborhood.GetFacetNeighborsOfVertex(from, triangles);
    for (const int triangle : triangles) {
        if (KEPPolyCorners corners{}; mesh.GetTriangle(triangle, corners.data()) == S_OK && Runs(corners, from, to))
            return triangle;
    }
    return 0;
}

} // namespace

/// Tells the layer of the edits of its mesh. Only the mesh holds it, so its end is the end of the layer's tie.
class KEPPolyTextureVertexCoords2DLayerMeshObserver final : public KEPIPolyMeshObserver {
public:
    explicit KEPPolyTextureVertexCoords2DLayerMeshObserver(Layer& layer) : _layer(KEPShare(&layer)) {}
    // The reference in _layer is let go only after this body, so the layer is still there to be
    // told.
    ~KEPPolyTextureVertexCoords2DLayerMeshObserver() override { _layer->_mesh = nullptr; }

    KEPStatus PrepareToRemoveVertex(int vertex) override { return _layer->PrepareToRemoveVertex(vertex); }
    KEPStatus ReactToSplitBar(int, int, int newVertex) override { return _layer->ReactToSplitBar(newVertex); }
    KEPStatus PrepareToMergeVertices(int kept, int removed) override
    {
        // Has to be set before the merge removes its triangles, since PrepareToRemoveTriangle
        // records substitutions only while it is.
        _layer->_merge = {kept, removed};
        return S_OK;
    }
    KEPStatus ReactToMergeVertices(int, int) override
    {
        // Both are cleared together. A pair left over would change texture vertices in the next
        // merge.
        _layer->_merge.reset();
        _layer->_mergeSubstitutions.clear();
        return S_OK;
    }
    KEPStatus ReactToAddTriangle(int, int, int, int triangle) override { return _layer->ReactToAddTriangle(triangle); }
    KEPStatus PrepareToRemoveTriangle(int triangle) override { return _layer->PrepareToRemoveTriangle(triangle); }
    KEPStatus ReactToFlipBar(int a, int b) override { return _layer->ReactToFlipBar(a, b); }
    KEPStatus ReactToSplitTriangle(int triangle, int kept, int twin) override
    {
        return _layer->ReactToSplitTriangle(triangle, kept, twin);
    }
    KEPStatus ReactToUpdateTriangle(int triangle, int updated, int, int) override
    {
        return _layer->ReactToUpdateTriangle(triangle, updated);
    }
    KEPStatus ReactToCompact(const KEPMapOfIntToInt&, const KEPMapOfIntToInt& triangles) override
    {
        return _layer->ReactToCompact(triangles);
    }

private:
    KEPRef<Layer> _layer;
};

class Layer::Iterator final : public KEPIPolyMeshTriangleVertexIterator {
public:
    // _layer is declared before _id, so it is ready when After reads it.
    explicit Iterator(const Layer& layer) : _layer(KEPShare(&layer)), _id(After(0)) {}

    void Begin() override { _id = After(0); }
    bool End() const override { return _id == 0; }
    // At the end the id is 0, and After(0) would start again at the first triangle.
    void operator++() override { _id = End() ? 0 : After(_id); }
    KEPStatus Get(int vertices[3]) const override { return _layer->GetTriangle(_id, vertices); }

private:
    int After(int id) const { return _layer->_triangles.NextDefined(id, _layer->_triangles.MaxId()); }

    KEPRef<const Layer> _layer;
    int _id;
};

bool KEPPolyTextureVertexCoords2DLayerDisabler::DisableFlipBar(int a, int b) const
{
    return _layer.DisableFlipBar(a, b);
}

Layer* Layer::AddNewLayer(KEPIPolyMesh* mesh, KEPIPolyObject::PrecisionVertexPosition precision, int,
                          const KEPUnicodeString& name)
{
    if (!mesh)
        return nullptr;
    auto layer = KEPAdopt(new Layer(*mesh, precision, name));
    // The mesh must take its own reference on the observer here, since the temporary one ends with
    // this statement.
    mesh->AddLayer(*layer, KEPMake<KEPPolyTextureVertexCoords2DLayerMeshObserver>(*layer).Get());
    return layer.Detach();
}

Layer::KEPPolyTextureVertexCoords2DLayer(KEPIPolyMesh& mesh, KEPIPolyObject::PrecisionVertexPosition precision,
                                         KEPUnicodeString name)
    : _mesh(&mesh),
      _isFloat(precision == KEPIPolyObject::eFloatPrecision),
      _identifier(std::move(name)),
      _coords(DefaultCorners.size())
{
    KEPRef<KEPIPolyMeshTriangleIterator> triangles;
    mesh.GetTriangleIterator(triangles.Out());
    _textureTriangleOf.Reserve(mesh.GetNbTriangles());
    // No observer is attached yet, so the triangles that the mesh already has are entered here.
    for (const int triangle : KEPEach(triangles))
        ReactToAddTriangle(triangle);
}

KEPStatus Layer::GetDisabler(KEPIPolySurfaceDisabler*& disabler)
{
    disabler = &_disabler;
    return S_OK;
}

KEPStatus Layer::GetIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const
{
    iterator = new Iterator(*this);
    return S_OK;
}

KEPStatus Layer::GetTriangle(int textureTriangle, int textureVertices[3]) const
{
    const TextureTriangle* record = _triangles.Find(textureTriangle);
    if (!record)
        return E_FAIL;
    std::ranges::copy(record->corners, textureVertices);
    return S_OK;
}

KEPStatus Layer::Get(int textureVertex, double& u, double& v) const
{
    if (!IsTextureVertex(textureVertex))
        return E_FAIL;
    // Ids count from 1 and the vector from 0: texture vertex 4 is at index 3.
    u = _coords[textureVertex - 1][0];
    v = _coords[textureVertex - 1][1];
    return S_OK;
}

KEPStatus Layer::Set(int textureVertex, double u, double v) const
{
    if (!IsTextureVertex(textureVertex))
        return E_FAIL;
    // With float precision the value is rounded and widened again, so 0.1 is kept as about
    // 0.1000000015.
    const auto stored = [this](double value) { return _isFloat ? static_cast<float>(value) : value; };
    _coords[textureVertex - 1] = {stored(u), stored(v)};
    return S_OK;
}

KEPStatus Layer::Add(double u, double v, int& textureVertex)
{
    // The place comes first, because Set takes only ids that exist. The first call on a new layer
    // gives 4, after the three default vertices.
    _coords.emplace_back();
    textureVertex = static_cast<int>(_coords.size());
    return Set(textureVertex, u, v);
}

KEPStatus Layer::SetTriangle(int& textureTriangle, const int textureVertices[3])
{
    const KEPPolyCorners corners{{textureVertices[0], textureVertices[1], textureVertices[2]}};
    if (!_triangles.IsDefined(textureTriangle) || corners.RepeatsAVertex() ||
        !std::ranges::all_of(corners, [this](int id) { return IsTextureVertex(id); }))
        return E_FAIL;
    _triangles[textureTriangle].corners = corners;
    return S_OK;
}

KEPStatus Layer::GetMesh3DTriangleIndex(int textureTriangle, int& triangle) const
{
    const TextureTriangle* record = _triangles.Find(textureTriangle);
    triangle = record ? record->triangle : 0;
    return record ? S_OK : E_FAIL;
}

KEPStatus Layer::GetTexCoordTriangleIndex(int triangle, int& textureTriangle) const
{
    textureTriangle = _textureTriangleOf.GetOr(triangle);
    return textureTriangle != 0 ? S_OK : E_FAIL;
}

KEPStatus Layer::GetSplitBarTriplets(int& count, const SplitBarTriplet*& triplets) const
{
    count = static_cast<int>(_triplets.size());
    triplets = _triplets.data();
    return S_OK;
}

// Gathers the corners of a triangle on both sides, which match place by place. A failure may leave
// the mapping half filled. It also fails once the mesh is gone.
KEPStatus Layer::Read(int triangle, Mapping& mapping) const
{
    mapping.triangle = triangle;
    KEP_TRY(GetTexCoordTriangleIndex(triangle, mapping.textureTriangle));
    mapping.textureVertices = _triangles[mapping.textureTriangle].corners;
    return _mesh ? _mesh->GetTriangle(triangle, mapping.vertices.data()) : E_FAIL;
}

// Takes away both directions of the tie. The texture vertices stay, even when no texture triangle
// uses them any more.
KEPStatus Layer::Drop(int triangle)
{
    int textureTriangle = 0;
    KEP_TRY(GetTexCoordTriangleIndex(triangle, textureTriangle));
    _triangles.Remove(textureTriangle);
    _textureTriangleOf.Remove(triangle);
    return S_OK;
}

KEPStatus Layer::ReactToAddTriangle(int triangle)
{
    // An old texture triangle under this id would lose its entry in the map but keep its record. A
    // failure only means that there was none.
    Drop(triangle);
    const int textureTriangle = _triangles.Add({DefaultCorners, triangle});
    return textureTriangle != 0 ? _textureTriangleOf.Insert(triangle, textureTriangle) : E_FAIL;
}

KEPStatus Layer::HandOn(int triangle, int successor)
{
    // Without this, the Drop below would destroy the texture triangle that is to be kept.
    if (successor == triangle)
        return S_OK;
    const int textureTriangle = _textureTriangleOf.GetOr(triangle);
    if (textureTriangle == 0)
        return E_FAIL;
    // The successor's own texture triangle goes first, or its record would still name a triangle
    // that is tied to another.
    Drop(successor);
    _textureTriangleOf.Remove(triangle);
    _triangles[textureTriangle].triangle = successor;
    return _textureTriangleOf.Insert(successor, textureTriangle);
}

// Has to come for each cut triangle before ReactToSplitBar, which brings the new vertex. Until
// then the twin stands on the default corners.
KEPStatus Layer::ReactToSplitTriangle(int triangle, int kept, int twin)
{
    KEP_TRY(HandOn(triangle, kept));
    _pendingSplits.emplace_back(kept, twin);
    return ReactToAddTriangle(twin);
}

KEPStatus Layer::ReactToSplitBar(int newVertex)
{
    _triplets.clear();
    // Shared by all triangles of this split. Two that meet along the same texture bar get one
    // middle, while the two sides of a seam, with different texture vertices, each get their own.
    KEPMapOfIntIntToInt middles;
    // The list is emptied before the first cut, so a failure leaves no pairs behind for the next
    // split.
    for (const auto& [triangle, twin] : std::exchange(_pendingSplits, {}))
        KEP_TRY(SplitTextureTriangle(triangle, twin, newVertex, middles));
    return S_OK;
}

// Divides the old texture corners between the two halves. Say (A, B, C) on (1, 2, 3) is split at N
// between A and B, into (A, N, C) and (N, B, C), and the new texture vertex is 4. N stands where B
// was, so farEnd is 2 and nearEnd is 1. The halves become (1, 4, 3) and (4, 2, 3), and the triplet
// is (1, 2, 4).
KEPStatus Layer::SplitTextureTriangle(int triangle, int twin, int newVertex, KEPMapOfIntIntToInt& middles)
{
    Mapping near;
    Mapping far;
    KEP_TRY(Read(triangle, near));
    KEP_TRY(Read(twin, far));
    if (!near.vertices.Holds(newVertex) || !far.vertices.Holds(newVertex))
        return E_FAIL;

    // The corner of the new vertex still holds the texture vertex of the bar's far end.
    const int farEnd = near.TextureVertexAt(newVertex);
    // The vertex before the new one is either the near end of the bar, which the twin lacks, or
    // the opposite corner, which both halves have. That tells which way the bar ran.
    const bool runsAway = !far.vertices.Holds(near.vertices.Before(newVertex));
    const int nearEnd = runsAway ? near.textureVertices.Before(farEnd) : near.textureVertices.After(farEnd);
    // The pair is sorted because the neighbour runs the same bar the other way, and must find the
    // same middle.
    int& middle = middles[std::minmax(nearEnd, farEnd)];
    if (middle == 0)
        KEP_TRY(Add(0, 0, middle));
    _triplets.emplace_back(runsAway ? nearEnd : farEnd, runsAway ? farEnd : nearEnd, middle);

    // Each half is a copy, so near keeps the old corners while both are looked up in it. A vertex
    // that near lacks is taken as the far end of the bar.
    for (Mapping half : {near, far}) {
        for (int corner = 0; const int vertex : half.vertices)
            half.textureVertices[corner++] =
                vertex == newVertex ? middle : (near.vertices.Holds(vertex) ? near.TextureVertexAt(vertex) : farEnd);
        KEP_TRY(SetTriangle(half.textureTriangle, half.textureVertices.data()));
    }
    return S_OK;
}

KEPStatus Layer::PrepareToRemoveVertex(int vertex)
{
    // An overlay keeps the triangles of a vertex that it removes, and they keep their texture.
    if (KEPPolyEditableMesh::Cast(_mesh))
        return S_OK;
    KEPRawCollint triangles;
    KEP_TRY(_mesh->GetTriangleNeighborsOfVertex(vertex, triangles));
    for (const int triangle : triangles)
        Drop(triangle);
    return S_OK;
}

KEPStatus Layer::PrepareToRemoveTriangle(int triangle)
{
    if (_merge) {
        Mapping mapping;
        // Read before the drop, while the tie still exists. If the kept vertex has texture vertex
        // 12 here and the removed one 17, the pair (12, 17) later turns 17 into 12. At a seam the
        // removed triangles can give different pairs, hence a set.
        KEP_TRY(Read(triangle, mapping));
        _mergeSubstitutions.emplace(mapping.TextureVertexAt(_merge->first), mapping.TextureVertexAt(_merge->second));
    }
    return Drop(triangle);
}

KEPStatus Layer::ReactToUpdateTriangle(int triangle, int updated)
{
    // This comes before the check for substitutions, so the texture triangle has followed its
    // triangle even when the answer is E_FAIL.
    KEP_TRY(HandOn(triangle, updated));
    if (_mergeSubstitutions.empty())
        return E_FAIL;
    Mapping mapping;
    KEP_TRY(Read(updated, mapping));
    for (const auto& [kept, removed] : _mergeSubstitutions)
        std::ranges::replace(mapping.textureVertices, removed, kept);
    return SetTriangle(mapping.textureTriangle, mapping.textureVertices.data());
}

bool Layer::DisableFlipBar(int a, int b) const
{
    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> neighborhood;
    if (_mesh)
        _mesh->GetVertexFacetNeighborhood(neighborhood.Out());
    // Only a seam, answered with S_FALSE, refuses the flip. At a border one of the triangles is 0,
    // which gives E_FAIL, and this layer then raises no objection.
    return neighborhood && CheckFlipBar(FindTriangleAlong(*_mesh, *neighborhood, a, b),
                                        FindTriangleAlong(*_mesh, *neighborhood, b, a)) == S_FALSE;
}

KEPStatus Layer::CheckFlipBar(int first, int second) const
{
    _pendingFlip.reset();
    std::array<Mapping, 2> pair;
    KEP_TRY(Read(first, pair[0]));
    KEP_TRY(Read(second, pair[1]));
    // True when the second triangle runs a texture bar of the first the other way. (1, 2, 3) and
    // (2, 1, 4) share the bar of 1 and 2; (1, 2, 3) and (5, 6, 4) share none, so they meet at a
    // seam.
    const auto isShared = [&](int from) {
        return Runs(pair[1].textureVertices, pair[0].textureVertices.After(from), from);
    };
    if (std::ranges::none_of(pair[0].textureVertices, isShared))
        return S_FALSE;
    // ReactToFlipBar needs these old corners, which the mesh no longer has by then.
    _pendingFlip = pair;
    return S_OK;
}

KEPStatus Layer::ReactToFlipBar(int a, int b)
{
    const auto before = std::exchange(_pendingFlip, std::nullopt);
    if (!before)
        return E_FAIL;
    std::array<Mapping, 2> after;
    for (const int side : {0, 1}) {
        Mapping& flipped = after[side];
        KEP_TRY(Read((*before)[side].triangle, flipped));
        // Another bar than the one that was asked about may have been flipped.
        if (!flipped.vertices.Holds(a) || !flipped.vertices.Holds(b))
            return E_FAIL;
        for (int corner = 0; const int vertex : flipped.vertices) {
            // A vertex that is new to this triangle came from the other one. With (A, B, C) on (1,
            // 2, 3) and (B, A, D) on (2, 1, 4), a flipped (C, D, B) takes 3 and 2 from its own
            // side and 4 from the other.
            const int own = (*before)[side].TextureVertexAt(vertex);
            flipped.textureVertices[corner++] = own != 0 ? own : (*before)[1 - side].TextureVertexAt(vertex);
        }
    }
    // Written only after both were read and checked, so a failure up to here leaves both as they
    // were.
    for (Mapping& flipped : after)
        KEP_TRY(SetTriangle(flipped.textureTriangle, flipped.textureVertices.data()));
    return S_OK;
}

KEPStatus Layer::ReactToCompact(const KEPMapOfIntToInt& triangles)
{
    for (int id = 0; (id = _triangles.NextDefined(id, _triangles.MaxId())) != 0;) {
        // A triangle missing from the map becomes 0, and its texture triangle is removed.
        _triangles[id].triangle = triangles.GetOr(_triangles[id].triangle);
        if (_triangles[id].triangle == 0)
            _triangles.Remove(id);
    }
    // This may renumber the texture triangles, so the map back is built again from the records.
    // The loop below counts on there being no gaps up to MaxId.
    _triangles.Compact();
    _pendingFlip.reset();
    _textureTriangleOf.RemoveAll();
    for (int id = 1; id <= _triangles.MaxId(); ++id)
        _textureTriangleOf.Insert(_triangles[id].triangle, id);
    return S_OK;
}
