#include "gorvik/geometry/layers/KEPPolyLayerContainer.h"
#include "gorvik/geometry/layers/KEPPolyLayerObserverContainer.h"
#include "gorvik/platform/base/KEPEach.h"

#include "tests/support/MeshEventRecorder.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::ElementsAre;

constexpr _GUID Red = {1, 0, 0, {}};
constexpr _GUID Blue = {2, 0, 0, {}};

struct Layer : KEPIPolyLayer {
    explicit Layer(const _GUID& classID) : id(classID) {}
    const _GUID& GetClassID() const override { return id; }
    _GUID id;
};

std::vector<KEPIPolyLayer*> Walk(KEPIPolyLayerIterator* iterator)
{
    std::vector<KEPIPolyLayer*> layers;
    for (KEPIPolyLayer* layer : KEPEach(KEPAdopt(iterator)))
        layers.push_back(layer);
    return layers;
}

TEST(LayerContainer, FindsAndRemovesTheNewestButWalksFromTheOldest)
{
    Layer older(Red), blue(Blue), newer(Red);
    {
        KEPPolyLayerContainer container;
        for (Layer* layer : {&older, &blue, &newer, &blue})
            EXPECT_EQ(container.AddLayer(layer), S_OK);
        EXPECT_EQ(container.AddLayer(nullptr), S_FALSE);
        EXPECT_EQ(blue.GetRefCount(), 3);
        EXPECT_EQ(container.RemoveLayer(&blue), S_OK);
        EXPECT_THAT(Walk(KEPPolyLayerContainer::NewIterator(container)), ElementsAre(&older, &blue, &newer));
        EXPECT_THAT(Walk(KEPPolyLayerContainer::NewIterator(container, Red)), ElementsAre(&older, &newer));

        KEPRef<KEPIPolyLayer> found;
        EXPECT_EQ(container.GetLayer(Red, found.Out()), S_OK);
        EXPECT_EQ(found, &newer);
        EXPECT_EQ(container.RemoveLayer(&newer), S_OK);
        EXPECT_EQ(container.RemoveLayer(&newer), S_FALSE);
        EXPECT_EQ(container.RemoveLayer(nullptr), S_OK);
        container.GetLayer(Red, found.Out());
        EXPECT_EQ(found, &older);
        EXPECT_EQ(container.GetLayer(2, found.Out()), S_FALSE);
        EXPECT_FALSE(container.HasLayer(_GUID{}));
    }
    EXPECT_EQ(older.GetRefCount() + blue.GetRefCount() + newer.GetRefCount(), 3);
}

TEST(LayerContainer, RemovesAPairByEitherHalf)
{
    std::vector<std::string> log;
    Layer red(Red), blue(Blue);
    MeshEventRecorder alone(log), ofRed(log), ofBlue(log);
    KEPPolyLayerObserverContainer container;
    EXPECT_EQ(container.Add(nullptr, nullptr), S_FALSE);
    container.Add(nullptr, &alone);
    container.Add(&red, &ofRed);
    container.Add(&blue, &ofBlue);
    EXPECT_THAT(Walk(KEPPolyLayerObserverContainer::NewIterator(container)), ElementsAre(&red, &blue));
    EXPECT_THAT(Walk(KEPPolyLayerObserverContainer::NewIterator(container, Blue)), ElementsAre(&blue));

    EXPECT_EQ(container.Remove(&red), S_OK);
    EXPECT_EQ(ofRed.GetRefCount(), 1);
    EXPECT_EQ(container.Remove(&ofBlue), S_OK);
    EXPECT_FALSE(container.HasLayer(Blue));
    EXPECT_EQ(container.Remove(&ofRed), S_FALSE);
    EXPECT_EQ(container.GetNbPairs(), 1U);
}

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
        meddler->meddle = [&, self = meddler.Get()] {
            container.Remove(self);
            container.Remove(&a);
            container.Add(nullptr, &late);
        };
        container.Add(nullptr, &a);
        container.Add(nullptr, &b);
        container.Add(nullptr, meddler.Get());
        container.Add(nullptr, &c);
        meddler.Reset();

        if (forward) {
            container.React(&KEPIPolySurfaceObserver::ReactToAddVertex, 1);
            EXPECT_THAT(log, ElementsAre("aAddVertex 1", "bAddVertex 1", "cAddVertex 1"));
        } else {
            container.Prepare(&KEPIPolySurfaceObserver::ReactToAddVertex, 1);
            EXPECT_THAT(log, ElementsAre("cAddVertex 1", "bAddVertex 1"));
        }
    }
}

} // namespace
