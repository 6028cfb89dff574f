// The screens that close or interrupt a mission: the success screen's pay-out (once, at once, kept
// after a kill), its double reward, the failure screen, the pause screen and the revive offer.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "FrontWorld.h"
#include "game/common/MissionBook.h"
#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/services/AdsManager.h"
#include "game/services/AdvertProvider.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/GoingToDie.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MissionCompleted.h"
#include "game/ui/MissionFailed.h"
#include "game/ui/Paused.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

using Orvane::GameSession;
using Orvane::GoingToDie;
using Orvane::MissionRecord;
using Orvane::GamePlay::MissionCompleted;
using Orvane::GamePlay::MissionFailed;
using Orvane::GamePlay::Paused;
using Orvane::GamePlay::ResultScreen;
using Outcome = ScriptedAdvertProvider::Outcome;

namespace {

// A world with the game state and, when asked, an advert manager with a scripted provider.
struct ScreenWorld : fronttest::FrontWorld {
    Generic* generic = nullptr;
    // ads and provider stay null unless the world is built with withAds, so a test that scripts a
    // video has to ask for it.
    AdsManager* ads = nullptr;
    ScriptedAdvertProvider* provider = nullptr;

    // The advert records are static and outlive a world, so they are cleared first; otherwise an
    // event from an earlier case would satisfy a later HasEvent check.
    explicit ScreenWorld(bool withAds = false) {
        AdsManager::ClearRecords();
        generic = &world.Create("state").AddComponent<Generic>();
        if (withAds) {
            ads = &world.Create("ads").AddComponent<AdsManager>();
            auto p = std::make_unique<ScriptedAdvertProvider>(Outcome::Complete);
            // The manager takes ownership of the provider below, so the plain pointer is taken
            // before the move. The tests use it to script the outcome of the next video.
            provider = p.get();
            ads->SetProvider(std::move(p));
        }
        Frames(1);
    }
    // Puts a record straight into the game data, without going through the mission book. The
    // defaults give 5 enemies and 300 s, which the screens show as 05:00.
    void Select(int no, int cash, int xp, int enemy = 5, double time = 300) {
        MissionRecord m;
        m.No = no;
        m.Cash = cash;
        m.Xp = xp;
        m.Enemy = enemy;
        m.Time = time;
        generic->gameData.SetSelectedMission(m);
    }
    platform::GameObject& Button(const std::string& name, platform::GameObject* parent) {
        platform::GameObject& o = Object(name, parent);
        o.AddComponent<platform::Button>();
        return o;
    }
    // Runs the button's listeners directly, with no pointer, layout or frame in between. The
    // effect is there when the call returns, and a button on a hidden panel can be pressed too.
    static void Press(platform::GameObject& button) {
        button.GetComponent<platform::Button>()->onClick.Invoke();
    }
};

// The success screen as the HUD holds it: inactive until the mission is won.
struct CompletedScreen {
    platform::GameObject* panel = nullptr;
    MissionCompleted* screen = nullptr;
    platform::GameObject* home = nullptr;
    platform::GameObject* doubleReward = nullptr;
    CompletedScreen(ScreenWorld& w, platform::GameObject* parent = nullptr) {
        panel = &w.Object("complete", parent);
        // It has to be inactive before the component is added: the screen pays when it opens, and
        // at that point its buttons and texts must already be wired.
        panel->SetActive(false);  // the HUD opens it
        screen = &panel->AddComponent<MissionCompleted>();
        home = &w.Button("home", panel);
        doubleReward = &w.Button("double", panel);
        screen->homeButton = home;
        screen->doubleReward = doubleReward;
        screen->cash = &w.TextObject("cash", panel);
        screen->bonusCash = &w.TextObject("bonus", panel);
    }
};

struct RewardCase {
    int no, cash, xp;
    // The expected bonus is (cash + xp) / no in whole numbers: mission 3 with 500 and 200 gives
    // 700 / 3 = 233. For mission numbers below 1 it is 0, which also keeps the division away from
    // zero.
    int bonus;
};

TEST(MissionCompletedScreen, PaysCashBonusAndXpOnceWhenItOpensAndUnlocksTheNextMission) {
    for (RewardCase c :
         {RewardCase{1, 500, 200, 700}, RewardCase{3, 500, 200, 233}, RewardCase{4, 300, 100, 100},
          RewardCase{0, 500, 200, 0}, RewardCase{-2, 500, 200, 0}}) {
        SCOPED_TRACE("mission " + std::to_string(c.no));
        ScreenWorld w;
        w.Select(c.no, c.cash, c.xp);
        EXPECT_EQ(MissionCompleted::Bonus(w.generic->gameData.SelectedMission()), c.bonus);
        // Balances are compared with what the fresh state starts with, so the test does not depend
        // on the starting cash, XP or unlocked mission.
        int cash0 = w.generic->Cash(), xp0 = w.generic->Xp();
        int unlocked0 = w.generic->gameData.UnlockedMission();
        CompletedScreen s(w);
        s.panel->SetActive(true);
        // Paid on opening, before any figure has counted up: a game closed now keeps it.
        EXPECT_EQ(w.generic->Cash(), cash0 + c.cash + c.bonus);
        EXPECT_EQ(w.generic->Xp(), xp0 + c.xp);
        EXPECT_TRUE(MissionCompleted::RewardPaid(w.world));
        // A win at or above the unlocked mission moves the unlock on by one step, whatever the
        // number won: with 1 unlocked, winning mission 3 gives 2, not 4. Numbers below 1 are left
        // out of this check.
        if (c.no >= unlocked0 && c.no >= 1) {
            EXPECT_EQ(w.generic->gameData.UnlockedMission(), unlocked0 + 1);
        }
        // Shown again (the HUD state set twice), and closed early: nothing more is paid.
        s.panel->SetActive(false);
        // The second opening finds the reward marked as paid in the session, so the balances must
        // stay as they were after the first.
        s.panel->SetActive(true);
        w.Run(1);
        // Home is pressed 1 s after opening, before the count-up has begun, so the payment cannot
        // depend on the animation reaching its end.
        ScreenWorld::Press(*s.home);
        EXPECT_FALSE(s.panel->activeSelf());
        EXPECT_FLOAT_EQ(w.world.time().timeScale, 1);
        EXPECT_EQ(w.generic->Cash(), cash0 + c.cash + c.bonus);
        EXPECT_EQ(w.generic->Xp(), xp0 + c.xp);
    }
}

TEST(MissionCompletedScreen, MissionsOneToFiveInARowThroughNextAndTheMenuShowsCashAndUnlocks) {
    ScreenWorld w;
    // The records come from the campaign's mission file, the first one chosen as the menu would.
    const Orvane::MissionBook& book = Orvane::MissionBook::Shared();
    // Five wins need six records, because the Next button after mission 5 selects mission 6.
    ASSERT_GE(book.assault.size(), 6u);
    w.generic->gameData.SetSelectedMission(book.Find(Orvane::Enum::GameType::Assualt, 1));
    // Read once and then added to in each round, so a missing or doubled payment in one mission
    // also shows in the rounds after it.
    int cash = w.generic->Cash();
    for (int no = 1; no <= 5; ++no) {
        SCOPED_TRACE("mission " + std::to_string(no));
        // All five rounds share one world and one session. Without this reset the second screen
        // would count as already paid and the sum would fall behind.
        GameSession::Current().rewardPaid = false;  // each gameplay scene pays its own win
        // From the second round on this checks the Next press of the round before, as nothing else
        // changes the selection.
        ASSERT_EQ(w.generic->gameData.SelectedMission().No, no);
        CompletedScreen s(w);
        platform::GameObject& next = w.Button("next", s.panel);
        // Wired while the panel is still inactive, like the buttons set up by CompletedScreen.
        s.screen->nextButton = &next;
        s.panel->SetActive(true);
        const MissionRecord record = book.Find(Orvane::Enum::GameType::Assualt, no);
        EXPECT_EQ(w.generic->gameData.SelectedMission().Title, record.Title);
        // The same rule as in RewardCase, with whole-number division: the cash plus (cash + XP) /
        // no, so the bonus shrinks as the mission number grows.
        cash += record.Cash + (record.Cash + record.Xp) / no;
        EXPECT_EQ(w.generic->Cash(), cash);
        EXPECT_EQ(w.generic->gameData.UnlockedMission(), no + 1);
        EXPECT_EQ(s.screen->NextMission(), no + 1);
        EXPECT_TRUE(next.activeSelf());
        ScreenWorld::Press(next);  // selects the next mission and loads the gameplay scene
        EXPECT_FALSE(s.panel->activeSelf());
        // The old panel goes before the next round makes its own, so one success screen at a time
        // lives in the world.
        w.world.Destroy(*s.panel);
        w.Frames(1);
    }
    // Home instead: the menu shows the balance and, on the campaign choice, the unlocked count.
    platform::GameObject& m = w.Object("menu");
    // Inactive while its texts are attached, so the menu starts with both in place.
    m.SetActive(false);
    auto& menu = m.AddComponent<Orvane::MainMenuController>();
    menu.totalDollarsText = &w.TextObject("cash", &m);
    menu.assaultMissionCount = &w.TextObject("unlocked", &m);
    m.SetActive(true);
    w.Frames(1);
    menu.OnModeSelectionClick();
    EXPECT_EQ(menu.totalDollarsText->text(), std::to_string(cash));
    // 06 is the unlocked mission after five wins, padded to two digits.
    EXPECT_EQ(menu.assaultMissionCount->text(), "06 / 20");
}

TEST(MissionCompletedScreen, CountsTheFiguresUpThenFreezesTheGame) {
    ScreenWorld w;
    w.Select(1, 500, 200, 25, 3725);  // an hour and more shows its minutes and seconds only
    CompletedScreen s(w);
    s.screen->totalEnemies = &w.TextObject("enemies", s.panel);
    s.screen->xp = &w.TextObject("xp", s.panel);
    s.screen->time = &w.TextObject("time", s.panel);
    s.screen->completionTime = &w.TextObject("played", s.panel);
    platform::GameObject& row = w.Object("row", s.panel);
    // The row is listed with a step of 0.5 s: it is still hidden right after opening and must be
    // visible at the 0.6 s check.
    s.screen->animatedList = {{"row", &row, 0.5f}};
    // The start is moved back instead of running 65 s of frames.
    GameSession::Current().startTime = w.Now() - 65;  // the mission began 65 s ago
    s.panel->SetActive(true);
    EXPECT_FALSE(row.activeSelf()) << "revealed step by step";
    w.Run(0.6f);
    EXPECT_TRUE(row.activeSelf());
    // This brings the total to 1.9 s, just short of the 2 s wait before the first figure.
    w.Run(1.3f);
    EXPECT_EQ(s.screen->totalEnemiesText(), "") << "the first figure starts 2 s after opening";
    // At 3.6 s after opening the figures have all finished, but the 5 s wait before the freeze has
    // not.
    w.Run(1.7f);
    EXPECT_EQ(s.screen->totalEnemiesText(), "25");
    EXPECT_EQ(s.screen->xpText(), "200");
    EXPECT_EQ(s.screen->timeText(), "02:05");
    // The played time is fixed when its figure is made. A clock still running would have passed
    // 01:08 by now, 3.6 s after opening.
    EXPECT_EQ(s.screen->completionTimeText(), "01:07");  // 65 s + the 2 s wait, and a little
    EXPECT_EQ(s.screen->cashText(), "500");
    EXPECT_EQ(s.screen->bonusCashText(), "700");
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 1) << "the game freezes 5 s after the last figure";
    // The total is now 8.7 s. The last figure was done by 3.6 s at the latest, so its 5 s wait has
    // ended.
    w.Run(5.1f);
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 0);
    EXPECT_TRUE(s.screen->detailDone());
}

