/*
 * Checks sets of bounding volume trees made from bodies: which ids share a tree, what a copy
 * shares or rebuilds, what an observer hears, and the registry that the sets are entered in. The
 * registry is one object for the whole process, which appears with the first recorded set and goes
 * with the last. Its tests therefore expect s_Singleton to be null at the start and have to leave
 * it null for the next test.
 */
#include "gorvik/bvh/sets/KEPPolyBodyBVHTreeSet.h"
#include "gorvik/bvh/sets/KEPPolyQuarrowMouchard.h"

#include "tests/bvh/Hierarchies.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using testing::ElementsAre;
using TreeSet = KEPPolyBodyBVHTreeSet;
using Position = const KEPMathTransformation*;

// Lets the tests compare trees by address: the same pointer for two ids means that they share one
// tree.
KEPBVHTree* TreeAt(const TreeSet& set, int id)
{
    return TreeSet::GetTree(set.GetNode(id));
}

// Notes the calls of an observer as text, in order. Calls that the tests do not expect become
// "other 0", so they break a comparison instead of going unseen. GetSetNumber, Mute and Unmute
// only answer and leave no event.
class Recorder final : public KEPPolyBodyBVHTreeSetObserver {
public:
    // Hands over the events and empties the list, so each call covers just what happened since the
    // one before.
    std::vector<std::string> Take() { return std::exchange(_events, {}); }

    KEPStatus AddTree(int id, KEPBVHTree*, Position) override { return Note("tree", id); }
    KEPStatus ModifyTreePosition(int id, Position) override { return Note("move", id); }
    KEPStatus ActivateTree(int id) override { return Note("on", id); }
    KEPStatus DesactivateTree(int id) override { return Note("off", id); }
    KEPStatus CheckPoint() override { return Note(); }
    KEPStatus RemoveAllTrees() override { return Note(); }
    KEPStatus RemoveTree(int) override { return Note(); }
    KEPStatus BeginUpdate(int) override { return Note(); }
    KEPStatus EndUpdate(int) override { return Note(); }
    int GetSetNumber() override { return -1; }
    bool Unmute() override { return true; }
    bool Mute() override { return true; }
    // The enumerator is noted as its number, so "mode 1" in an expected list depends on the order
    // of the enumeration.
    void SetSpatialOptimizationMode(TreeBuilder::SpatialOptimization mode) override { Note("mode", mode); }
    void SetBVType(KEPPolyBoundingVolume::TypeID type) override { Note("volume", type); }
    KEPStatus AddPolyBody(int id, KEPPolyBody*, Position, EntityType) override { return Note("body", id); }
    KEPStatus AddSetOfPolyBodies(int id, const KEPRawCollPV*, const KEPRawCollPV*, Position, EntityType) override
    {
        return Note("bodies", id);
    }
    KEPStatus ModifyPolyBodyPosition(int, Position) override { return Note(); }
    KEPStatus ActivatePolyBody(int) override { return Note(); }
    KEPStatus DeactivatePolyBody(int) override { return Note(); }
    KEPStatus CheckPointPolyBodies() override { return Note(); }
    KEPStatus RemoveAllPolyBodies() override { return Note(); }
    KEPStatus RemovePolyBody(int id) override { return Note("remove", id); }
    void UseCanonics(bool use) override { Note("canonics", use); }

private:
    KEPStatus Note(const std::string& event = "other", int value = 0)
    {
        _events.push_back(event + " " + std::to_string(value));
        return S_OK;
    }

    std::vector<std::string> _events;
};

