// Routines and named delayed calls: start, replace, waits under time scale, deactivation, order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

using namespace platform;

namespace {

struct Host : Component {
    std::vector<std::string> log;
    bool flag = false;

    // The tag is taken by value because a coroutine copies its parameters into its own frame. A
    // reference to the caller's temporary string would dangle once the routine resumes after the
    // wait.
    Routine Steps(std::string tag, float seconds) {
        log.push_back(tag + ":begin");
        co_await Wait(seconds);
        log.push_back(tag + ":after");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await WaitFrame();
        log.push_back("f1");
        // The lambda reads flag through this on each check, so a change the test makes between
        // frames is noticed.
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag");
    }
    Routine Inner() {
        log.push_back("inner:begin");
        co_await Wait(0.1f);
        log.push_back("inner:end");
    }
    Routine Outer() {
        log.push_back("outer:begin");
        co_await Inner();
        log.push_back("outer:end");
    }
    void Ping() {
        log.push_back("ping");
        ++pings;
    }
    static inline int pings = 0;  // outlives the host, for checks after it is destroyed
    // Ties the text "Ping" to the method, which lets Invoke("Ping", delay) work without being
    // given a callable.
    Host() { Handles("Ping", &Host::Ping); }
};

struct Fixture {
    World w;
    // The world must be declared before this reference, since members are initialised in order.
    // The host belongs to the world, so the reference must not be read once its object has been
    // destroyed.
    Host& host = w.Create("host").AddComponent<Host>();
    void Run(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) w.Frame(dt);
    }
};

using Log = std::vector<std::string>;

}  // namespace

TEST(Routines, BodyRunsAtOnceUpToItsFirstWait) {
    Fixture f;
    f.host.StartRoutine("a", f.host.Steps("a", 0.1f));
    EXPECT_EQ(f.host.log, (Log{"a:begin"}));
    EXPECT_TRUE(f.host.IsRoutineRunning("a"));
    f.Run(4);  // 0.08 s
    EXPECT_EQ(f.host.log.size(), 1u);
    // Six frames make 0.12 s, clear of the 0.1 s wait. The fifth frame lands on the limit itself,
    // where float rounding could decide, so it is not checked.
    f.Run(2);
    EXPECT_EQ(f.host.log, (Log{"a:begin", "a:after"}));
    EXPECT_FALSE(f.host.IsRoutineRunning("a"));
}

TEST(Routines, StartingARunningNameReplacesIt) {
    Fixture f;
    f.host.StartRoutine("r", f.host.Steps("first", 0.1f));
    f.host.StartRoutine("r", f.host.Steps("second", 0.1f));
    f.Run(10);
    // The replaced routine had already logged its beginning, which stays. Its second half never
    // runs, although 0.2 s pass.
    EXPECT_EQ(f.host.log, (Log{"first:begin", "second:begin", "second:after"}));
}

TEST(Routines, ScaledWaitsStandStillAtTimeScaleZeroButZeroWaitAndPredicatesGoOn) {
    Fixture f;
    f.w.time().timeScale = 0;
    f.host.StartRoutine("long", f.host.Steps("long", 0.5f));
    f.host.StartRoutine("zero", f.host.Steps("zero", 0));
    f.host.StartRoutine("frames", f.host.Frames());
    f.Run(1);
    // One frame at scale zero still finishes the zero wait and the frame wait, and the routines
    // resume in the order they were started.
    EXPECT_EQ(f.host.log, (Log{"long:begin", "zero:begin", "f0", "zero:after", "f1"}));
    f.host.flag = true;
    f.Run(100);
    EXPECT_EQ(f.host.log.back(), "flag");
    EXPECT_TRUE(f.host.IsRoutineRunning("long"));
    f.w.time().timeScale = 1;
    // 26 frames add 0.52 s, just past the 0.5 s wait. The 101 frames at scale zero contributed
    // nothing to it.
    f.Run(26);
    EXPECT_FALSE(f.host.IsRoutineRunning("long"));
}

TEST(Routines, DeactivatingTheHostEndsRoutinesButDisablingTheComponentDoesNot) {
    Fixture f;
    f.host.StartRoutine("a", f.host.Steps("a", 0.1f));
    f.host.SetEnabled(false);
    f.Run(6);
    EXPECT_EQ(f.host.log.back(), "a:after");
    f.host.StartRoutine("b", f.host.Steps("b", 0.1f));
    f.host.gameObject().SetActive(false);
    EXPECT_FALSE(f.host.IsRoutineRunning("b"));
    f.host.gameObject().SetActive(true);
    f.Run(10);
    // Reactivating does not revive the routine: 0.2 s later "b:after" is still absent.
    EXPECT_EQ(f.host.log.back(), "b:begin");
    f.host.gameObject().SetActive(false);
    f.host.StartRoutine("c", f.host.Steps("c", 0.1f));  // on an inactive host: nothing happens
    // No "c:begin" appears, so calling Steps does not run the body by itself; StartRoutine does.
    EXPECT_EQ(f.host.log.back(), "b:begin");
}

