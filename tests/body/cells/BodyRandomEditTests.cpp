/*
 * Runs long chains of random edits on a body and checks it between them, counting the edits that
 * took effect so that a run of nothing but refusals cannot pass. One helper does the walking;
 * three tests give it a default body, a large fan and a grid whose faces share a mesh. The last
 * test leaves the editor aside and compares the order of a body's vertex list with a plain vector.
 */
#include "tests/support/RandomBodyEditor.h"

namespace {

using StepCounts = std::array<int, RandomBodyEditor::eNbSteps>;

/// Checks the body after some steps, one in checkEvery on average: the check cleans the faces, and without a pause now
/// and then no edit would meet a dirty one.
void EditAtRandom(RandomBodyEditor& editor, unsigned int seed, int nbSteps, unsigned int checkEvery, StepCounts& nbDone)
{
    // A failed ASSERT returns from this helper alone, so the test goes on with its next seed.
    for (int count = 0; count < nbSteps; ++count) {
        const RandomBodyEditor::Step step = editor.ChooseStep();
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << count << " of kind " << step);
        const std::vector<const void*> before = editor.Snapshot();
        // Of the edits, the splits and collapses move and merge geometry.
        const bool movesGeometry = step == RandomBodyEditor::eSplitEdge || step == RandomBodyEditor::eCollapseEdge;
        const RandomBodyEditor::Shape shapeBefore = movesGeometry ? editor.TakeShape() : RandomBodyEditor::Shape();
        if (editor.Run(step)) {
            ++nbDone[step];
        } else {
            // A refused step must leave the same addresses in the same order. Equal addresses say
            // nothing of moved positions, hence the shape check for splits and collapses.
            ASSERT_EQ(editor.Snapshot(), before);
            if (movesGeometry) {
                ASSERT_TRUE(RandomBodyEditor::KeepsShape(shapeBefore, editor.TakeShape()));
            }
        }
        if (editor.Chance(checkEvery)) {
            ASSERT_TRUE(IsSoundBody(*editor.body));
        }
    }
}

} // namespace

TEST(BodyRandomEdits, KeepTheBodySoundAndChangeNothingWhenRefused)
{
    StepCounts nbDone{};
    for (unsigned int seed = 1; seed <= 20; ++seed) {
        RandomBodyEditor editor(seed);
        // seed % 3 + 1 gives 2, 3, 1 and so on, so the seeds differ in how often the body is
        // checked.
        EditAtRandom(editor, seed, 400, seed % 3 + 1, nbDone);
    }
    for (int step = 0; step < RandomBodyEditor::eNbSteps; ++step)
        EXPECT_GT(nbDone[step], 0) << "kind " << step;
}

TEST(BodyRandomEdits, KeepAFanSoundAtEveryStep)
{
    StepCounts nbDone{};
    for (unsigned int seed = 1; seed <= 2; ++seed) {
        RandomBodyEditor editor(seed, MakeFanBody(2000));
        EditAtRandom(editor, seed, 40, 1, nbDone);
    }
    // With only 2 x 40 steps, just these four kinds are required to have succeeded.
    for (const RandomBodyEditor::Step step : {RandomBodyEditor::eFaceAddVertex, RandomBodyEditor::eRemoveEdge,
                                              RandomBodyEditor::eSplitEdge, RandomBodyEditor::eDeleteFace})
        EXPECT_GT(nbDone[step], 0) << "kind " << step;
}

TEST(BodyRandomEdits, KeepAGridOfFacesOnOneMeshSound)
{
    // Its faces and lines all observe the one mesh, and come and go in numbers.
    StepCounts nbDone{};
    for (unsigned int seed = 1; seed <= 4; ++seed) {
        RandomBodyEditor editor(seed, MakeGridOnOneMeshBody(4), RandomBodyEditor::eFirstMesh);
        EditAtRandom(editor, seed, 400, seed % 3 + 1, nbDone);
    }
    for (int step = 0; step < RandomBodyEditor::eNbSteps; ++step)
        EXPECT_GT(nbDone[step], 0) << "kind " << step;
}

TEST(BodyRandomEdits, KeepTheOrderOfTheLists)
{
    std::mt19937 random(1);
    const auto body = KEPAdopt(KEPPolyBody::New());
    std::vector<KEPPolyVertex*> model;
    for (int step = 0; step < 4000; ++step) {
        // Growth and decline alternate every 500 steps: at 8 in 10 the list gains about 300
        // vertices, at 3 in 10 it loses about 200.
        const unsigned int growthInTen = step / 500 % 2 == 0 ? 8 : 3;
        if (model.empty() || random() % 10 < growthInTen) {
            model.push_back(Poly::MakeVertex(*body, {}));
            continue;
        }
        const int position = static_cast<int>(random() % model.size());
        // The body counts its vertices from 1, the model from 0.
        KEPPolyVertex* vertex = body->GetVertex(position + 1);
        ASSERT_EQ(vertex, model[position]);
        ASSERT_EQ(body->DeleteVertex(vertex), S_OK);
        // Erasing shifts the later entries down, so the body matches only if its own deletion
        // keeps the order too.
        model.erase(model.begin() + position);
    }
    EXPECT_TRUE(std::ranges::equal(body->GetVertices(), model));
}
