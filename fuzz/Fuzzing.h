#pragma once

#include "gorvik/operations/checks/KEPPolyMeshChecker.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolyCurve.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/interfaces/KEPIPolyPoint.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/io/KEPMathStream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include <unistd.h>

// What the fuzzers share. Each asks what it read the questions that a user of the model would, so that a damaged
// object that a reader let through shows up where it is used, and not only where it was made. Then it writes the
// object again, and what the writer accepts must read back.

namespace Fuzzing {

using Bytes = std::span<const unsigned char>;

inline Bytes BytesOf(const std::uint8_t* data, std::size_t size)
{
    return {data, size};
}

/// Stops the run, as a finding, when a writer gives a status that is neither a success nor a refusal.
inline void ExpectStatus(KEPStatus status)
{
    if (status != S_OK && status != S_FALSE && status >= 0) {
        std::fprintf(stderr, "unexpected status %d\n", static_cast<int>(status));
        std::abort();
    }
}

/// Stops the run, as a finding, when what a writer accepted cannot be read back.
inline void ExpectReadable(bool isReadable, const char* what)
{
    if (!isReadable) {
        std::fprintf(stderr, "%s cannot be read back\n", what);
        std::abort();
    }
}

/// Stops the run, as a finding, when what a writer accepted reads back as something else; empty when it did not.
inline void ExpectSame(const std::string& difference, const char* what)
{
    if (!difference.empty()) {
        std::fprintf(stderr, "%s came back otherwise: %s\n", what, difference.c_str());
        std::abort();
    }
}

inline void Inspect(const KEPIPolySurface& surface)
{
    KEPMathBox box;
    KEPPolyGetVertexBox(surface, box);
    for (const int vertex : KEPEach(KEPPolyVerticesOf(surface))) {
        KEPMathPoint position;
        if (const auto positions = KEPPolyPositionsOf(surface))
            positions->Get(vertex, position);
    }
    const KEPIPolyMesh* mesh = surface.CastToTriMesh();
    if (!mesh) {
        KEPRawCollint corners;
        for (const int facet : KEPEach(KEPPolyFacetsOf(surface)))
            surface.GetFacet(facet, corners);
        return;
    }
    for (const int triangle : KEPEach(KEPPolyTrianglesOf(*mesh))) {
        int vertices[3] = {};
        int neighbours[3] = {};
        mesh->GetTriangle(triangle, vertices, neighbours);
        int face = 0;
        mesh->GetFaceFromTriangle(triangle, face);
    }
    mesh->GetBoundingBox(box);

    KEPPolyMeshChecker checker(nullptr);
    checker.SetCheckUnreferencedVertices(true);
    checker.SetCheckHoleVertices(true);
    checker.SetCheckNonManifoldVertices(true);
    checker.SetCheckHoleBars(true);
    checker.SetCheckNonManifoldBars(true);
    checker.SetCheckDegenerateBars(true);
    checker.SetCheckBadTriangles(true);
    checker.SetCheckDuplicateTriangles(true);
    checker.Run(*mesh);
}

inline void Inspect(const KEPIPolyCurve& curve)
{
    for (const int vertex : KEPEach(KEPPolyVerticesOf(curve))) {
        KEPMathPoint position;
        curve.GetVertexPosition(vertex, position);
    }
}

inline void Inspect(const KEPIPolyPoint& point)
{
    KEPMathPoint position;
    point.GetPosition(position);
    KEPRef<KEPIPolySupport> support;
    point.GetSupport(support.Out());
}

inline void Inspect(const KEPIPolyObject& object)
{
    if (const KEPIPolySurface* surface = object.CastToPolySurface())
        Inspect(*surface);
    else if (const KEPIPolyCurve* curve = object.CastToPolyCurve())
        Inspect(*curve);
    else if (const KEPIPolyPoint* point = object.CastToPolyPoint())
        Inspect(*point);
}

/// A folder of this process's own for the readers that take a path, removed at exit.
class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "gorvik-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        _path = pattern;
    }
    ~Folder() { std::filesystem::remove_all(_path); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string Path(std::string_view name) const { return (_path / name).string(); }

    std::string Write(std::string_view name, Bytes content) const
    {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        return path;
    }

private:
    std::filesystem::path _path;
};

} // namespace Fuzzing
