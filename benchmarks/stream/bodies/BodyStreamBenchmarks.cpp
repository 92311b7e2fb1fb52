#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"
#include "gorvik/voxel/subdivision/KEPPolySurfaceSubdividor.h"

#include "benchmarks/support/Bodies.h"
#include "benchmarks/support/Torus.h"

#include <filesystem>
#include <span>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

KEPRef<KEPPolyBody> KnownToBeValid(KEPRef<KEPPolyBody> body)
{
    KEPPolyBodyGeoServicesHelper::GetFlags(*body->GetNativeAttributes()).SetValidityFlag(KEPPolyBodyFlags::eTrue);
    return body;
}

KEPRef<KEPPolyBody> MakeStreamedTorus(const benchmark::State& state, bool isCompact)
{
    const Torus torus(state);
    KEPRef<KEPIPolyMesh> mesh = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    if (isCompact)
        mesh = KEPAdopt(KEPPolyCompactMesh::New(static_cast<int>(torus.points.size()),
                                                static_cast<int>(torus.triangles.size()), false, false));
    torus.Fill(*mesh);
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    body->MakeFace(*mesh);
    return KnownToBeValid(body);
}

void TimeWriting(benchmark::State& state, const KEPPolyBody& body)
{
    KEPMathStream stream;
    for (auto _ : state) {
        if (KEPPolyStreamPolyBody(stream, body) != S_OK)
            state.SkipWithError("the body was not written");
    }
}

void TimeReading(benchmark::State& state, const KEPPolyBody& body)
{
    KEPMathStream written;
    KEPPolyStreamPolyBody(written, body);
    KEPMathStream stream(written.GetBytes());
    KEPRef<KEPPolyBody> copy;
    for (auto _ : state) {
        if (KEPPolyUnstreamPolyBody(stream, copy.Out()) != S_OK)
            state.SkipWithError("the body was not read");
    }
}

/// A chain of wires, each end made on its line as callers build a chain, so that every inner vertex joins two.
KEPRef<KEPPolyBody> MakeWireChain(const benchmark::State& state)
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    KEPPolyVertex* start = nullptr;
    for (int wire = 0; wire < ScaledCount(state, 200000); ++wire) {
        const auto line = KEPAdopt(KEPPolyLine::New());
        int vertex = 0;
        line->AppendVertex(KEPMathPoint(wire, 0, 0), vertex);
        line->AppendVertex(KEPMathPoint(wire + 1, 0, 0), vertex);
        if (!start)
            start = Poly::MakeVertex(*body, *line, line->GetStartVertex());
        KEPPolyVertex* end = Poly::MakeVertex(*body, *line, line->GetEndVertex());
        body->MakeEdge(*start, *end, *line);
        start = end;
    }
    return KnownToBeValid(body);
}

void BodyStreamWriteTorus(benchmark::State& state)
{
    TimeWriting(state, *MakeStreamedTorus(state, false));
    SetBudget(state, 0.6);
}
GORVIK_BENCHMARK(BodyStreamWriteTorus);

void BodyStreamReadEditableTorus(benchmark::State& state)
{
    TimeReading(state, *MakeStreamedTorus(state, false));
    SetBudget(state, 1.8);
}
GORVIK_BENCHMARK(BodyStreamReadEditableTorus);

void BodyStreamReadCompactTorus(benchmark::State& state)
{
    TimeReading(state, *MakeStreamedTorus(state, true));
    SetBudget(state, 0.6);
}
GORVIK_BENCHMARK(BodyStreamReadCompactTorus);

void BodyStreamWriteGrid(benchmark::State& state)
{
    TimeWriting(state, *KnownToBeValid(MakeGridBody(state)));
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BodyStreamWriteGrid);

void BodyStreamWriteWireChain(benchmark::State& state)
{
    TimeWriting(state, *MakeWireChain(state));
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BodyStreamWriteWireChain);

void BodyStreamReadWireChain(benchmark::State& state)
{
    TimeReading(state, *MakeWireChain(state));
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BodyStreamReadWireChain);

