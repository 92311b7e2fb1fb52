/*
 * Copies a small mesh whose layer values encode their vertex number, then reads them back at the
 * mapped vertices, so a lost, swapped or wrongly transformed component shows up as a wrong number.
 * The copier tests go from whole meshes to triangles, extra data layers, curves and points; the
 * later tests join meshes through a reused vertex map and check triangle orientation. Maps run
 * from source to target numbers and carry over between calls, so the order of calls inside a test
 * matters.
 */
#include "gorvik/geometry/copy/KEPPolyMeshConcatenator.h"
#include "gorvik/geometry/copy/KEPPolyMeshConsistentOrientationChecker.h"
#include "gorvik/geometry/copy/KEPPolyMeshCopier.h"
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

#include "tests/geometry/copy/DressedMesh.h"
#include "tests/support/Curves.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using Copier = KEPPolyMeshCopier;

/// One number from the position and from each layer of a vertex, and the scale of the texture.
std::array<double, 7> ValuesOf(KEPIPolyMesh& mesh, int vertex)
{
    const LayersOf layers(mesh);
    // The order is position x, normal x, v, third texture coordinate, tangent x, binormal y and
    // scale; dressed vertex 3 gives 3, 3, 23, 53, 63, 73, 8. The other components land in a
    // variable that is not compared.
    std::array<double, 7> values = {PositionOf(mesh, vertex).x};
    double other = 0;
    layers.normals->Get(vertex, values[1], other, other);
    layers.uvs->Get(vertex, other, values[2]);
    layers.texture->GetCoords(vertex, other, other, values[3]);
    layers.texture->GetTangent(vertex, values[4], other, other);
    layers.texture->GetBinormal(vertex, other, values[5], other);
    layers.texture->GetScale(values[6]);
    return values;
}

TEST(MeshCopier, AppendsEveryVertexWithItsLayersAndMirrorsTriangles)
{
    const auto source = MakeDressedMesh(), target = MakeMeshWithLayers();
    KEPMapOfIntToInt vertexMap, triangleMap;
    EXPECT_EQ(Copier::Copy(*source, *target, &vertexMap, &triangleMap), S_OK);
    EXPECT_THAT(ValuesOf(*target, 3), ElementsAre(3, 3, 23, 53, 63, 73, 8));

    // The scaling applies first: x = 1 becomes -2, then 98. Its negative determinant mirrors the
    // mesh, so the last two corners swap: source triangle 3, 2, 4 moves past the five vertices
    // already there to 8, 7, 9 and arrives as 8, 9, 7.
    const auto mirror = KEPMathTransformation::Translation({100, 0, 0}) * KEPMathTransformation::Scaling(-2, 1, 1);
    EXPECT_EQ(Copier::Copy(*source, &mirror, *target, &vertexMap, &triangleMap), S_OK);
    // The normal is turned round and still has length 1, while the texture tangent and binormal
    // keep their 61 and 71.
    EXPECT_THAT(ValuesOf(*target, vertexMap.GetOr(1)), ElementsAre(98, -1, 21, 51, 61, 71, 8));
    EXPECT_THAT(CornersOf(*target),
                ElementsAre(Corners{3, 2, 4}, Corners{4, 2, 5}, Corners{8, 9, 7}, Corners{9, 10, 7}));
    EXPECT_EQ(triangleMap.GetOr(2), 4);

    int twin = 0;
    // Copying one vertex inside its own mesh is allowed, unlike a whole mesh. Its texture values
    // stay zero; the 8 is the scale of the whole layer.
    EXPECT_EQ(Copier::Copy(*source, *source, 4, twin), S_OK);
    EXPECT_THAT(ValuesOf(*source, twin), ElementsAre(4, 4, 24, 0, 0, 0, 8));
}

TEST(MeshCopier, ReportsFailuresButSkipsMissingLayersAndRefusedTriangles)
{
    const auto source = MakeDressedMesh(), target = MakeMesh();
    const auto readOnly = KEPAdopt(KEPPolyProxyMesh::New(*target));
    int vertex = 0;
    EXPECT_EQ(Copier::Copy(*source, *source), E_FAIL);
    EXPECT_EQ(Copier::Copy(*source, *readOnly), E_FAIL);
    EXPECT_EQ(Copier::Copy(*source, *target, 99, vertex), E_FAIL);
    EXPECT_EQ(target->GetNbVertices(), 0);

    const auto withoutPositions = KEPAdopt(KEPPolyMeshImpl::New());
    EXPECT_EQ(Copier::Copy(*source, *withoutPositions), S_OK);
    EXPECT_EQ(Copier::Copy(*withoutPositions, *target), S_OK);

    KEPMapOfIntToInt partial, triangleMap;
    // Vertex 3 is left out, so triangle 3, 2, 4 is skipped without an error; 4, 2, 5 maps to 3, 1,
    // 4, and the flip makes it 3, 4, 1.
    for (const int mapped : {2, 4, 5})
        partial[mapped] = mapped - 1;
    EXPECT_EQ(Copier::CopyMeshTriangles(*source, *readOnly, partial, nullptr, false), E_FAIL);
    EXPECT_EQ(Copier::CopyMeshTriangles(*source, *source, partial, nullptr, false), E_FAIL);
    EXPECT_EQ(Copier::CopyMeshTriangles(*source, *target, partial, &triangleMap, true), S_OK);
    EXPECT_EQ(CornersOf(*target).back(), (Corners{3, 4, 1}));
    EXPECT_EQ(triangleMap.Size(), 1);
}