TEST(ResultScreens, TimeTexts) {
    struct Case {
        double seconds;
        const char* text;
    };
    // 3725 s is 1 h 2 min 5 s and the hour is dropped, which leaves 02:05. A negative time, as -3,
    // is shown as zero instead of with a minus sign.
    for (Case c :
         {Case{0, "00:00"}, Case{59.4, "00:59"}, Case{300, "05:00"}, Case{3725, "02:05"}, Case{-3, "00:00"}})
        EXPECT_EQ(ResultScreen::TimeText(c.seconds), c.text) << c.seconds;
}

TEST(MissionCompletedScreen, DoubleRewardPaysTheMissionCashOncePerCompletedVideo) {
    struct Case {
        const char* name;
        Outcome outcome;
        // With holdOpen the video stays on until Finish is called, so the later presses fall into
        // the same video instead of starting new ones.
        bool holdOpen;
        int presses;
        int paidVideos;
    };
    // The unpaid outcomes are pressed twice, to show that a repeated try does not slip a payment
    // through either.
    for (Case c : {Case{"completed", Outcome::Complete, false, 1, 1},
                   Case{"pressed three times during one video", Outcome::Complete, true, 3, 1},
                   Case{"skipped", Outcome::Skip, false, 2, 0}, Case{"failed", Outcome::Fail, false, 2, 0},
                   Case{"not loaded", Outcome::NotLoaded, false, 2, 0}}) {
        SCOPED_TRACE(c.name);
        ScreenWorld w(true);
        w.Select(2, 500, 100);
        CompletedScreen s(w);
        s.panel->SetActive(true);
        // Read after the opening has paid 500 + (500 + 100) / 2 = 800, so the checks below measure
        // the video's payment alone. That payment is the mission cash of 500, without the bonus.
        int afterPayout = w.generic->Cash();
        w.provider->SetNext(c.outcome);
        w.provider->SetHoldOpen(c.holdOpen);
        for (int i = 0; i < c.presses; ++i) {
            ScreenWorld::Press(*s.doubleReward);
            w.Frames(2);
        }
        // Called in every case, although just the held video is still open here.
        w.provider->Finish();
        w.Frames(3);
        EXPECT_EQ(w.generic->Cash(), afterPayout + c.paidVideos * 500);
        EXPECT_EQ(s.screen->doubleRewardsPaid(), c.paidVideos);
        if (c.paidVideos > 0) {
            // Few frames have run since the opening, well inside the 2 s before the count-up, so
            // it is the payment itself that puts the doubled figure on the screen.
            EXPECT_EQ(s.screen->cashText(), "1000");
        }
        EXPECT_EQ(AdsManager::HasEvent("DoubleRewardCompleted"), c.paidVideos > 0);
        // The screen is not left listening: a later video for another screen pays nothing here.
        w.provider->SetNext(Outcome::Complete);
        w.provider->SetHoldOpen(false);
        // The same reward type as the screen's own video, but asked for by the test. If the screen
        // still listened, this video would add another 500.
        w.ads->ShowRewardedVideo(RewardType::Cash, 100);
        w.Frames(3);
        EXPECT_EQ(w.generic->Cash(), afterPayout + c.paidVideos * 500);
    }
}

