/*
 * Checks the two containers that hold layers for a mesh: the order in which they walk and search,
 * the references they take and give back, and what observers hear when the container changes under
 * them. Recorders write strings, and Numbered observers write numbers, into a log shared within a
 * test, so the order of calls can be compared as a whole. React tells observers from the oldest to
 * the newest and Prepare from the newest to the oldest. The last test repeats each random edit on
 * a plain vector of pairs and compares the two after each step.
 */
#include "gorvik/geometry/layers/KEPPolyLayerContainer.h"
#include "gorvik/geometry/layers/KEPPolyLayerObserverContainer.h"
#include "gorvik/platform/base/KEPEach.h"

#include "tests/support/MeshEventRecorder.h"

#include <gmock/gmock.h>

#include <functional>
#include <random>

namespace {

using testing::ElementsAre;

constexpr _GUID Red = {1, 0, 0, {}};
constexpr _GUID Blue = {2, 0, 0, {}};

// Hands out a reference to its own field, so the class ID is valid as long as the layer is. Some
// tests put layers on the stack, where the count must come back to 1 and never fall to 0.
struct Layer : KEPIPolyLayer {
    explicit Layer(const _GUID& classID) : id(classID) {}
    const _GUID& GetClassID() const override { return id; }
    _GUID id;
};

std::vector<KEPIPolyLayer*> Walk(KEPIPolyLayerIterator* iterator)
{
    std::vector<KEPIPolyLayer*> layers;
    // The iterator arrives with a reference that belongs to the caller, and KEPAdopt takes it over
    // so that it is released after the loop. The vector holds plain pointers, so the layers must
    // outlive it.
    for (KEPIPolyLayer* layer : KEPEach(KEPAdopt(iterator)))
        layers.push_back(layer);
    return layers;
}

TEST(LayerContainer, FindsAndRemovesTheNewestButWalksFromTheOldest)
{
    // Declared outside the inner block, so that the container and the found reference are gone
    // when the counts are read at the end.
    Layer older(Red), blue(Blue), newer(Red);
    {
        KEPPolyLayerContainer container;
        // Blue goes in twice and is held twice: its own reference and two from the container make
        // 3.
        for (Layer* layer : {&older, &blue, &newer, &blue})
            EXPECT_EQ(container.AddLayer(layer), S_OK);
        EXPECT_EQ(container.AddLayer(nullptr), S_FALSE);
        EXPECT_EQ(blue.GetRefCount(), 3);
        // The newer of the two blues goes. From older, blue, newer, blue this leaves older, blue,
        // newer; taking the first blue would have left older, newer, blue.
        EXPECT_EQ(container.RemoveLayer(&blue), S_OK);
        EXPECT_THAT(Walk(KEPPolyLayerContainer::NewIterator(container)), ElementsAre(&older, &blue, &newer));
        EXPECT_THAT(Walk(KEPPolyLayerContainer::NewIterator(container, Red)), ElementsAre(&older, &newer));

        KEPRef<KEPIPolyLayer> found;
        // The search by class starts at the newest layer, while the filtered walk above still
        // starts at the oldest.
        EXPECT_EQ(container.GetLayer(Red, found.Out()), S_OK);
        EXPECT_EQ(found, &newer);
        EXPECT_EQ(container.RemoveLayer(&newer), S_OK);
        // A layer that is not held gives S_FALSE, but removing null counts as done, although
        // adding null gave S_FALSE.
        EXPECT_EQ(container.RemoveLayer(&newer), S_FALSE);
        EXPECT_EQ(container.RemoveLayer(nullptr), S_OK);
        container.GetLayer(Red, found.Out());
        EXPECT_EQ(found, &older);
        // Older and blue are left at indices 0 and 1, so 2 is the first index outside.
        EXPECT_EQ(container.GetLayer(2, found.Out()), S_FALSE);
        EXPECT_FALSE(container.HasLayer(_GUID{}));
    }
    // Each layer is back to its own single reference, 1 + 1 + 1.
    EXPECT_EQ(older.GetRefCount() + blue.GetRefCount() + newer.GetRefCount(), 3);
}

TEST(LayerContainer, RemovesAPairByEitherHalf)
{
    std::vector<std::string> log;
    Layer red(Red), blue(Blue);
    MeshEventRecorder alone(log), ofRed(log), ofBlue(log);
    KEPPolyLayerObserverContainer container;
    // A pair may lack one half but not both.
    EXPECT_EQ(container.Add(nullptr, nullptr), S_FALSE);
    container.Add(nullptr, &alone);
    container.Add(&red, &ofRed);
    container.Add(&blue, &ofBlue);
    // The pair that has no layer is skipped by the walk, so two layers come out of three pairs.
    EXPECT_THAT(Walk(KEPPolyLayerObserverContainer::NewIterator(container)), ElementsAre(&red, &blue));
    EXPECT_THAT(Walk(KEPPolyLayerObserverContainer::NewIterator(container, Blue)), ElementsAre(&blue));

    // Removing by the layer drops the whole pair, so the observer gets its reference back as well.
    EXPECT_EQ(container.Remove(&red), S_OK);
    EXPECT_EQ(ofRed.GetRefCount(), 1);
    EXPECT_EQ(container.Remove(&ofBlue), S_OK);
    EXPECT_FALSE(container.HasLayer(Blue));
    // This pair already left with its layer, so its other half finds nothing. The pair of the lone
    // observer is the one that remains.
    EXPECT_EQ(container.Remove(&ofRed), S_FALSE);
    EXPECT_EQ(container.GetNbPairs(), 1U);
}

// Runs a callback in the middle of an event, which lets a test change the container while the
// container is walking its observers.
struct Meddler : KEPIPolySurfaceObserver {
    KEPStatus ReactToAddVertex(int) override
    {
        meddle();
        return S_OK;
    }
    std::function<void()> meddle;
};

TEST(LayerContainer, ObserversMayComeAndGoDuringAnEvent)
{
    for (const bool forward : {true, false}) {
        std::vector<std::string> log;
        MeshEventRecorder a(log, "a"), b(log, "b"), c(log, "c"), late(log, "late");
        KEPPolyLayerObserverContainer container;
        auto meddler = KEPMake<Meddler>();
        // The plain pointer is captured by value because meddler is reset before the event. A
        // counted reference here would make the observer own itself through its own callback, and
        // it would never be freed.
        meddler->meddle = [&, self = meddler.Get()] {
            // After the reset the container holds the last reference, so this drops it while the
            // callback is still running. The container must keep the observer alive until the call
            // returns, since the next two lines still read the captures stored in it.
            container.Remove(self);
            container.Remove(&a);
            container.Add(nullptr, &late);
        };
        container.Add(nullptr, &a);
        container.Add(nullptr, &b);
        container.Add(nullptr, meddler.Get());
        container.Add(nullptr, &c);
        meddler.Reset();

        // The order is a, b, meddler, c. Going forward, a has heard before it is removed; going
        // backward, c and the meddler come first, so a is gone before its turn. In both, b and c
        // must not be skipped and late must not hear.
        if (forward) {
            container.React(&KEPIPolySurfaceObserver::ReactToAddVertex, 1);
            EXPECT_THAT(log, ElementsAre("aAddVertex 1", "bAddVertex 1", "cAddVertex 1"));
        } else {
            container.Prepare(&KEPIPolySurfaceObserver::ReactToAddVertex, 1);
            EXPECT_THAT(log, ElementsAre("cAddVertex 1", "bAddVertex 1"));
        }
    }
}

/// Hears events under a number, and may meddle when it does.
struct Numbered : KEPIPolySurfaceObserver {
    Numbered(std::vector<int>& log, int id) : heard(log), number(id) {}
    KEPStatus ReactToAddVertex(int) override
    {
        // The number is written before meddling, so an observer that changes the container still
        // counts itself as having heard.
        heard.push_back(number);
        if (meddle)
            meddle();
        return S_OK;
    }
    std::vector<int>& heard;
    int number;
    std::function<void()> meddle;
};

TEST(LayerContainer, ObserversMayLeaveInNumbersDuringAnEvent)
{
    // The tenth removes the next fifty and the first five, then brings a newcomer that hears nothing.
    for (const bool forward : {true, false}) {
        std::vector<int> heard;
        std::vector<KEPRef<Numbered>> observers;
        KEPPolyLayerObserverContainer container;
        for (int number = 1; number <= 100; ++number) {
            observers.push_back(KEPMake<Numbered>(heard, number));
            container.Add(nullptr, observers.back().Get());
        }
        // Its number 0 is in neither expected list, so it would show up if the newcomer were told
        // of the running event.
        const auto newcomer = KEPMake<Numbered>(heard, 0);
        // Numbers start at 1 and indices at 0, so this is observer 10.
        observers[9]->meddle = [&] {
            for (int number = 11; number <= 60; ++number)
                EXPECT_EQ(container.Remove(observers[number - 1].Get()), S_OK);
            for (int number = 1; number <= 5; ++number)
                container.Remove(observers[number - 1].Get());
            container.Add(nullptr, newcomer.Get());
        };

        std::vector<int> expected;
        if (forward) {
            container.React(&KEPIPolySurfaceObserver::ReactToAddVertex, 1);
            // Forward, 1 to 10 have heard when the removals happen and 11 to 60 are still ahead,
            // which leaves 1 to 10 and 61 to 100.
            for (int number = 1; number <= 100; ++number) {
                if (number <= 10 || number > 60)
                    expected.push_back(number);
            }
        } else {
            container.Prepare(&KEPIPolySurfaceObserver::ReactToAddVertex, 1);
            // Backward, 11 to 60 have heard before the tenth removes them, so the first five are
            // the ones to miss the event.
            for (int number = 100; number >= 6; --number)
                expected.push_back(number);
        }
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(container.GetNbPairs(), 100U - 55U + 1U);
        // Observer 31 was among those removed, so the vector alone still refers to it, while the
        // newcomer is held here and by the container.
        EXPECT_EQ(observers[30]->GetRefCount(), 1);
        EXPECT_EQ(newcomer->GetRefCount(), 2);
    }
}

/// The container against a list of pairs that does what it must the plain way.
TEST(LayerContainer, FollowsAPlainListThroughRandomAdditionsAndRemovals)
{
    // The fixed seed gives the same steps on each run, so the step named in a failure can be
    // reached again.
    std::mt19937 random(7);
    std::vector<int> heard;
    std::vector<KEPRef<Layer>> layers;
    std::vector<KEPRef<Numbered>> observers;
    for (int number = 1; number <= 6; ++number) {
        // Three layers share each class, so a search by class has to choose between them.
        layers.push_back(KEPMake<Layer>(number % 2 ? Red : Blue));
        observers.push_back(KEPMake<Numbered>(heard, number));
    }
    const auto pick = [&](const auto& objects) {
        // One choice more than there are objects: of the values 0 to 6, the last gives null.
        const std::size_t choice = random() % (objects.size() + 1);
        return choice < objects.size() ? objects[choice].Get() : nullptr;
    };

    KEPPolyLayerObserverContainer container;
    // Oldest first, in plain pointers that the two vectors above keep alive.
    std::vector<std::pair<KEPIPolyLayer*, Numbered*>> model;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        // More additions than removals for a while, and then the other way round, so that holes come in numbers.
        const bool grows = step / 300 % 2 == 0;
        if (random() % 10 < (grows ? 6U : 3U)) {
            KEPIPolyLayer* layer = pick(layers);
            Numbered* observer = pick(observers);
            ASSERT_EQ(container.Add(layer, observer), layer || observer ? S_OK : S_FALSE);
            if (layer || observer)
                model.emplace_back(layer, observer);
        } else {
            // By layer, by observer, or the oldest pair of an observer.
            const unsigned int how = random() % 3;
            KEPIPolyLayer* layer = how == 0 ? pick(layers) : nullptr;
            Numbered* observer = how == 0 ? nullptr : pick(observers);
            const auto matches = [&](const auto& pair) {
                return how == 0 ? pair.first == layer : pair.second == observer;
            };
            auto found = model.end();
            // Remove takes the newest match, so the model is searched from its end. The base of a
            // reverse iterator is one past its element: a match at index 1 has its base at index
            // 2, and std::prev leads back to 1.
            if (how == 2)
                found = std::ranges::find_if(model, matches);
            else if (const auto newest = std::ranges::find_if(model.rbegin(), model.rend(), matches);
                     newest != model.rend())
                found = std::prev(newest.base());
            // Null gives S_OK and removes nothing, even when the model has pairs with that half
            // missing. Such a pair would match, hence the second test before erasing.
            const bool isNull = how == 0 ? !layer : !observer;
            const KEPStatus expected = isNull || found != model.end() ? S_OK : S_FALSE;
            const KEPStatus status = how == 0   ? container.Remove(layer)
                                     : how == 1 ? container.Remove(observer)
                                                : container.RemoveOldest(observer);
            ASSERT_EQ(status, expected);
            if (!isNull && found != model.end())
                model.erase(found);
        }

        ASSERT_EQ(container.GetNbPairs(), model.size());
        std::vector<KEPIPolyLayer*> modelLayers;
        std::vector<int> modelHearing;
        // An observer that is in several pairs is listed once for each of them, and must hear the
        // event as often.
        for (const auto& [layer, observer] : model) {
            if (layer)
                modelLayers.push_back(layer);
            if (observer)
                modelHearing.push_back(observer->number);
        }
        ASSERT_EQ(Walk(KEPPolyLayerObserverContainer::NewIterator(container)), modelLayers);
        for (const _GUID& classID : {Red, Blue}) {
            const auto newest =
                std::ranges::find_if(modelLayers.rbegin(), modelLayers.rend(),
                                     [&](KEPIPolyLayer* layer) { return layer->GetClassID() == classID; });
            ASSERT_EQ(container.FindLayer(classID), newest == modelLayers.rend() ? nullptr : *newest);
        }
        heard.clear();
        container.React(&KEPIPolySurfaceObserver::ReactToAddVertex, 1);
        ASSERT_EQ(heard, modelHearing);
        heard.clear();
        container.Prepare(&KEPIPolySurfaceObserver::ReactToAddVertex, 1);
        std::ranges::reverse(modelHearing);
        ASSERT_EQ(heard, modelHearing);
        for (int index = 0; index < 6; ++index) {
            // The member pointer selects the half of the pair to count. Each object has one
            // reference from its vector and one from each pair that holds it.
            const auto count = [&](auto member, const void* object) {
                return std::ranges::count_if(model, [&](const auto& pair) { return pair.*member == object; });
            };
            ASSERT_EQ(layers[index]->GetRefCount(),
                      1 + count(&decltype(model)::value_type::first, layers[index].Get()));
            ASSERT_EQ(observers[index]->GetRefCount(),
                      1 + count(&decltype(model)::value_type::second, observers[index].Get()));
        }
    }
}

} // namespace