// Returns the layer stored under the ID, with a reference of its own. The cast is unchecked, so
// the ID must belong to the type Layer.
template <class Layer>
KEPRef<Layer> Find(const KEPIPolySurface& surface, const _GUID& classID)
{
    KEPRef<KEPIPolyLayer> layer;
    surface.GetLayer(classID, layer.Out());
    return KEPShare(static_cast<Layer*>(layer.Get()));
}

TEST(MeshCopier, DataLayersAreTheOtherTextureSetsAndTheCertificateOfACopyInPlace)
{
    using Set1D = KEPPolySurfaceVertexTexCoordFloat1DLayer;
    using Set2D = KEPPolySurfaceVertexTexCoordFloat2DLayer;
    const auto source = MakeDressedMesh(), other = MakeMesh();
    const auto heat = KEPMake<Set1D>(5, "heat");
    const auto light = KEPMake<Set2D>(5, "light");
    heat->Set(4, 0.5);
    light->Set(4, 1.0, 2.0);
    other->AddVertexTextureCoordLayer("newest");
    // Added last, "newest" becomes the default set of source. Its dressed set, with 34 and 44 at
    // vertex 4, then counts as one of the others and is copied.
    for (KEPIPolyLayer* layer :
         std::initializer_list<KEPIPolyLayer*>{heat.Get(), light.Get(), LayersOf(*other).texture.Get()})
        source->AddLayer(*layer, nullptr);
    source->AddLayer(*KEPMake<KEPPolySurfaceFlagLayer>(3, 1), nullptr);
    KEPMapOfIntToInt map;
    map[4] = 2;

    const auto moved = MakeMesh(), inPlace = MakeMesh();
    const auto shift = KEPMathTransformation::Translation({1, 0, 0});
    EXPECT_EQ(Copier::CopyDataLayers(*source, &shift, *moved, map), S_OK);
    std::array<double, 5> read{};
    Find<Set1D>(*moved, Set1D::ClassID())->Get(2, read[0]);
    Find<Set2D>(*moved, Set2D::ClassID())->Get(2, read[1], read[2]);
    LayersOf(*moved).texture->GetCoords(2, read[3], read[4]);
    EXPECT_THAT(read, ElementsAre(0.5, 1, 2, 34, 44));
    EXPECT_EQ(Find<Set2D>(*moved, Set2D::ClassID())->GetIdentifier(), "light");
    EXPECT_EQ(moved->GetLayersAndObservers().GetNbPairs(),
              3U); // neither the default set, "newest", nor the certificate

    // A certificate that already stands in inPlace is overwritten. The one for moved, which got
    // none under the shift, comes from the copy without a transformation.
    inPlace->AddLayer(*KEPMake<KEPPolySurfaceFlagLayer>(), nullptr);
    Copier::CopyDataLayers(*source, nullptr, *inPlace, map);
    Copier::CopyDataLayers(*source, nullptr, *moved, map);
    for (const auto& target : {inPlace, moved})
        EXPECT_EQ(
            Find<KEPPolySurfaceFlagLayer>(*target, KEPPolySurfaceFlagLayer::GetFlagLayerID())->GetCheckerVersion(), 3);
}

