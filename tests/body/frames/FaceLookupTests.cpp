/*
 * Checks that a mesh leads back to the face made on it, and from there to the cells of that face,
 * for an editable mesh and a compact copy of it alike. Each round makes a body of its own, looks
 * up the face and a vertex cell by two routes, and then drops the body to see the link end.
 */
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/body/cells/KEPPolyVertex.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/tools/surface/KEPPolyDefaultSurfaceConstTools.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/Meshes.h"

#include <gtest/gtest.h>

namespace {

struct PlainTools : KEPPolyDefaultSurfaceConstTools {};

TEST(FaceLookup, LeadsFromAMeshToItsFaceAndCells)
{
    const KEPRef<KEPIPolyMesh> editable = MakeMesh();
    FillTetrahedron(*editable);
    const KEPRef<KEPIPolyMesh> compact = KEPAdopt(KEPPolyCompactMesh::New(*editable));
    for (const auto& mesh : {editable, compact}) {
        auto body = KEPAdopt(KEPPolyBody::New());
        KEPPolyFace* face = body->MakeFace(*mesh);
        const KEPPolyCell* vertex = Poly::MakeFaceVertex(*body, *face, 3);
        const KEPPolyFace* found = nullptr;
        EXPECT_EQ(KEPPolyGetPolyFace(*mesh, found), S_OK);
        EXPECT_EQ(found, face);

        // The layer from the mesh can be cast to a writable one and the layer from the tools
        // cannot, yet both have to give the same cell at vertex 3.
        KEPRef<KEPIPolySurfaceVertexCellConstLayer> own;
        KEPRef<KEPIPolySurfaceVertexCellConstLayer> readOnly;
        ASSERT_EQ(mesh->GetVertexCellLayer(own.Out()), S_OK);
        ASSERT_EQ(PlainTools().MakeVertexCellLayer(*mesh, *face, readOnly.Out()), S_OK);
        EXPECT_TRUE(own->NonConstCast() && !readOnly->NonConstCast());
        for (const auto& layer : {own, readOnly}) {
            KEPPolyCell* cell = nullptr;
            int index = 0;
            layer->Get(3, cell, index);
            EXPECT_EQ(cell, vertex);
        }

        // The mesh outlives its body here, so the lookup has to answer S_FALSE afterwards.
        body.Reset();
        EXPECT_EQ(KEPPolyGetPolyFace(*mesh, found), S_FALSE);
    }
}

} // namespace
