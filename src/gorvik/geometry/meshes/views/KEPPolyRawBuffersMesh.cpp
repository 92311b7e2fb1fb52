/*
 * Numbers and reads the triangles of three index arrays: isolated triangles, strips and fans.
 * Construction turns the run lengths into offsets, gives each kind its range of numbers, then
 * walks the triangles once to count them and to find the lowest and highest vertex in use. A
 * lookup goes the other way, from a number to its run and rank, and from there to three corners.
 * The iterator relies on the same bases and strides, so it can run only after the numbering.
 */
#include "gorvik/geometry/meshes/views/KEPPolyRawBuffersMesh.h"

#include "gorvik/platform/base/KEPEach.h"

#include <algorithm>

namespace {

constexpr int MaxInt = std::numeric_limits<int>::max();

} // namespace

class KEPPolyRawBuffersMeshTriangleIterator final : public KEPIPolyMeshTriangleIterator {
public:
    explicit KEPPolyRawBuffersMeshTriangleIterator(const KEPPolyRawBuffersMesh& mesh) : _mesh(mesh) {}

    void Begin() override { _triangle = FindAfter(0); }
    bool End() const override { return _triangle == 0; }
    int Get() const override { return _triangle; }
    // Without the test, a step at the end would search from 0 and start over at the first
    // triangle.
    void operator++() override { _triangle = End() ? 0 : FindAfter(_triangle); }

private:
    int FindAfter(int triangle) const
    {
        if (triangle < _mesh._nbIsolated)
            return triangle + 1;
        const int inStrip = FindAfter(triangle, _mesh._strips);
        return inStrip != 0 ? inStrip : FindAfter(triangle, _mesh._fans);
    }

    static int FindAfter(int triangle, const KEPPolyRawBuffersMesh::Runs& runs)
    {
        if (runs.stride == 0)
            return 0;
        // A number below the base, such as the last isolated triangle, starts at the first run.
        // With base 10, stride 4 and runs of 4 and 2 triangles, 12 leads to 13, while 16 gives run
        // 1, rank 2, which is past its end, and so 0.
        const int passed = std::max(triangle - runs.base, 0);
        for (int run = passed / runs.stride, rank = passed % runs.stride; run < runs.Count(); ++run, rank = 0) {
            if (rank < runs.NbTriangles(run))
                return runs.MakeIndex(run, rank + 1);
        }
        return 0;
    }

    const KEPPolyRawBuffersMesh& _mesh;
    int _triangle = 0;
};

KEPPolyRawBuffersMesh::Runs::Runs(const int* runVertices, int count, const int* lengths) : vertices(runVertices)
{
    // Lengths 5, 2 and 4 give starts 0, 5, 7, 11 and, with 3, 0 and 2 triangles, a stride of 3.
    // The end must be pushed before NbTriangles can measure the run. A null array leaves no runs.
    for (int run = 0; vertices && lengths && run < count; ++run) {
        starts.push_back(starts.back() + std::max(lengths[run], 0));
        stride = std::max(stride, NbTriangles(run));
    }
}

int KEPPolyRawBuffersMesh::Runs::NbTriangles(int run) const
{
    return run >= 0 && run < Count() ? std::max(static_cast<int>(starts[run + 1] - starts[run]) - 2, 0) : 0;
}

const int* KEPPolyRawBuffersMesh::Runs::Find(int triangle, int& rank) const
{
    // This also guards the division: a stride of 0 makes the range empty. With base 10, stride 3
    // and lengths 5, 2, 4, number 17 is run 2, rank 0, while 14 falls in run 1, which has no
    // triangle.
    if (!Covers(triangle))
        return nullptr;
    const int run = (triangle - base - 1) / stride;
    rank = (triangle - base - 1) % stride;
    return rank < NbTriangles(run) ? vertices + starts[run] : nullptr;
}

