/*
 * Times the OBJ reader, the conversion of an OBJ file to a body, and the OBJ writer, all on a
 * torus. TorusFile writes the text that is read and removes it when it goes out of scope, so it
 * must outlive each use of its path.
 */
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/platform/io/KEPFile.h"
#include "gorvik/stream/obj/KEPPolyBodyFromOBJReader.h"
#include "gorvik/stream/obj/KEPPolyFileOBJ.h"

#include "benchmarks/support/Torus.h"

#include <filesystem>

#include <unistd.h>

namespace {

/// A temporary file that holds the torus with six decimals, in groups of that many triangles.
struct TorusFile {
    // The default size gives one group, as only index 0 is a multiple of it. A size of 100 starts
    // a group at triangles 0, 100, 200 and so on, named part0, part100, part200.
    explicit TorusFile(const benchmark::State& state, std::size_t groupSize = SIZE_MAX)
    {
        const Torus torus(state);
        std::string text;
        for (const KEPMathPoint& point : torus.points) {
            text += 'v';
            for (const double coordinate : {point.x, point.y, point.z})
                KEPAppendFixed(text += ' ', coordinate);
            text += '\n';
        }
        for (std::size_t index = 0; index < torus.triangles.size(); ++index) {
            if (index % groupSize == 0)
                text.append("g part").append(std::to_string(index)).append("\n");
            text += 'f';
            for (const int vertex : torus.triangles[index])
                KEPAppendInteger(text += ' ', vertex);
            text += '\n';
        }
        KEPOutputFile file(path);
        file.Write(text);
        file.Close();
    }
    ~TorusFile() { std::filesystem::remove(path); }

    // The name depends on the process alone, so two TorusFile objects alive at once would share
    // one file, and the first to go would remove it.
    std::string path = std::filesystem::temp_directory_path() / ("gorvik-torus-" + std::to_string(getpid()) + ".obj");
};

double TimeBodyReading(benchmark::State& state, const TorusFile& torus, KEPRef<KEPPolyBody>& body)
{
    return SecondsOf([&] {
        if (KEPPolyBodyFromOBJReader::Read(torus.path, body.Out()) != S_OK)
            state.SkipWithError("the torus was not read");
    });
}

void ObjRead(benchmark::State& state)
{
    const TorusFile torus(state);
    KEPPolyFileOBJ file;
    for (auto _ : state) {
        if (file.Read(torus.path) != S_OK)
            state.SkipWithError("the torus was not read");
    }
    SetBudget(state, 2.0);
}
GORVIK_BENCHMARK(ObjRead);

void ObjFileToBody(benchmark::State& state)
{
    KEPRef<KEPPolyBody> manyFaces, oneFace;
    // The grouped file is a temporary, gone at the end of this statement, before the next
    // TorusFile takes the same path. If grouped reading takes 3 s and plain reading 2 s, the
    // figure is 1.5, within the bound of 2.
    const double groupedSeconds = TimeBodyReading(state, TorusFile(state, 100), manyFaces);
    const TorusFile torus(state);
    for (auto _ : state)
        ReportAtMost(state, "times slower in 10,000 groups", groupedSeconds / TimeBodyReading(state, torus, oneFace),
                     2);
    SetBudget(state, 4.0);
}
GORVIK_BENCHMARK(ObjFileToBody);

void ObjWrite(benchmark::State& state)
{
    // Declared first and so destroyed last: the file is removed only after the writer is gone.
    const TorusFile replaced(state);
    const auto mesh = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    FillTorus(*mesh, state);
    KEPPolyFileOBJ file;
    file.Write(replaced.path);
    for (auto _ : state) {
        if (file.Put(*mesh) != S_OK)
            state.SkipWithError("the torus was not written");
    }
    SetBudget(state, 4.0);
}
GORVIK_BENCHMARK(ObjWrite);

} // namespace