TEST(MeshCopier, CopiesCurvesLinesAndPoints)
{
    const auto mesh = MakeDressedMesh(), otherMesh = MakeMesh();
    FillGrid(*otherMesh, 1, 1);
    const auto source = KEPAdopt(KEPPolySurfaceVertexLine::New(*mesh, true, false));
    int vertex = 0;
    source->AppendSurfaceVertex(5, vertex);
    // The new vertex 2 goes before vertex 1, so the line runs over surface vertices 3 and 5, and
    // curve vertex 1 becomes the second one in a copy.
    source->InsertSurfaceVertex(3, 1, vertex);
    source->Close();
    KEPRef<KEPIPolyCurveVertexWLayer> wValues;
    source->GetVertexWLayer(wValues.Out());
    wValues->Set(1, 0.25);

    const auto line = KEPAdopt(KEPPolyLine::New(true, true));
    const auto target = KEPAdopt(KEPPolySurfaceVertexLine::New(*otherMesh, true, true));
    KEPMapOfIntToInt map;
    // The map is still empty, so surface vertices 3 and 5 have no counterpart.
    EXPECT_EQ(Copier::Copy(*source, *target, map), E_FAIL);
    EXPECT_EQ(Copier::Copy(*line, *line), E_FAIL);
    EXPECT_EQ(Copier::Copy(*source, *line, &map), S_OK);
    EXPECT_EQ(map.GetOr(1), 2);
    // From here the map is read by surface vertex, not by curve vertex; the entries for 1 and 2
    // left by the last copy go unused.
    map[3] = 4;
    map[5] = 1;
    EXPECT_EQ(Copier::Copy(*source, *target, map), S_OK);
    EXPECT_THAT(SurfaceVerticesAlong(*target), ElementsAre(4, 1));
    for (KEPIPolyCurve* copy : std::initializer_list<KEPIPolyCurve*>{line.Get(), target.Get()}) {
        KEPMathPoint position;
        double w = 0;
        copy->GetVertexPosition(2, position);
        copy->GetVertexWLayer(wValues.Out());
        wValues->Get(2, w);
        // Position and W arrive in both copies, but the closed state of the source does not.
        EXPECT_EQ(std::tuple(position, w, copy->IsClosed()), std::tuple(KEPMathPoint(5, 0, 1), 0.25, false));
    }

    const auto point = KEPAdopt(KEPPolyPoint::New());
    Copier::Copy(*KEPAdopt(KEPPolyPoint::New({1, 2, 3})), *point);
    KEPMathPoint position;
    point->GetPosition(position);
    EXPECT_EQ(position, KEPMathPoint(1, 2, 3));
}

TEST(MeshConcatenator, AddsUsedVerticesOnceAndCopiesTheLayersOfAReadOnlySource)
{
    const auto source = KEPAdopt(KEPPolyProxyMesh::New(*MakeDressedMesh()));
    const auto target = MakeMeshWithLayers();
    KEPPolyMeshConcatenator concatenator;
    KEPMapOfIntToInt *vertexMap = nullptr, *triangleMap = nullptr;
    EXPECT_EQ(concatenator.Concatenate(*target, *source, &vertexMap, &triangleMap), S_OK);
    // The concatenator creates the maps, and the caller must delete them.
    const std::unique_ptr<KEPMapOfIntToInt> vertexOwner(vertexMap), triangleOwner(triangleMap);
    // The map made by the first call is passed in again, so known vertices are reused: two more
    // triangles, but still four vertices. Source vertex 1 belongs to no triangle and is left out.
    EXPECT_EQ(concatenator.Concatenate(*target, *source, &vertexMap), S_OK);
    EXPECT_THAT(CornersOf(*target),
                ElementsAre(Corners{1, 2, 3}, Corners{3, 2, 4}, Corners{1, 2, 3}, Corners{3, 2, 4}));
    EXPECT_EQ(target->GetNbVertices(), 4);
    EXPECT_EQ(triangleMap->GetOr(2), 2);
    EXPECT_THAT(ValuesOf(*target, 1), ElementsAre(3, 3, 23, 53, 63, 73, 8));

    const auto plain = MakeMesh();
    concatenator.DoCopyVerteTextureCoordsLayer(false);
    EXPECT_EQ(concatenator.Concatenate(*plain, *source), S_OK);
    // Asked without fetching the layer, since fetching would create it.
    EXPECT_FALSE(plain->HasVertexTextureCoordLayer());
    EXPECT_EQ(concatenator.Concatenate(*plain, *plain), E_FAIL);
    EXPECT_EQ(concatenator.Concatenate(*source, *plain), E_FAIL);

    // An overlay without positions answers the request for them with a failure.
    const auto withoutPositions = KEPAdopt(KEPPolyMeshImpl::New());
    EXPECT_EQ(concatenator.Concatenate(*withoutPositions, *source), S_OK);
    EXPECT_EQ(concatenator.Concatenate(*plain, *KEPAdopt(KEPPolyEditableMesh::New(*withoutPositions))), S_OK);
}

TEST(OrientationChecker, AcceptsOnlyBarsUsedOnceOrOnceEachWay)
{
    // Direction counts. Triangles 1, 2, 3 and 1, 2, 4 both run from 1 to 2, which is refused; in
    // the last case 2 to 1 occurs twice, which is refused although 1 to 2 occurs once.
    const std::vector<std::pair<std::vector<Corners>, KEPStatus>> cases = {
        {{}, S_OK},
        {{{1, 2, 3}, {1, 3, 4}}, S_OK},
        {{{1, 2, 3}, {1, 3, 2}}, S_OK},
        {{{1, 2, 3}, {1, 2, 4}}, S_FALSE},
        {{{1, 2, 3}, {2, 1, 4}, {2, 1, 5}}, S_FALSE},
    };
    for (const auto& [triangles, expected] : cases) {
        const auto mesh = MakeMesh();
        FillMesh(*mesh, std::vector<KEPMathPoint>(5), triangles);
        EXPECT_EQ(KEPPolyMeshConsistentOrientationChecker().Check(*mesh), expected)
            << testing::PrintToString(triangles);
    }
}

} // namespace