KEPPolyRawBuffersMesh::KEPPolyRawBuffersMesh(const float* positions, int nbPositions, const float* normals,
                                             int nbNormals, const float* uvs, int /*nbUVs*/, const float* textureCoords,
                                             int textureDimension, const float* tangents, const float* binormals,
                                             const int* triangles, int nbTriangles, const int* strips, int nbStrips,
                                             const int* stripLengths, const int* fans, int nbFans,
                                             const int* fanLengths, bool uniqueNormal)
    : _positions(positions),
      _nbPositions(nbPositions),
      _normals(normals),
      _nbNormals(nbNormals),
      _hasUniqueNormal(uniqueNormal || nbNormals == 3),
      _uvs(uvs),
      _textureCoords(textureCoords),
      _textureDimension(textureDimension),
      _tangents(tangents),
      _binormals(binormals),
      _isolated(triangles),
      _nbIsolated(triangles ? std::max(nbTriangles, 0) : 0),
      _strips(strips, nbStrips, stripLengths),
      _fans(fans, nbFans, fanLengths)
{
    // The walk in MeasureTriangles needs the bases that NumberTriangles sets. If the numbers do
    // not fit, all three kinds are emptied together, so no lookup meets a half-made numbering.
    if (const bool triangleNumbersFit = NumberTriangles(); KEP_ASSERT(triangleNumbersFit)) {
        MeasureTriangles();
    } else {
        _nbIsolated = 0;
        _strips = _fans = {};
    }
}

bool KEPPolyRawBuffersMesh::NumberTriangles()
{
    _strips.base = _nbIsolated;
    // Tested in 64 bits before the value is narrowed to the base of the fans. Equality is refused
    // as well, because the first fan number is that base plus 1.
    if (_strips.MaxIndex() >= MaxInt)
        return false;
    _fans.base = GetMaxStripTriangleIndex();
    return _fans.MaxIndex() <= MaxInt;
}

void KEPPolyRawBuffersMesh::MeasureTriangles()
{
    for (const int triangle : KEPEach(KEPPolyRawBuffersMeshTriangleIterator(*this))) {
        int corners[3] = {};
        KEPPolyRawBuffersMesh::GetTriangle(triangle, corners);
        const auto [min, max] = std::ranges::minmax(corners);
        // The first triangle replaces the initial 1 and 0, which stand for an empty range. The
        // layers later use this range to limit their reads.
        _minVertex = _nbTriangles == 0 ? min : std::min(_minVertex, min);
        _maxVertex = _nbTriangles == 0 ? max : std::max(_maxVertex, max);
        ++_nbTriangles;
    }
}

KEPStatus KEPPolyRawBuffersMesh::GetTriangle(int triangle, int vertices[3]) const
{
    int rank = 0;
    if (IsAnIsolatedTriangle(triangle)) {
        std::copy_n(_isolated + std::size_t(3) * (triangle - 1), 3, vertices);
    } else if (const int* strip = _strips.Find(triangle, rank)) {
        std::copy_n(strip + rank, 3, vertices);
        // Every second triangle of a strip runs the other way round, so the swap keeps one
        // winding. The strip 0, 3, 6, 9 gives (0, 3, 6) and then (6, 3, 9).
        if (rank % 2 == 1)
            std::swap(vertices[0], vertices[1]);
    } else if (const int* fan = _fans.Find(triangle, rank)) {
        // All triangles of a fan share its first vertex: 0, 3, 6, 9 gives (0, 3, 6) and then (0,
        // 6, 9).
        vertices[0] = fan[0];
        std::copy_n(fan + rank + 1, 2, vertices + 1);
    } else {
        return E_FAIL;
    }
    return S_OK;
}

KEPStatus KEPPolyRawBuffersMesh::GetFacet(int facet, KEPRawCollint& vertices) const
{
    int corners[3];
    KEP_TRY(GetTriangle(facet, corners));
    for (const int corner : corners)
        vertices.Append(corner);
    return S_OK;
}

KEPStatus KEPPolyRawBuffersMesh::GetTriangleIterator(KEPIPolyMeshTriangleIterator*& iterator) const
{
    return KEPHandOut(KEPMake<KEPPolyRawBuffersMeshTriangleIterator>(*this), iterator);
}

int KEPPolyRawBuffersMesh::GetMaxNbVertices() const
{
    // Shared vertices count once for each entry. Two isolated triangles and strips of 5, 2 and 4
    // entries make 6 + 11 = 17. The sum is taken in 64 bits and capped rather than wrapped.
    const std::int64_t count = std::int64_t(3) * _nbIsolated + _strips.starts.back() + _fans.starts.back();
    return static_cast<int>(std::min<std::int64_t>(count, MaxInt));
}
