/*
 * Checks layers that are kept by face and frame: frame 1 writes straight to the mesh of the face,
 * while a later frame gets a layer of its own that is made once and then found again. The fixture
 * starts with an empty mesh, one face on it and no frames, so a test that needs vertices fills the
 * mesh itself.
 */
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/body/frames/KEPPolyBodyPreAllocatedFrameLayers.h"

#include "tests/support/Meshes.h"

#include <gtest/gtest.h>

namespace {

struct FrameLayers : testing::Test {
    KEPRef<KEPPolyMeshImpl> mesh = MakeMesh();
    KEPRef<KEPPolyBody> body = KEPAdopt(KEPPolyBody::New());
    // Made from the body and the mesh, so it has to stay declared after both.
    KEPPolyFace* face = body->MakeFace(*mesh);
    KEPPolyBodyPreAllocatedFrameLayers frames;
};

TEST_F(FrameLayers, UseTheSurfaceInTheFirstFrameAndMakeTheOthersOnce)
{
    FillTetrahedron(*mesh);
    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    ASSERT_EQ(frames.GetVertexPositionLayer(face, 1, positions.Out()), S_OK);
    positions->Set(1, 7, 8, 9);
    EXPECT_EQ(PositionOf(*mesh, 1), KEPMathPoint(7, 8, 9));

    KEPRef<KEPIPolyVertexPositionConstLayer> found;
    // A request for a const layer only looks and makes nothing, so it fails until the editable
    // request below has made the layer.
    EXPECT_EQ(frames.GetVertexPositionLayer(face, 2, found.Out()), E_FAIL);
    ASSERT_EQ(frames.GetVertexPositionLayer(face, 2, positions.Out()), S_OK);
    KEPMathPoint unset;
    // The layer of frame 2 starts without values: the position set for vertex 1 in frame 1 is not
    // carried over.
    EXPECT_EQ(positions->Get(1, unset), E_FAIL);
    EXPECT_EQ(frames.GetVertexPositionLayer(face, 2, found.Out()), S_OK);
    EXPECT_EQ(found.Get(), positions.Get());
    EXPECT_EQ(frames.GetVertexPositionLayer(body->MakeFace(*MakeMesh()), 2, found.Out()), E_FAIL);
    // Frames count from 1, so 0 is no frame, and neither is the largest unsigned value, even for
    // an editable request that could make a layer.
    for (const unsigned int noFrame : {0U, ~0U})
        EXPECT_EQ(frames.GetVertexPositionLayer(face, noFrame, positions.Out()), E_FAIL);
}

TEST_F(FrameLayers, CountFramesOnlyWhenAllKindsAgree)
{
    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    frames.GetVertexPositionLayer(face, 3, positions.Out());
    EXPECT_EQ(frames.GetNbFrames(), 3U);
    EXPECT_EQ(frames.GetVertexNormalLayer(face, 1, normals.Out()), S_OK);
    // Positions now reach frame 3 and normals only frame 1. The count is then 0, not the smaller
    // of the two, until the normals reach frame 3 as well.
    EXPECT_EQ(frames.GetNbFrames(), 0U);
    frames.GetVertexNormalLayer(face, 3, normals.Out());
    EXPECT_EQ(frames.GetNbFrames(), 3U);
}

TEST_F(FrameLayers, MakeTextureCoordsOnlyForAFaceWithVertices)
{
    KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> coords;
    KEPRef<KEPIPolyLayerIterator> layers;
    EXPECT_EQ(frames.GetVertexTextureCoordLayer(face, 2, coords.Out()), E_FAIL);
    EXPECT_EQ(frames.GetLayerIterator(face, 2, layers.Out()), E_FAIL);

    FillTetrahedron(*mesh);
    ASSERT_EQ(frames.GetVertexTextureCoordLayer(face, 2, coords.Out()), S_OK);
    EXPECT_EQ(coords->GetIdentifier(), "DEFAULT_TC_SET");
    ASSERT_EQ(frames.GetLayerIterator(face, 2, layers.Out()), S_OK);
    EXPECT_EQ(**layers, coords.Get());
}

} // namespace