TEST(MissionCompletedScreen, ASecondVideoPaysAgainAndAStaleScreenPaysNothing) {
    ScreenWorld w(true);
    w.Select(2, 500, 100);
    // An earlier screen that subscribed and went away with its scene must not be paid.
    {
        CompletedScreen stale(w);
        stale.panel->SetActive(true);
        // Holding the video open gives the test room to destroy the screen between the press and
        // the video's end.
        w.provider->SetHoldOpen(true);
        ScreenWorld::Press(*stale.doubleReward);
        // The result now arrives when the object that asked for it is gone.
        w.world.Destroy(*stale.panel);
        w.Frames(1);
        w.provider->SetNext(Outcome::Skip);
        w.provider->Finish();
        w.Frames(2);
    }
    // The first screen's opening has paid by now, so this balance already holds the scene's reward
    // of 800.
    int before = w.generic->Cash();
    // From here on a video ends by itself, without a call to Finish.
    w.provider->SetHoldOpen(false);
    w.provider->SetNext(Outcome::Complete);
    CompletedScreen s(w);
    s.panel->SetActive(true);  // the reward is the scene's, paid once: this screen does not pay again
    EXPECT_EQ(w.generic->Cash(), before);
    ScreenWorld::Press(*s.doubleReward);
    w.Frames(2);
    EXPECT_EQ(w.generic->Cash(), before + 500);
    // A new press after the first video has ended is a new video, so it pays 500 again, while the
    // figure shown stays at twice the mission cash.
    ScreenWorld::Press(*s.doubleReward);
    w.Frames(2);
    EXPECT_EQ(w.generic->Cash(), before + 1000);
    EXPECT_EQ(s.screen->cashText(), "1000") << "the doubled figure, not more";
}

