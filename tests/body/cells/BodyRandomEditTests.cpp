#include "tests/support/RandomBodyEditor.h"

#include <functional>

namespace {

/// Runs seeded random edits from the body that each seed starts with, checking the body now and then and after every
/// refusal; every kind of edit must be done somewhere.
void ExpectSoundThroughRandomEdits(const std::function<KEPRef<KEPPolyBody>()>& start, unsigned int nbSeeds)
{
    std::array<int, RandomBodyEditor::eNbSteps> nbDone{};
    for (unsigned int seed = 1; seed <= nbSeeds; ++seed) {
        RandomBodyEditor editor(seed, start());
        for (int count = 0; count < 400; ++count) {
            const RandomBodyEditor::Step step = editor.ChooseStep();
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << count << " of kind " << step);
            const std::vector<const void*> before = editor.Snapshot();
            if (editor.Run(step))
                ++nbDone[step];
            else
                ASSERT_EQ(editor.Snapshot(), before);
            // The check cleans the faces; without it now and then, no edit would meet a dirty one.
            if (editor.Chance(seed % 3 + 1)) {
                ASSERT_TRUE(IsSoundBody(*editor.body));
            }
        }
    }
    for (int step = 0; step < RandomBodyEditor::eNbSteps; ++step)
        EXPECT_GT(nbDone[step], 0) << "kind " << step;
}

} // namespace

TEST(BodyRandomEdits, KeepTheBodySoundAndChangeNothingWhenRefused)
{
    ExpectSoundThroughRandomEdits([] { return KEPAdopt(KEPPolyBody::NewNative()); }, 20);
}

TEST(BodyRandomEdits, KeepAGridOfFacesOnOneMeshSound)
{
    // Its faces and lines all observe the one mesh, and come and go in numbers.
    ExpectSoundThroughRandomEdits([] { return MakeGridOnOneMeshBody(4); }, 4);
}

TEST(BodyRandomEdits, KeepTheOrderOfTheLists)
{
    std::mt19937 random(1);
    const auto body = KEPAdopt(KEPPolyBody::New());
    std::vector<KEPPolyVertex*> model;
    for (int step = 0; step < 4000; ++step) {
        const unsigned int growthInTen = step / 500 % 2 == 0 ? 8 : 3;
        if (model.empty() || random() % 10 < growthInTen) {
            model.push_back(Poly::MakeVertex(*body, {}));
            continue;
        }
        const int position = static_cast<int>(random() % model.size());
        KEPPolyVertex* vertex = body->GetVertex(position + 1);
        ASSERT_EQ(vertex, model[position]);
        ASSERT_EQ(body->DeleteVertex(vertex), S_OK);
        model.erase(model.begin() + position);
    }
    EXPECT_TRUE(std::ranges::equal(body->GetVertices(), model));
}