/// A model of many sewn faces: a torus of 300 x 150 vertices, or a quarter of that, cut by the subdividor into faces on
/// sub-meshes of its mesh, which it sews along their split edges.
KEPRef<KEPPolyBody> MakeSubdividedTorus(const benchmark::State& state, const KEPPolyTrianglePartitionDefiner& definer)
{
    const Torus torus(ScaledSide(state, 300), ScaledSide(state, 150));
    const auto mesh = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    torus.Fill(*mesh);
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    KEPPolySurfaceSubdividor subdividor(*mesh, definer);
    if (subdividor.Run(body.Get()) != S_OK)
        return {};
    return KnownToBeValid(body);
}

/// Each triangle a face, on a sub-mesh of its own: 90,000 faces sewn along 135,000 edges, and each vertex on six of
/// them.
void BodyStreamWriteTorusOfTriangleFaces(benchmark::State& state)
{
    const KEPPolyTriangleDisconnection eachTriangle;
    TimeWriting(state, *MakeSubdividedTorus(state, eachTriangle));
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BodyStreamWriteTorusOfTriangleFaces);

/// The same write in a program that has read bodies before, as most have: several copies of the model are read and
/// every other one is dropped, so that the model is then built, and judged as it is written, in a heap that is no
/// longer fresh.
void BodyStreamWriteTorusOfTriangleFacesAfterReads(benchmark::State& state)
{
    const KEPPolyTriangleDisconnection eachTriangle;
    KEPMathStream written;
    if (KEPPolyStreamPolyBody(written, *MakeSubdividedTorus(state, eachTriangle)) != S_OK) {
        state.SkipWithError("the body was not written");
        return;
    }
    const std::vector<unsigned char> bytes(written.GetBytes().begin(), written.GetBytes().end());
    std::vector<KEPRef<KEPPolyBody>> kept;
    for (int copy = 0; copy < 6; ++copy) {
        KEPMathStream stream{std::span<const unsigned char>(bytes)};
        KEPRef<KEPPolyBody> read;
        if (KEPPolyUnstreamPolyBody(stream, read.Out()) != S_OK) {
            state.SkipWithError("the body was not read");
            return;
        }
        if (copy % 2 == 0)
            kept.push_back(read);
    }
    TimeWriting(state, *MakeSubdividedTorus(state, eachTriangle));
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BodyStreamWriteTorusOfTriangleFacesAfterReads);

/// The same model read back: every side looks its vertices up among the points of six faces' sub-meshes.
void BodyStreamReadTorusOfTriangleFaces(benchmark::State& state)
{
    const KEPPolyTriangleDisconnection eachTriangle;
    TimeReading(state, *MakeSubdividedTorus(state, eachTriangle));
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BodyStreamReadTorusOfTriangleFaces);

void BodyStreamReadGrid(benchmark::State& state)
{
    TimeReading(state, *KnownToBeValid(MakeGridBody(state)));
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BodyStreamReadGrid);

/// A file of zeros, of 2 GB at whole size, that takes no room on the disk.
struct ZeroFile {
    explicit ZeroFile(const benchmark::State& state)
    {
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const auto size = static_cast<off_t>(ScaledCount(state, 1 << 20)) << 11;
        isMade = descriptor >= 0 && ftruncate(descriptor, size) == 0;
        if (descriptor >= 0)
            close(descriptor);
    }
    ~ZeroFile() { std::filesystem::remove(path); }
    ZeroFile(const ZeroFile&) = delete;
    ZeroFile& operator=(const ZeroFile&) = delete;

    std::string path = std::filesystem::temp_directory_path() / ("gorvik-zeros-" + std::to_string(getpid()));
    bool isMade = false;
};

/// A file that is no stream is refused at its header, whatever its size.
void BodyFileRefuseAFileOfZeros(benchmark::State& state)
{
    const ZeroFile zeros(state);
    if (!zeros.isMade)
        state.SkipWithError("no sparse file could be made");
    KEPRef<KEPPolyBody> body;
    for (auto _ : state) {
        if (KEPPolyUnstreamPolyBody(zeros.path, body.Out()) != E_FAIL)
            state.SkipWithError("the file was not refused");
    }
    SetBudget(state, 0.01);
}
GORVIK_BENCHMARK(BodyFileRefuseAFileOfZeros);

} // namespace
