// The one mission countdown of the HUD, whose state sequence the bomb-plant wave depends on.
#include <gtest/gtest.h>

#include <vector>

#include "MissionScene.h"

using namespace missions_test;
using TS = GamePlayUI::TimerState;

namespace {
// Records the states in the order they arrive. The callback captures this object, so the
// destructor must remove it under the same key, or a later countdown would call into a dead
// Listener.
struct Listener {
    std::vector<TS> heard;
    void Listen() {
        GamePlayUI::TimerEvent().Add(nullptr, "listener", [this](TS s) { heard.push_back(s); });
    }
    ~Listener() { GamePlayUI::TimerEvent().Remove(nullptr, "listener"); }
};
}  // namespace

TEST(MissionCountdown, RunsOutOnGameTimeAndStandsStillWhilePaused) {
    MissionScene s({.waves = {{WaveType::Simple, 1}}});
    Listener l;
    l.Listen();
    s.hud->StartTimer(60);
    EXPECT_EQ(l.heard, (std::vector<TS>{TS::Continue}));
    EXPECT_EQ(s.hud->timerText(), "01 : 00");
    // 1.5 s are left and the text cuts fractions, so it reads 1, not 2.
    s.Run(58.5);
    EXPECT_EQ(s.hud->timerText(), "00 : 01");
    s.world.time().timeScale = 0;
    s.Run(0);  // no game time passes
    // 200 frames of 0.05 s make 10 s, far more than the 1.5 s left, so a countdown that ignored
    // the time scale would end here.
    for (int i = 0; i < 200; ++i) s.world.Frame(0.05f);
    EXPECT_EQ(l.heard.size(), 1u);
    s.world.time().timeScale = 1;
    // 58.5 + 1.6 = 60.1 s of game time, just past the end.
    s.Run(1.6);
    EXPECT_EQ(l.heard, (std::vector<TS>{TS::Continue, TS::Completed}));
    EXPECT_FALSE(s.hud->timerVisible());
}

TEST(MissionCountdown, StopAndReplacementAreReported) {
    struct Case {
        bool replace;  // start another countdown instead of stopping
        std::vector<TS> expected;
    };
    for (const Case& c :
         {Case{false, {TS::Continue, TS::Stop}}, Case{true, {TS::Continue, TS::Next, TS::Continue}}}) {
        SCOPED_TRACE(c.replace);
        MissionScene s({.waves = {{WaveType::Simple, 1}}});
        Listener l;
        l.Listen();
        s.hud->StartTimer(10);
        s.Run(2);
        if (c.replace) {
            s.hud->StartTimer(5);
        } else {
            s.hud->StopTimer();
            EXPECT_EQ(l.heard.size(), 1u);  // noticed at the next check, not at once
        }
        s.Run(0.1);
        EXPECT_EQ(l.heard, c.expected);
        // The second countdown is now 6.1 s old and past its 5 s, so exactly one Completed is due.
        // A stopped countdown adds nothing.
        s.Run(6);  // one countdown only: the replaced one never reports
        std::vector<TS> after = c.expected;
        if (c.replace) after.push_back(TS::Completed);
        EXPECT_EQ(l.heard, after);
    }
}

TEST(MissionCountdown, WithoutListenersItEndsSilently) {
    MissionScene s({.waves = {{WaveType::Simple, 1}}});
    s.hud->StartTimer(1);
    EXPECT_TRUE(s.hud->timerVisible());
    s.Run(1.2);
    EXPECT_FALSE(s.hud->timerVisible());
    // Completed does not linger as a state: once the countdown has ended, the HUD reads Normal
    // again.
    EXPECT_EQ(s.hud->currentState(), TS::Normal);
}

TEST(MissionCountdown, TimerTextShowsMinutesAndCutSeconds) {
    MissionScene s({.waves = {}});
    struct Case {
        float seconds;
        const char* text;
        bool visible;
    };
    // Fractions are cut (75.9 gives 15), but 0.9996 still reads 1 and 1.9994 stays 1, as if
    // rounded to 1.000 and 1.999 first. Whole hours are dropped: 3725 s is 62 min 5 s, shown as 02
    // : 05. Zero and negative times hide the timer.
    for (const Case& c :
         {Case{75.9f, "01 : 15", true}, Case{60, "01 : 00", true}, Case{0.9996f, "00 : 01", true},
          Case{1.9994f, "00 : 01", true}, Case{3725, "02 : 05", true}, Case{0, "00 : 00", false},
          Case{-0.3f, "00 : 00", false}}) {
        s.hud->ShowTimerText(c.seconds);
        EXPECT_EQ(s.hud->timerText(), c.text) << c.seconds;
        EXPECT_EQ(s.hud->timerVisible(), c.visible) << c.seconds;
    }
}

TEST(MissionCountdown, MessagesAreTrimmedAndHideOnlyWhenAsked) {
    MissionScene s({.waves = {}});
    s.hud->ShowMessage("  next ", "\tmove to target point \n", true);
    EXPECT_EQ(s.hud->messageTitle(), "next");
    EXPECT_EQ(s.hud->messageText(), "move to target point");
    s.Run(6);
    // A new message must cancel the hide pending from the one before. That one is due at 10 s, and
    // the check comes at 6 + 6 = 12 s.
    s.hud->ShowMessage("stay", "here", false);
    s.Run(6);  // past the first message's 10 s
    EXPECT_TRUE(s.hud->messageVisible());
    // The hide delay is counted from this call: still visible after 9.9 s, gone after 10.1 s.
    s.hud->ShowMessage("go", "", true);
    s.Run(9.9);
    EXPECT_TRUE(s.hud->messageVisible());
    s.Run(0.2);
    EXPECT_FALSE(s.hud->messageVisible());
}