TEST(MissionFailedScreen, PaysNothingCountsTheEnemiesAndFreezesTenSecondsLater) {
    ScreenWorld w;
    w.Select(4, 500, 200, 25);
    // All three are read before the panel opens, so a payment made at any point of the failure
    // screen would show at the end.
    int cash0 = w.generic->Cash(), xp0 = w.generic->Xp(), unlocked0 = w.generic->gameData.UnlockedMission();
    platform::GameObject& panel = w.Object("fail");
    panel.SetActive(false);
    auto& screen = panel.AddComponent<MissionFailed>();
    panel.SetActive(true);
    // The count starts 2 s after opening. At 300 a second, 0.05 s gives about 15, so 25 is not
    // reached yet; 0.1 s later it is, as 25 / 300 is 0.083 s.
    w.Run(2.05f);
    EXPECT_NE(screen.totalEnemiesText(), "25") << "300 a second: about 0.08 s for 25";
    w.Run(0.1f);
    EXPECT_EQ(screen.totalEnemiesText(), "25");
    EXPECT_EQ(screen.timeText(), "05:00");
    EXPECT_TRUE(AdsManager::HasEvent("Failed_Assualt"));
    // The count ended near 2.08 s, so the freeze is due near 12.08 s. The two checks stand on
    // either side of it, at 11.95 s and 12.25 s.
    w.Run(9.8f);
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 1);
    w.Run(0.3f);
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 0);
    EXPECT_EQ(w.generic->Cash(), cash0);
    EXPECT_EQ(w.generic->Xp(), xp0);
    EXPECT_EQ(w.generic->gameData.UnlockedMission(), unlocked0);
}

