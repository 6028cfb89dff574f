// Multicast events: snapshot raises, idempotent subscription, weakly held owners.
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/World.h"

using namespace platform;

namespace {
// Listeners count their calls so the tests can tell whom a raise reached. Two of the handlers add
// or remove another listener while the event is being raised, which needs source and other to be
// set before the raise. Owners are components in a real world, so deactivation and destruction can
// be tested too.
struct Listener : Component {
    int calls = 0;
    Event<int>* source = nullptr;
    Listener* other = nullptr;
    void OnValue(int) { ++calls; }
    void RemoveOther(int) {
        ++calls;
        if (other) source->Remove(other, &Listener::OnValue);
    }
    void AddOther(int) {
        ++calls;
        if (other) source->Add(other, &Listener::OnValue);
    }
};
}  // namespace

TEST(Events, SubscribingTwiceIsIgnoredAndRemoveTakesIt) {
    World w;
    auto& l = w.Create("l").AddComponent<Listener>();
    Event<int> e;
    e.Add(&l, &Listener::OnValue);
    e.Add(&l, &Listener::OnValue);
    EXPECT_EQ(e.Count(), 1);
    e.Raise(1);
    EXPECT_EQ(l.calls, 1);
    e.Remove(&l, &Listener::OnValue);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(Events, RaiseWorksOnASnapshot) {
    World w;
    auto& a = w.Create("a").AddComponent<Listener>();
    auto& b = w.Create("b").AddComponent<Listener>();
    Event<int> e;
    a.source = &e;
    a.other = &b;
    e.Add(&a, &Listener::AddOther);  // adds b during the raise: b is not called in it
    e.Raise(1);
    EXPECT_EQ(b.calls, 0);
    // AddOther runs again here, but the repeated subscription is ignored, so b is called once.
    e.Raise(2);
    EXPECT_EQ(b.calls, 1);

    Event<int> e2;
    auto& c = w.Create("c").AddComponent<Listener>();
    c.source = &e2;
    c.other = &b;
    // Must subscribe before b, so that the removal comes ahead of b's turn.
    e2.Add(&c, &Listener::RemoveOther);  // removes b before its turn: b is skipped
    e2.Add(&b, &Listener::OnValue);
    e2.Raise(1);
    // Still the one call from the first half.
    EXPECT_EQ(b.calls, 1);
}

TEST(Events, DestroyedOwnersAreDroppedInactiveOnesStillCalled) {
    World w;
    auto& a = w.Create("a").AddComponent<Listener>();
    auto& b = w.Create("b").AddComponent<Listener>();
    Event<int> e;
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    a.gameObject().SetActive(false);
    w.Destroy(b.gameObject());
    // Destruction happens at the end of the frame, so b is not gone before this.
    w.Frame(0.02f);
    e.Raise(1);
    EXPECT_EQ(a.calls, 1);
    // The dead owner dropped out without a Remove call.
    EXPECT_EQ(e.Count(), 1);
}
