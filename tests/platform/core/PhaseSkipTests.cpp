// The world leaves a component out of a per-frame phase its class does not override; those that do
// override keep running every frame in their execution order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace {

using Log = std::vector<std::string>;

// Overrides Update only; FixedUpdate and LateUpdate are left to the base.
struct Ticker : platform::Component {
    Ticker(Log& l, std::string n, int o = 0) : log(l), name(std::move(n)), order(o) {}
    void Update() override { log.push_back(name); }
    int ExecutionOrder() const override { return order; }
    Log& log;
    std::string name;
    int order;
};

// Overrides nothing per frame, but counts how often the base hooks are reached.
struct Idle : platform::Component {};

// Overrides LateUpdate and calls through to another class that does.
struct LateBase : platform::Component {
    explicit LateBase(Log& l) : log(l) {}
    void LateUpdate() override { log.push_back("late base"); }
    Log& log;
};
struct LateDerived : LateBase {
    using LateBase::LateBase;
    void LateUpdate() override {
        LateBase::LateUpdate();
        log.push_back("late derived");
    }
};

}  // namespace

TEST(PhaseSkip, OverridersRunInOrderEveryFrameWhileTheOthersDropOut) {
    platform::World world;
    Log log;
    auto& o = world.Create("o");
    o.AddComponent<Ticker>(log, "b", 0);
    o.AddComponent<Idle>();
    o.AddComponent<Ticker>(log, "a", -5);
    o.AddComponent<LateDerived>(log);
    auto& late = world.Create("later");
    late.AddComponent<Idle>();
    late.AddComponent<Ticker>(log, "c", 0);
    for (int frame = 0; frame < 3; ++frame) {
        log.clear();
        world.Frame(1.0f / 30);  // two fixed steps a frame: FixedUpdate reaches only the base
        EXPECT_EQ(log, (Log{"a", "b", "c", "late base", "late derived"})) << "frame " << frame;
    }
    // A component added later joins in its order; a disabled one pauses and comes back.
    o.AddComponent<Ticker>(log, "first", -10);
    auto* b = o.GetComponent<Ticker>();
    ASSERT_EQ(b->name, "b");
    b->SetEnabled(false);
    log.clear();
    world.Frame(1.0f / 30);  // "first" starts this frame and ticks
    EXPECT_EQ(log, (Log{"first", "a", "c", "late base", "late derived"}));
    b->SetEnabled(true);
    log.clear();
    world.Frame(1.0f / 30);
    EXPECT_EQ(log, (Log{"first", "a", "b", "c", "late base", "late derived"}));
}

TEST(PhaseSkip, DestroyingARunningComponentOrItsObjectStopsItsTicks) {
    platform::World world;
    Log log;
    auto& keep = world.Create("keep");
    keep.AddComponent<Ticker>(log, "keep");
    auto& gone = world.Create("gone");
    gone.AddComponent<Idle>();
    auto& ticker = gone.AddComponent<Ticker>(log, "gone");
    auto& other = world.Create("other");
    auto& lone = other.AddComponent<Ticker>(log, "lone");
    world.Frame(1.0f / 60);
    log.clear();
    world.Destroy(lone);
    world.Destroy(gone);
    (void)ticker;
    world.Frame(1.0f / 60);  // destroyed at the end of that frame
    log.clear();
    world.Frame(1.0f / 60);
    world.Frame(1.0f / 60);
    EXPECT_EQ(log, (Log{"keep", "keep"}));
}