// What the revive offer asks of the gameplay controller.
struct SessionLog : platform::Component {
    // Counters and not flags, so a failure or revival reported twice is seen.
    int failed = 0, revived = 0;
    // Subscribes to the session that is current at the call. It has to run before the offer opens,
    // or an early report would be missed.
    void Listen() {
        GameSession::Current().missionFailed.Add(this, &SessionLog::OnFailed);
        GameSession::Current().revive.Add(this, &SessionLog::OnRevive);
    }
    void OnFailed() { ++failed; }
    void OnRevive() { ++revived; }
};

struct ReviveWorld : ScreenWorld {
    platform::GameObject* panel = nullptr;
    GoingToDie* revive = nullptr;
    platform::GameObject* video = nullptr;
    SessionLog* log = nullptr;
    // Builds the offer closed, with its timer text and video button wired, so the countdown begins
    // when a test activates the panel. The log listens from the start.
    explicit ReviveWorld(bool withAds = true) : ScreenWorld(withAds) {
        panel = &Object("revive");
        panel->SetActive(false);
        revive = &panel->AddComponent<GoingToDie>();
        revive->Timer = &TextObject("timer", panel);
        video = &Button("video", panel);
        revive->watchVideo = video;
        log = &world.Create("log").AddComponent<SessionLog>();
        log->Listen();
    }
};