TEST(BodyTreeSet, IdsOfOneBodyShareItsTreeUntilOneIsRemoved)
{
    const auto body = MakeToriBody(2);
    TreeSet set;
    set.SetNbMaxTrianglesPerNode(SmallLeaf);
    ASSERT_EQ(set.AddPolyBody(1, body.Get(), nullptr, TreeBuilder::eFaces), S_OK);
    ASSERT_EQ(set.AddPolyBody(2, body.Get(), &Placement, TreeBuilder::eFaces), S_OK);
    EXPECT_EQ(TreeAt(set, 1), TreeAt(set, 2));
    EXPECT_EQ(*TreeSet::GetTransformation(set.GetNode(2)), Placement);

    // An id in use, a missing body and an unknown id give E_INVALIDARG, while a wire, which has no
    // faces to build from, gives E_FAIL. The removal of id 3 at the end also shows that the two
    // failed attempts to add it left nothing under that id.
    EXPECT_EQ(set.AddPolyBody(2, body.Get(), nullptr, TreeBuilder::eFaces), E_INVALIDARG);
    EXPECT_EQ(set.AddPolyBody(3, nullptr, nullptr, TreeBuilder::eFaces), E_INVALIDARG);
    EXPECT_EQ(set.AddPolyBody(3, MakeWireBody().Get(), nullptr, TreeBuilder::eFaces), E_FAIL);
    EXPECT_EQ(set.RemovePolyBody(3), E_INVALIDARG);

    // The shared tree has to stay whole for id 2 when id 1 goes. After that the body is no longer
    // shared: adding it again makes a new tree, although id 2 still has one for the same body.
    ASSERT_EQ(set.RemovePolyBody(1), S_OK);
    EXPECT_TRUE(IsPartition(*TreeAt(set, 2)));
    ASSERT_EQ(set.AddPolyBody(1, body.Get(), nullptr, TreeBuilder::eFaces), S_OK);
    EXPECT_NE(TreeAt(set, 1), TreeAt(set, 2));
}

TEST(BodyTreeSet, ACopyRebuildsFacesAndSharesTheRest)
{
    auto source = std::make_unique<TreeSet>();
    // The references to the bodies end with these statements, so the set has to keep the bodies
    // itself for a copy to build from them.
    source->AddPolyBody(1, MakeCubeBody().Get(), &Placement, TreeBuilder::eAllEntities);
    source->AddPolyBody(2, MakeWireBody().Get(), nullptr, TreeBuilder::eEdges);
    source->DeactivatePolyBody(2);

    const std::unique_ptr<TreeSet> copy(source->Clone());
    TreeSet assigned;
    assigned = *source;
    EXPECT_TRUE(TreeAt(*source, 1)->GetRoot()->IsMutexFree());
    EXPECT_EQ(TreeAt(*copy, 2), TreeAt(*source, 2));
    // The source goes first, so the checks below hold only if the copies can do without it.
    source.reset();
    // Clone has built the tree of the cube again from its faces alone, one leaf for each of the
    // six. The assigned set still has the 19 leaves of the tree made from all entities.
    EXPECT_EQ(LeavesOf(*TreeAt(*copy, 1)->GetRoot()).size(), 6u);
    EXPECT_EQ(LeavesOf(*TreeAt(assigned, 1)->GetRoot()).size(), 19u);
    EXPECT_TRUE(TreeSet::IsActivated(copy->GetNode(1)));
    EXPECT_FALSE(TreeSet::IsActivated(copy->GetNode(2)));
}

TEST(BodyTreeSet, AnObserverHearsTheContentAndThenEachRequest)
{
    const auto cube = MakeCubeBody();
    const auto recorder = KEPMake<Recorder>();
    TreeSet set;
    set.AddPolyBody(1, cube.Get(), nullptr, TreeBuilder::eFaces);
    set.AddSetOfPolyBodies(2, {cube.Get(), cube.Get()}, nullptr, nullptr, TreeBuilder::eFaces);
    set.DeactivatePolyBody(1);
    set.RegisterPolyObserver(recorder.Get());
    // Registering twice must count once, or each event below would be heard twice and a reference
    // would remain at the end.
    set.RegisterPolyObserver(recorder.Get());
    // The settings come first, then the content by id. Id 1 is passed on as a body, followed by
    // its deactivation, while id 2, made from several bodies, arrives as a finished tree.
    EXPECT_THAT(recorder->Take(), ElementsAre("mode 1", "volume 2", "canonics 0", "body 1", "off 1", "tree 2"));

    // The observer hears a request even when the set refuses it: this id is in use, yet "body 1"
    // heads the next list.
    EXPECT_EQ(set.AddPolyBody(1, cube.Get(), nullptr, TreeBuilder::eFaces), E_INVALIDARG);
    set.ActivatePolyBody(1);
    // This is heard as a change of a tree's position, "move 2"; the observer's own call for bodies
    // would have been noted as "other 0".
    set.ModifyPolyBodyPosition(2, &Placement);
    set.SetBVType(KEPPolyBoundingVolume::eSphere);
    set.RemovePolyBody(2);
    set.UnregisterPolyObserver(recorder.Get());
    // Comes after the observer has left, so it must be missing from the list.
    set.RemovePolyBody(1);
    EXPECT_THAT(recorder->Take(), ElementsAre("body 1", "on 1", "move 2", "volume 1", "remove 2"));
    EXPECT_EQ(recorder->GetRefCount(), 1);
}

