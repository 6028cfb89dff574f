// The world's lists of enabled components: who is in them through the lifecycle, in what order,
// base-class kinds, and what a walk sees when components come and go under it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"

using namespace platform;

namespace {

struct Tagged : Component {
    explicit Tagged(std::string tag = "", int order = 0) : tag(std::move(tag)), order(order) {}
    int ExecutionOrder() const override { return order; }
    std::string tag;
    int order;
};
struct Special : Tagged {
    using Tagged::Tagged;
};
struct Other : Component {};

// Calls `onEnable` / `onDisable` from inside the hooks, to see the lists as the hooks see them.
struct Hooked : Tagged {
    using Tagged::Tagged;
    std::function<void(Hooked&)> onEnable, onDisable;
    void OnEnable() override {
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
};

template <class T>
std::vector<std::string> Tags(const World& w) {
    std::vector<std::string> out;
    for (T* c : w.Enabled<T>()) out.push_back(c->tag);
    return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(EnabledLists, FollowEnableDisableActivationAndDestructionInEnableOrder) {
    World w;
    Tagged& a = w.Create("a").AddComponent<Tagged>("a");
    Tagged& b = w.Create("b").AddComponent<Tagged>("b");
    GameObject& cObj = w.Create("c");
    Tagged& c = cObj.AddComponent<Tagged>("c");
    EXPECT_EQ(Tags<Tagged>(w), (Names{"a", "b", "c"}));

    b.SetEnabled(false);
    EXPECT_EQ(Tags<Tagged>(w), (Names{"a", "c"}));
    b.SetEnabled(true);  // enabled again: goes to the end
    EXPECT_EQ(Tags<Tagged>(w), (Names{"a", "c", "b"}));

    a.gameObject().SetActive(false);
    EXPECT_EQ(Tags<Tagged>(w), (Names{"c", "b"}));
    a.SetEnabled(false);
    a.gameObject().SetActive(true);  // active again, but the component itself is off
    EXPECT_EQ(Tags<Tagged>(w), (Names{"c", "b"}));

    // A child of an object deactivated leaves with it, and comes back when the parent does.
    Tagged& child = w.Create("child", &cObj.transform()).AddComponent<Tagged>("child");
    cObj.SetActive(false);
    EXPECT_EQ(Tags<Tagged>(w), (Names{"b"}));
    cObj.SetActive(true);
    EXPECT_EQ(Tags<Tagged>(w), (Names{"b", "c", "child"}));

    // Marked for destruction is gone from the lists at once, though it lives to the frame's end.
    w.Destroy(cObj);
    EXPECT_EQ(Tags<Tagged>(w), (Names{"b"}));
    w.Destroy(b);
    EXPECT_TRUE(w.Enabled<Tagged>().empty());
    w.Frame(0.02f);
    EXPECT_TRUE(w.Enabled<Tagged>().empty());
    (void)child;
    (void)c;

    // A delayed destruction keeps the component listed until it happens.
    Tagged& late = w.Create("late").AddComponent<Tagged>("late");
    w.Destroy(late.gameObject(), 0.05f);
    w.Frame(0.02f);
    EXPECT_EQ(Tags<Tagged>(w), (Names{"late"}));
    w.Frame(0.05f);
    EXPECT_TRUE(w.Enabled<Tagged>().empty());
}

TEST(EnabledLists, AComponentIsInTheListsOfEveryBaseItHas) {
    World w;
    w.Create("plain").AddComponent<Tagged>("plain");
    w.Create("special").AddComponent<Special>("special");
    w.Create("other").AddComponent<Other>();
    EXPECT_EQ(Tags<Tagged>(w), (Names{"plain", "special"}));
    EXPECT_EQ(Tags<Special>(w), (Names{"special"}));
    EXPECT_EQ(w.Enabled<Other>().size(), 1u);
    EXPECT_EQ(w.Enabled<Component>().size(), 3u);
    // After the lists exist, new components join every list they belong to.
    w.Create("special2").AddComponent<Special>("special2");
    EXPECT_EQ(Tags<Tagged>(w), (Names{"plain", "special", "special2"}));
    EXPECT_EQ(Tags<Special>(w), (Names{"special", "special2"}));
    EXPECT_EQ(w.Enabled<Component>().size(), 4u);
}

TEST(EnabledLists, AListFirstAskedForLateStillHoldsTheEnableOrder) {
    World w;
    Tagged& a = w.Create("a").AddComponent<Tagged>("a");
    w.Create("b").AddComponent<Tagged>("b");
    w.Create("c").AddComponent<Tagged>("c");
    a.SetEnabled(false);
    a.SetEnabled(true);  // before anyone asked for the list
    w.Destroy(w.Create("gone").AddComponent<Tagged>("gone"));
    EXPECT_EQ(Tags<Tagged>(w), (Names{"b", "c", "a"}));
}

TEST(EnabledLists, ALoadBatchListsItsComponentsWhenItClosesInExecutionOrder) {
    World w;
    EXPECT_TRUE(w.Enabled<Tagged>().empty());
    w.BeginLoadBatch();
    w.Create("a").AddComponent<Tagged>("a");
    w.Create("first").AddComponent<Tagged>("first", -100);
    GameObject& off = w.Create("off");
    off.SetActive(false);
    off.AddComponent<Tagged>("off");
    EXPECT_TRUE(w.Enabled<Tagged>().empty());  // not awoken yet
    w.EndLoadBatch();
    EXPECT_EQ(Tags<Tagged>(w), (Names{"first", "a"}));
}

TEST(EnabledLists, AComponentIsListedDuringItsOnEnableAndNotDuringItsOnDisable) {
    World w;
    (void)w.Enabled<Hooked>();
    std::vector<bool> seen;
    auto listed = [&](Hooked& self) {
        bool in = false;
        for (Hooked* h : w.Enabled<Hooked>()) in = in || h == &self;
        seen.push_back(in);
    };
    GameObject& o = w.Create("o");
    o.SetActive(false);
    Hooked& h = o.AddComponent<Hooked>("h");
    h.onEnable = listed;
    h.onDisable = listed;
    o.SetActive(true);
    h.SetEnabled(false);
    h.SetEnabled(true);
    w.Destroy(o);
    w.Frame(0.02f);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

TEST(EnabledLists, AWalkSkipsWhatLeavesAndLeavesWhatJoinsForTheNextWalk) {
    World w;
    std::vector<Tagged*> all;
    for (std::string t : {"a", "b", "c", "d"}) all.push_back(&w.Create(t).AddComponent<Tagged>(t));
    Names visited;
    for (Tagged* t : w.Enabled<Tagged>()) {
        visited.push_back(t->tag);
        if (t->tag == "a") {
            all[2]->SetEnabled(false);                // c: not visited any more
            w.Destroy(*all[0]);                       // a itself: the walk goes on
            w.Create("e").AddComponent<Tagged>("e");  // joins after this walk
            all[2]->SetEnabled(true);                 // c again: at the end, next walk
        }
        if (t->tag == "b") {
            // A walk inside a walk sees the same rules.
            Names inner = Tags<Tagged>(w);
            EXPECT_EQ(inner, (Names{"b", "d", "e", "c"}));
        }
    }
    EXPECT_EQ(visited, (Names{"a", "b", "d"}));
    EXPECT_EQ(Tags<Tagged>(w), (Names{"b", "d", "e", "c"}));
    EXPECT_EQ(w.Enabled<Tagged>().size(), 4u);
    EXPECT_EQ(w.Enabled<Tagged>().front()->tag, "b");
}

TEST(EnabledLists, EachWorldHasItsOwnLists) {
    World one;
    one.Create("a").AddComponent<Tagged>("a");
    {
        World two;
        two.Create("b").AddComponent<Tagged>("b");
        EXPECT_EQ(Tags<Tagged>(two), (Names{"b"}));
        EXPECT_EQ(Tags<Tagged>(one), (Names{"a"}));
    }
    EXPECT_EQ(Tags<Tagged>(one), (Names{"a"}));
}