TEST(GoingToDieScreen, CountsDownTenSecondsOfGameTimeThenFailsTheMission) {
    ReviveWorld w(false);  // without the advert manager the video button does nothing
    w.panel->SetActive(true);
    EXPECT_EQ(w.revive->timerText(), "10");
    ScreenWorld::Press(*w.video);
    // The countdown is followed at 0.5 s, 3.5 s, 9.9 s and 10.1 s, so the last two checks enclose
    // its end at 10 s.
    w.Run(0.5f);
    EXPECT_EQ(w.revive->timerText(), "10") << "9.5 rounds to 10";
    w.Run(3);
    EXPECT_EQ(w.revive->timerText(), "7");
    w.Run(6.4f);
    EXPECT_EQ(w.log->failed, 0);
    EXPECT_TRUE(w.panel->activeSelf());
    w.Run(0.2f);
    EXPECT_EQ(w.log->failed, 1);
    EXPECT_EQ(w.log->revived, 0);
    EXPECT_FALSE(w.panel->activeSelf());
    // Longer than a whole countdown, so an offer that started again or went on counting while
    // hidden would report a second failure.
    w.Run(12);
    EXPECT_EQ(w.log->failed, 1) << "reported once";
}

TEST(GoingToDieScreen, ACompletedVideoRevivesAndTheMissionGoesOn) {
    struct Case {
        const char* name;
        Outcome outcome;
        int revived, failed;
    };
    for (Case c : {Case{"completed", Outcome::Complete, 1, 0}, Case{"skipped", Outcome::Skip, 0, 1},
                   Case{"failed", Outcome::Fail, 0, 1}}) {
        SCOPED_TRACE(c.name);
        ReviveWorld w;
        w.provider->SetNext(c.outcome);
        // Held open for every outcome, so the countdown can be checked during the video and not
        // just after it.
        w.provider->SetHoldOpen(true);
        w.panel->SetActive(true);
        // Uses 7 of the 10 seconds, which leaves 3 for the check during the video.
        w.Run(7);
        ScreenWorld::Press(*w.video);
        ScreenWorld::Press(*w.video);  // a double press is one video
        w.Frames(2);
        // The video stops game time: a long video does not run the offer out.
        w.Run(30);
        EXPECT_EQ(w.revive->timerText(), "3");
        EXPECT_EQ(w.log->failed, 0);
        w.provider->Finish();
        w.Frames(3);
        EXPECT_EQ(w.log->revived, c.revived);
        EXPECT_LE(w.provider->shows(), 1);
        // More than the 3 s left on the offer. After a skipped or failed video the countdown goes
        // on and fails the mission; after a completed one nothing must follow.
        w.Run(4);
        EXPECT_EQ(w.log->failed, c.failed);
        EXPECT_FALSE(w.panel->activeSelf());
    }
    // No video loaded: nothing shows, the countdown runs on and out.
    ReviveWorld w;
    w.provider->SetNext(Outcome::NotLoaded);
    w.panel->SetActive(true);
    w.Run(7);
    ScreenWorld::Press(*w.video);
    // 7 s and 3.1 s make 10.1 s, so the mission fails at its usual time: the press without a video
    // neither stops nor extends the countdown.
    w.Run(3.1f);
    EXPECT_EQ(w.log->failed, 1);
    EXPECT_EQ(w.provider->shows(), 0);
    // The offer has closed by now, so a completed video must no longer count as its revival.
    w.provider->SetNext(Outcome::Complete);
    w.ads->ShowRewardedVideo(RewardType::InventoryItem, 200);  // a later video for another screen
    w.Frames(3);
    EXPECT_EQ(w.log->revived, 0);
}

