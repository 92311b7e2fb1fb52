/*
 * Checks how status codes combine, how references are counted, and how observers are linked into
 * chains. The links lie in the observers themselves, so the tests look at Prev, Next and the
 * reference count as well as at the order in which Tell reaches the listeners. One observer may
 * stand in two chains, which is why links left behind and loops are tested.
 */
#include "gorvik/platform/base/KEPPolyObserver.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

struct Listener : KEPPolyObserver<Listener> {
    void Hear(std::vector<Listener*>& heard) { heard.push_back(this); }
};

using Chain = KEPPolyObserverChain<Listener>;

std::vector<Listener*> ListenersOf(const Chain& chain)
{
    std::vector<Listener*> heard;
    chain.Tell(&Listener::Hear, heard);
    return heard;
}

TEST(Status, CombinesToTheFirstFailureElseToFalse)
{
    EXPECT_EQ(KEPCombine(E_OUTOFMEMORY, E_FAIL), E_OUTOFMEMORY);
    EXPECT_EQ(KEPCombine(S_FALSE, E_FAIL), E_FAIL);
    EXPECT_EQ(KEPCombine(S_FALSE, S_OK), S_FALSE);
    EXPECT_EQ(KEPCombine(S_OK, S_FALSE), S_FALSE);
}

TEST(Ref, TakesTheNewReferenceBeforeDroppingTheOld)
{
    auto only = KEPMake<Listener>();
    // KEPShare raises the count to 2, and the assignment gives up the reference held before, which
    // brings it back to 1.
    only = KEPShare(only.Get());
    EXPECT_EQ(only->GetRefCount(), 1);

    KEPRef<KEPRefCounted> base;
    EXPECT_EQ(KEPHandOut(only, base.Out()), S_OK);
    EXPECT_EQ(only->GetRefCount(), 2);
    // Handing out an empty reference answers S_FALSE and also clears the target, so the count
    // falls back to 1.
    EXPECT_EQ(KEPHandOut(KEPRef<Listener>(), base.Out()), S_FALSE);
    EXPECT_EQ(only->GetRefCount(), 1);
}

TEST(ObserverChain, HoldsEachObserverOnceAndLeavesNoLinkBehind)
{
    const KEPRef<Listener> held[] = {KEPMake<Listener>(), KEPMake<Listener>(), KEPMake<Listener>()};
    Listener *a = held[0].Get(), *b = held[1].Get(), *c = held[2].Get();
    Chain chain;
    // Repeated and null listeners are passed over. The cast gives the null the same type as the
    // others, without which the braced list would have no common type.
    for (Listener* listener : {a, b, a, c, b, static_cast<Listener*>(nullptr)})
        chain.Register(listener);
    EXPECT_THAT(ListenersOf(chain), ElementsAre(a, b, c));

    chain.Unregister(b);
    chain.Unregister(b);
    EXPECT_THAT(ListenersOf(chain), ElementsAre(a, c));
    EXPECT_EQ(c->Prev(), a);
    // The reference in held is the last one, so the chain has given up its own along with both
    // links.
    EXPECT_TRUE(b->GetRefCount() == 1 && !b->Prev() && !b->Next());

    chain.Unregister(a);
    EXPECT_THAT(ListenersOf(chain), ElementsAre(c));
    EXPECT_EQ(c->Prev(), nullptr);
}

TEST(ObserverChain, ASurvivorForgetsItsDestroyedPredecessor)
{
    const auto survivor = KEPMake<Listener>();
    {
        Chain chain;
        // Once this statement ends, the chain alone holds the listener, which therefore dies with
        // it. The survivor must not keep a pointer to it.
        chain.Register(KEPMake<Listener>().Get());
        chain.Register(survivor.Get());
    }
    EXPECT_EQ(survivor->Prev(), nullptr);
    EXPECT_EQ(survivor->GetRefCount(), 1);
}

TEST(ObserverChain, SharesAnObserverButRefusesALoop)
{
    const auto a = KEPMake<Listener>(), b = KEPMake<Listener>();
    Chain first, second;
    first.Register(a.Get());
    first.Register(b.Get());
    second.Register(b.Get());
    Listener* head = second.First();
    // In the first chain b already follows a, so putting a behind b would close a loop. The call
    // is refused and the second chain stays as it was.
    EXPECT_EQ(Listener::Register(head, a.Get()), E_INVALIDARG);
    EXPECT_THAT(ListenersOf(second), ElementsAre(b.Get()));
}

} // namespace