TEST(QuarrowMouchard, LivesAsLongAsARecordedSetAndTellsItsChildren)
{
    // A reference to the static pointer, so that each check below sees its current value.
    KEPPolyQuarrowMouchard*& registry = KEPPolyQuarrowMouchard::s_Singleton;
    const TreeSet unrecorded(TreeSet::eUnrecorded);
    // Neither an unrecorded set nor taking out a null set may bring the registry into being.
    UnregisterKEPBVHTreeSetQuarrowMouchard(nullptr);
    EXPECT_FALSE(registry);

    const auto child = KEPMake<KEPPolyQuarrowMouchard>();
    auto first = std::make_unique<TreeSet>();
    // The child joins between the two sets. Once the first set is gone, the child can only be
    // holding the second, which the registry must have passed on to it.
    registry->AddMouchard(child.Get());
    auto second = std::make_unique<TreeSet>();
    first.reset();
    EXPECT_TRUE(registry);
    EXPECT_FALSE(child->IsEmpty());
    // The last recorded set takes the registry with it. The child lives on through the reference
    // held here and has to be empty by then.
    second.reset();
    EXPECT_FALSE(registry);
    EXPECT_TRUE(child->IsEmpty());
}

TEST(QuarrowMouchard, TakesAnySetByItsPlainNameUnderItsMutex)
{
    KEPPolyQuarrowMouchard*& registry = KEPPolyQuarrowMouchard::s_Singleton;
    TreeSet set(TreeSet::eUnrecorded);
    ASSERT_FALSE(registry);
    {
        const KEPLock lock(KEPPolyQuarrowMouchard::s_Mutex);
        std::thread registering([&] { RegisterKEPBVHTreeSetQuarrowMouchard(&set); });
        // Gives the other thread time to reach the mutex that is held here. A registration that
        // did not wait for it would have made the registry by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(registry);
        // The mutex has to be released before the join, since the other thread needs it to finish,
        // and taken again afterwards, because the lock object releases it once more at the end of
        // the block.
        KEPPolyQuarrowMouchard::s_Mutex.Unlock();
        registering.join();
        KEPPolyQuarrowMouchard::s_Mutex.Lock();
    }
    EXPECT_TRUE(registry);
    // The set was entered by hand, so it is also taken out by hand while it still exists.
    UnregisterKEPBVHTreeSetQuarrowMouchard(&set);
    EXPECT_FALSE(registry);
}

TEST(QuarrowMouchard, AnnouncesItselfWhereItIsMonitored)
{
    struct Facility final : KEPechHandle::Handler {
        // Monitoring is on for all names but one, so nothing about ray casting should reach
        // ManageBehavior, and just the creation and destruction of the registry remain.
        int IsMonitoringEnabled(const KEPString& name, KEPechCode) override { return name != "KEPPolyBodyRayCasting"; }
        void ManageBehavior(const KEPString&, KEPechCode code, void*, KEPechExt*, void*) override
        {
            codes.push_back(code);
        }
        std::vector<KEPechCode> codes;
    } facility;
    const auto replaced = KEPMake<KEPechExt>();
    KEPechHandle::Handler* former = KEPechHandle::SetHandler(&facility);
    {
        // The registry has to end inside this block, while the facility is still the handler, or
        // its destruction would not be heard. The former handler is put back afterwards because
        // the facility is a local object.
        KEPPolyQuarrowMouchard registry;
        registry.SetRayCastingQuarrowExtension(replaced.Get());
        // Takes the place of the first extension, whose count must fall back to the one reference
        // held by the test.
        registry.SetRayCastingQuarrowExtension(KEPMake<KEPechExt>().Get());
    }
    KEPechHandle::SetHandler(former);
    EXPECT_THAT(facility.codes, ElementsAre(eKEPechCreation, eKEPechDestruction));
    EXPECT_EQ(replaced->GetRefCount(), 1);
}

TEST(QuarrowMouchardConcurrent, ThreadsMakeAndDestroySets)
{
    const auto churn = [] {
        for (int round = 0; round < 200; ++round)
            const TreeSet set;
    };
    {
        // A jthread joins when it is destroyed, so all three threads have finished at the end of
        // this block and the pointer can be read below without the mutex.
        const std::jthread threads[] = {std::jthread(churn), std::jthread(churn), std::jthread(churn)};
    }
    EXPECT_FALSE(KEPPolyQuarrowMouchard::s_Singleton);
}

} // namespace