TEST(GoingToDieScreen, NeverOpensOnceTheMissionHasEndedAndClosesWhenItEnds) {
    ReviveWorld w;
    // The end is set before the panel is activated, so the offer closes itself again and the
    // refused opening is not counted in timesOpened.
    GameSession::Current().gameEnd = true;
    w.panel->SetActive(true);
    w.Frames(1);
    EXPECT_FALSE(w.panel->activeSelf());
    EXPECT_EQ(w.revive->timesOpened(), 0);
    GameSession::Current().gameEnd = false;
    w.panel->SetActive(true);
    w.Run(2);
    GameSession::Current().gameEnd = true;  // a mission timer ran out meanwhile
    // The open offer notices the end within a tenth of a second, without being told by an event.
    w.Run(0.1f);
    EXPECT_FALSE(w.panel->activeSelf());
    // Longer than the 8 s that were left, so a countdown still running behind the hidden panel
    // would report its failure here.
    w.Run(10);
    EXPECT_EQ(w.log->failed, 0) << "the mission already ended; the offer adds no failure";
}

// The pause screen as the HUD holds it.
struct PauseWorld : ScreenWorld {
    Orvane::GamePlayUI* hud = nullptr;
    platform::GameObject* panel = nullptr;
    Paused* pause = nullptr;
    platform::GameObject *resume = nullptr, *home = nullptr, *sound = nullptr;
    platform::Slider* slider = nullptr;
    int loads = 0;
    std::vector<std::string> loaded;
    // The adverts are always present here, because scene changes go through the manager's load
    // link. The panel is inactive while the Paused component is added and its buttons are
    // attached.
    PauseWorld() : ScreenWorld(true) {
        platform::GameObject& h = Object("hud");
        hud = &h.AddComponent<Orvane::GamePlayUI>();
        panel = &Object("pausePanel", &h);
        panel->SetActive(false);
        platform::GameObject& card = Object("card", panel);
        pause = &panel->AddComponent<Paused>();
        resume = &Button("resume", &card);
        home = &Button("home", &card);
        sound = &Button("sound", &card);
        slider = &Object("slider", &card).AddComponent<platform::Slider>();
        // The range contains the 2.5 that the slider test sends later.
        slider->minValue = 0.2f;
        slider->maxValue = 3;
        pause->resumeButton = resume;
        pause->homeButton = home;
        pause->soundButton = sound;
        pause->sensitivitySlider = slider;
        using G = Orvane::GamePlayUI::UIGroup;
        // In a group the first list is opened and the second closed: the Player type hides the
        // pause panel and GamePaused shows it, so changing the HUD's type is enough to pause or
        // resume.
        hud->_UIList = {G{"on foot", Orvane::GamePlayUI::Type::Player, {}, {panel}},
                        G{"paused", Orvane::GamePlayUI::Type::GamePaused, {panel}, {}}};
        // Scene loads are recorded by name instead of being carried out, so a test can count them
        // and its own world stays in place.
        AdsManager::SetSceneLoadLink([this](platform::GameObject&, const std::string& name, int) {
            ++loads;
            loaded.push_back(name);
            return true;
        });
        Frames(1);
    }
    // The link is static and holds a pointer to this world. It has to be cleared here, or a load
    // in a later test would write into a destroyed object.
    ~PauseWorld() { AdsManager::SetSceneLoadLink(nullptr); }
};

TEST(PausedScreen, FreezesGameTimeAndEveryCountdownAfterAThirdOfASecondAndResumes) {
    PauseWorld w;
    w.hud->StartTimer(60);  // a mission countdown
    w.Run(1);
    w.hud->OnPausedButtonClick();
    EXPECT_TRUE(w.panel->activeSelf());
    w.Run(0.2f);
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 1) << "the panel slides in first";
    // Ten frames at 60 a second are 0.17 s. With the 0.2 s before they make 0.37 s, just past the
    // third of a second at which the freeze is due.
    w.Frames(10);
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 0);
    double frozenAt = w.Now();
    std::string countdown = w.hud->timerText();
    w.Frames(600);  // ten real seconds
    // Exact equality is meant: with a time scale of 0 game time does not move at all, so there is
    // no rounding to allow for.
    EXPECT_DOUBLE_EQ(w.Now(), frozenAt);
    EXPECT_EQ(w.hud->timerText(), countdown);
    ScreenWorld::Press(*w.resume);
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 1);
    EXPECT_EQ(w.hud->currentType(), Orvane::GamePlayUI::Type::Player);
    EXPECT_FALSE(w.panel->activeSelf());
    w.Run(2);
    // The clock goes on from where it stopped, without catching up the ten seconds spent in the
    // pause. The 0.1 s is slack for frame steps.
    EXPECT_GT(w.Now(), frozenAt + 1.9);
    EXPECT_NE(w.hud->timerText(), countdown);
}