TEST(Routines, AwaitingARoutineRunsItToItsEnd) {
    Fixture f;
    f.host.StartRoutine("o", f.host.Outer());
    EXPECT_EQ(f.host.log, (Log{"outer:begin", "inner:begin"}));
    f.Run(6);
    EXPECT_EQ(f.host.log, (Log{"outer:begin", "inner:begin", "inner:end", "outer:end"}));
}

TEST(Routines, DestroyingTheHostEndsThem) {
    Fixture f;
    f.host.StartRoutine("a", f.host.Steps("a", 0.1f));
    f.w.Destroy(f.host.gameObject());
    f.Run(10);
    // The host is gone by now, so the world is asked for the count.
    EXPECT_EQ(f.w.runningRoutineCount(), 0u);
}

TEST(DelayedCalls, EachInvokeAddsACallAndCancelRemovesAllOfTheName) {
    Fixture f;
    f.host.Invoke("Ping", 0.1f);
    f.host.Invoke("Ping", 0.2f);
    EXPECT_TRUE(f.host.IsInvoking("Ping"));
    // 0.12 s reaches the first call but not the one at 0.2 s; the next five frames bring the total
    // to 0.22 s.
    f.Run(6);
    EXPECT_EQ(f.host.log, (Log{"ping"}));
    f.Run(5);
    EXPECT_EQ(f.host.log, (Log{"ping", "ping"}));
    EXPECT_FALSE(f.host.IsInvoking("Ping"));
    f.host.Invoke("Ping", 0.1f);
    f.host.Invoke("Ping", 0.3f);
    f.host.CancelInvoke("Ping");
    EXPECT_FALSE(f.host.IsInvoking("Ping"));
    f.Run(30);
    EXPECT_EQ(f.host.log.size(), 2u);
}

TEST(DelayedCalls, SameFrameCallsRunInSchedulingOrderAndOnScaledTime) {
    Fixture f;
    std::vector<int> order;
    f.host.Invoke("b", 0.05f, [&] { order.push_back(2); });
    f.host.Invoke("a", 0.04f, [&] { order.push_back(1); });
    f.host.Invoke("c", 0.01f, [&] { order.push_back(3); });
    f.w.time().timeScale = 0;
    f.Run(10, 0.1f);
    EXPECT_TRUE(order.empty());
    f.w.time().timeScale = 1;
    f.Run(1, 0.1f);
    // All three calls fall due within the same 0.1 s frame. They run as they were scheduled, not
    // by due time, which would have given 3, 1, 2.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST(DelayedCalls, KeepRunningWhileInactiveAndDieWithTheObject) {
    Fixture f;
    f.host.Invoke("Ping", 0.1f);
    f.host.gameObject().SetActive(false);
    f.Run(6);
    EXPECT_EQ(f.host.log, (Log{"ping"}));
    f.host.Invoke("Ping", 0.1f);
    // The counter is shared by every host in the process, so it is compared with a snapshot and
    // not with a fixed number.
    int before = Host::pings;
    f.w.Destroy(f.host.gameObject());
    f.Run(1);
    // Only 0.02 s have passed since the call was scheduled for 0.1 s, so an empty queue means it
    // was dropped, not that it ran.
    EXPECT_EQ(f.w.pendingInvokeCount(), 0u);
    f.Run(10);
    EXPECT_EQ(Host::pings, before);
}

TEST(DelayedCalls, RepeatingCallCancelledFromInsideItself) {
    Fixture f;
    int calls = 0;
    f.host.InvokeRepeating("Ping", 0.02f, 0.02f);
    // The callback records how many pings ran and cancels the rest while delayed calls are being
    // processed. The lower limit of 4 leaves room for either outcome at 0.1 s, where a fifth ping
    // is due too.
    f.host.Invoke("stop", 0.1f, [&] {
        calls = static_cast<int>(f.host.log.size());
        f.host.CancelInvoke("Ping");
    });
    f.Run(20);
    EXPECT_GE(calls, 4);
    EXPECT_EQ(static_cast<int>(f.host.log.size()), calls);
}