TEST(PausedScreen, ResumingBeforeTheFreezeOrByTheHudNeverLeavesTheGameFrozen) {
    PauseWorld w;
    w.hud->OnPausedButtonClick();
    // Three frames are 0.05 s, so the freeze is still pending when Resume is pressed. The full
    // second that follows would let it strike if hiding the panel did not cancel it.
    w.Frames(3);
    ScreenWorld::Press(*w.resume);
    w.Run(1);
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 1);
    w.hud->OnPausedButtonClick();
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 0);
    // No button of the pause screen is pressed on this path, so the time scale has to be restored
    // by the panel being hidden.
    w.hud->OnResumeButtonClick();  // the HUD switching back hides the panel
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 1);
}

TEST(PausedScreen, TwoPausesThenHomeLoadsTheMenuOnce) {
    PauseWorld w;
    // The two rounds open and close the screen before Home is used. A screen that added its button
    // listeners on every opening without removing them would load the menu several times.
    for (int i = 0; i < 2; ++i) {
        w.hud->OnPausedButtonClick();
        w.Run(0.5f);
        ScreenWorld::Press(*w.resume);
        w.Frames(2);
    }
    w.hud->OnPausedButtonClick();
    w.Run(0.5f);
    ScreenWorld::Press(*w.home);
    ScreenWorld::Press(*w.home);  // a second press reaches a hidden panel
    w.Frames(2);
    EXPECT_EQ(w.loads, 1);
    ASSERT_EQ(w.loaded.size(), 1u);
    EXPECT_EQ(w.loaded[0], "MainMenu");
    // Home is pressed while the game is frozen, so leaving the screen has to restore the time
    // scale as Resume does.
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 1) << "the menu opens running";
}

TEST(PausedScreen, SoundToggledTwiceIsBackAndTheSliderValueIsKept) {
    PauseWorld w;
    // The starting state is read and not assumed; the icon and the setting are both compared with
    // it.
    bool soundOn = w.generic->gameData.IsSoundOn();
    w.hud->OnPausedButtonClick();
    w.Frames(2);
    EXPECT_EQ(w.pause->soundIcon(), w.generic->gameData.getSoundIcon(soundOn));
    ScreenWorld::Press(*w.sound);
    EXPECT_EQ(w.generic->gameData.IsSoundOn(), !soundOn);
    EXPECT_EQ(w.pause->soundIcon(), w.generic->gameData.getSoundIcon(!soundOn));
    ScreenWorld::Press(*w.sound);
    EXPECT_EQ(w.generic->gameData.IsSoundOn(), soundOn);
    // Raises the slider's event by hand, as a drag would, and the value must reach the game data
    // at once.
    w.slider->onValueChanged.Invoke(2.5f);
    EXPECT_FLOAT_EQ(w.generic->gameData.SensitivityValue(), 2.5f);
    float reached = 0;
    struct Rig : platform::Component {
        float* out = nullptr;
        void On(float v) { *out = v; }
    };
    auto& rig = w.world.Create("rig").AddComponent<Rig>();
    rig.out = &reached;
    // The listener is added after the slider has changed, so the 2.5 it receives can come from the
    // resume alone.
    GameSession::Current().lookSensitivity.Add(&rig, &Rig::On);
    ScreenWorld::Press(*w.resume);
    EXPECT_FLOAT_EQ(reached, 2.5f) << "the camera gets the value on resume";
}

}  // namespace
