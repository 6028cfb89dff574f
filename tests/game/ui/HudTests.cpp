// The gameplay HUD as the mission code drives it: the one countdown and its reported states, the
// self-hiding message box, the texts of the timer, kill counter and bars, the state groups, the
// pop-up box, the target marker and the off-screen arrows.
#include <gtest/gtest.h>

#include <vector>

#include "FrontWorld.h"
#include "game/services/AdsManager.h"
#include "game/ui/GameBox.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/Indicator.h"
#include "game/ui/OffScreenIndicator.h"
#include "game/ui/ProgressUI.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

using Orvane::GameBox;
using Orvane::GamePlayUI;
using TimerState = GamePlayUI::TimerState;
using HudType = GamePlayUI::Type;
using fronttest::FrontWorld;

namespace {

// Records every state the countdown reports, with the game time it came at.
struct TimerLog : platform::Component {
    // `states` and `times` grow together, so the same index in both describes one report.
    std::vector<TimerState> states;
    std::vector<double> times;
    // Tests that need to see what follows an end state, such as the Continue after a Next, switch
    // this off.
    bool unsubscribeOnEnd = true;
    // Subscribing is a separate step, so a test can also run the countdown with nobody listening.
    void Listen() { GamePlayUI::TimerEvent.Add(this, &TimerLog::OnTimer); }
    void OnTimer(TimerState s) {
        states.push_back(s);
        times.push_back(world().time().time);
        // Removes the listener from inside its own call, so the event has to cope with its list
        // changing while it reports.
        if (unsubscribeOnEnd &&
            (s == TimerState::Stop || s == TimerState::Completed || s == TimerState::Next))
            GamePlayUI::TimerEvent.Remove(this, &TimerLog::OnTimer);
    }
};

// A HUD with only the countdown's widget connected. Tests add the other elements they need, so
// each test also runs the HUD with the rest of its fields unset.
struct HudFixture : FrontWorld {
    GamePlayUI* hud = nullptr;
    platform::GameObject* timerObject = nullptr;
    platform::Text* timerText = nullptr;
    TimerLog* log = nullptr;

    HudFixture() {
        Frames(1);  // the countdown waits for a running clock
        platform::GameObject& h = Object("hud");
        hud = &h.AddComponent<GamePlayUI>();
        timerObject = &Object("timer", &h);
        timerText = &timerObject->AddComponent<platform::Text>();
        // Hidden at first, so a visible widget later on can only come from the countdown.
        timerObject->SetActive(false);
        hud->TimerObject = timerObject;
        hud->timerText_ = timerText;
        log = &world.Create("log").AddComponent<TimerLog>();
    }
};

TEST(GamePlayUI, CountdownReportsContinueThenCompletedAndStandsStillWhilePaused) {
    struct Case {
        float pauseSeconds;
    };
    // Both cases expect the same end time. The second adds 600 frames with the clock frozen, which
    // would bring the end 10 s too early if the countdown counted frames.
    for (Case c : {Case{0}, Case{10}}) {
        HudFixture s;
        s.log->Listen();
        double start = s.Now();
        s.hud->StartTimer(60);
        ASSERT_EQ(s.log->states, std::vector<TimerState>{TimerState::Continue});  // at once
        EXPECT_EQ(s.hud->currentState(), TimerState::Continue);
        EXPECT_EQ(s.timerText->text(), "01 : 00");
        EXPECT_TRUE(s.timerObject->activeSelf());
        // The parts add up to 60.5 s of game time: 30, then 29.5, which leaves half a second, then
        // 1 more to pass the end.
        s.Run(30);
        s.world.time().timeScale = 0;
        s.Run(c.pauseSeconds);  // real frames with the clock frozen
        s.world.time().timeScale = 1;
        s.Run(29.5f);
        EXPECT_EQ(s.timerText->text(), "00 : 00") << "half a second left shows as 00";
        EXPECT_EQ(s.log->states.size(), 1u) << "nothing more before the time is up";
        s.Run(1);
        ASSERT_EQ(s.log->states, (std::vector<TimerState>{TimerState::Continue, TimerState::Completed}));
        // The tolerance of 0.05 s is three frames, room for the check that notices the end a
        // little after it is due.
        EXPECT_NEAR(s.log->times[1] - start, 60.0, 0.05) << "game time only: the pause does not count";
        EXPECT_EQ(s.hud->currentState(), TimerState::Completed);
        EXPECT_FALSE(s.timerObject->activeSelf()) << "the widget hides at the end";
        EXPECT_FALSE(s.hud->timerVisible());
    }
}

TEST(GamePlayUI, CountdownShowsEveryWholeSecondDownToOne) {
    HudFixture s;
    s.hud->StartTimer(3);
    std::vector<std::string> seen;
    // The text is read before the frame runs, so the first entry is what StartTimer wrote by
    // itself. The bound of 200 frames is about 3.3 s, enough for a countdown of 3 and an end to
    // the loop if the widget never hides.
    for (int i = 0; i < 200 && s.hud->timerVisible(); ++i) {
        // Only changes are kept, so some 60 frames with the same text become one entry.
        if (seen.empty() || seen.back() != s.timerText->text()) seen.push_back(s.timerText->text());
        s.Frames(1);
    }
    // The 00 at the end is the last second running: fractions are cut, so anything below 1 s shows
    // as 00 while the widget is still visible.
    EXPECT_EQ(seen, (std::vector<std::string>{"00 : 03", "00 : 02", "00 : 01", "00 : 00"}));
}

TEST(GamePlayUI, StopTimerIsReportedAsStopAtTheNextCheck) {
    HudFixture s;
    s.log->Listen();
    s.hud->StartTimer(60);
    s.Run(5);
    s.hud->StopTimer();
    // The single entry is the Continue from StartTimer; the Stop comes from the countdown itself
    // once frames run again.
    EXPECT_EQ(s.log->states.size(), 1u) << "StopTimer only sets the flag";
    s.Frames(2);
    ASSERT_EQ(s.log->states, (std::vector<TimerState>{TimerState::Continue, TimerState::Stop}));
    EXPECT_FALSE(s.timerObject->activeSelf());
    // Runs past the moment at which the original 60 s would have been up, so a countdown that was
    // still alive would report Completed here.
    s.Run(60);
    EXPECT_EQ(s.log->states.size(), 2u) << "a stopped countdown never completes";
}

TEST(GamePlayUI, RestartWhileRunningReportsNextThenContinueAndKeepsOneCountdown) {
    HudFixture s;
    // The restart reports Next, which would otherwise unsubscribe the log and hide the Continue
    // and Completed that follow.
    s.log->unsubscribeOnEnd = false;
    s.log->Listen();
    s.hud->StartTimer(60);
    s.Run(2);
    s.hud->StartTimer(5);
    // No frame runs between the restart and this check, so Next for the old countdown and Continue
    // for the new one must both be reported inside StartTimer, in that order.
    EXPECT_EQ(s.log->states,
              (std::vector<TimerState>{TimerState::Continue, TimerState::Next, TimerState::Continue}));
    // The old countdown must be gone, not just silent: two running at once would both write the
    // same text and both report an end.
    EXPECT_EQ(s.world.runningRoutineCount(), 1u);
    s.Run(5.2f);
    EXPECT_EQ(s.log->states.back(), TimerState::Completed) << "the new 5 s countdown ended";
    // Continue, Next, Continue, Completed: the replaced 60 s countdown adds nothing of its own.
    EXPECT_EQ(s.log->states.size(), 4u);
}

TEST(GamePlayUI, CountdownWithoutSubscribersEndsSilentlyAndKeepsItsState) {
    HudFixture s;
    // The log exists but never called Listen, so the event has no subscriber.
    s.hud->StartTimer(1);
    EXPECT_TRUE(s.hud->timerVisible());
    s.Run(1.2f);
    EXPECT_FALSE(s.hud->timerVisible());
    // The state changes only along with a report. Without a subscriber it is still Normal after
    // the end, where the same countdown with a listener would leave Completed.
    EXPECT_EQ(s.hud->currentState(), TimerState::Normal);
    EXPECT_TRUE(s.log->states.empty());
}

TEST(GamePlayUI, ShowTimerTextFormatsMinutesAndCutSeconds) {
    struct Case {
        float seconds;
        const char* text;
        bool visible;
    };
    HudFixture s;
    // Seconds are cut, so 75.9 shows 15, but 59.9996 is so close to the minute that it counts as
    // 60. Minutes start again after an hour: 3661 s is 61 min 1 s and shows 01 : 01. The sign is
    // lost for -3, and zero or less hides the widget, while 0.4 shows 00 : 00 and stays visible.
    for (Case c : {Case{75.9f, "01 : 15", true}, Case{60, "01 : 00", true}, Case{0.4f, "00 : 00", true},
                   Case{0, "00 : 00", false}, Case{3661, "01 : 01", true}, Case{59.9996f, "01 : 00", true},
                   Case{-3, "00 : 03", false}}) {
        s.hud->ShowTimerText(c.seconds);
        EXPECT_EQ(s.timerText->text(), c.text) << c.seconds;
        EXPECT_EQ(s.timerObject->activeSelf(), c.visible) << c.seconds;
    }
}

TEST(GamePlayUI, MessageHidesItselfAfterTenSecondsUnlessReplaced) {
    HudFixture s;
    platform::GameObject& box = s.Object("msgBox");
    platform::Text& title = s.TextObject("msgTitle", &box);
    platform::Text& text = s.TextObject("msgText", &box);
    box.SetActive(false);
    s.hud->msgBox = &box;
    s.hud->msgTitle = &title;
    s.hud->msgText = &text;

    // Spaces at both ends are removed. Those inside stay, as the double space in the last message
    // of this test shows.
    s.hud->ShowMessage("  Hostage ", " Rescue civilian before time out..", true);
    EXPECT_TRUE(box.activeSelf());
    EXPECT_EQ(title.text(), "Hostage");
    EXPECT_EQ(text.text(), "Rescue civilian before time out..");
    // The two runs stop just before and just after the limit, at 9.9 s and 10.1 s.
    s.Run(9.9f);
    EXPECT_TRUE(box.activeSelf());
    s.Run(0.2f);
    EXPECT_FALSE(box.activeSelf()) << "hidden 10 s after it was shown";
    EXPECT_FALSE(s.hud->messageVisible());

    s.hud->ShowMessage("next", "move to target point", true);
    // Four seconds of the pending hide are left when the next message replaces this one. The 20 s
    // run below would let it fire if it were still waiting.
    s.Run(6);
    s.hud->ShowMessage("Well Done ", " Freind  reached for your help in SUV", false);
    EXPECT_FALSE(s.hud->IsInvoking("HideMessageBox")) << "the pending hide was cancelled";
    s.Run(20);
    EXPECT_TRUE(box.activeSelf()) << "a message without hide stays";
    EXPECT_EQ(text.text(), "Freind  reached for your help in SUV");
}

TEST(ProgressUI, ShowFormsWriteFillAndTexts) {
    struct Case {
        float min, max;
        int form;  // 0: with title, 1: percent, 2: counts
        float fill;
        const char* count;
    };
    FrontWorld w;
    auto& o = w.Object("bar");
    auto& bar = o.AddComponent<Orvane::ProgressUI>();
    bar.title = &w.TextObject("title", &o);
    bar.count = &w.TextObject("count", &o);
    bar.filler = &w.ImageObject("fill", &o);
    // Percent texts are rounded and have at least two digits: 0.456 gives 46 and 0 gives 00. A
    // value above the maximum is held at full, so 7 of 5 is 100. A maximum of zero or less gives
    // an empty bar instead of a division.
    for (Case c : {Case{0.456f, 1, 0, 0.456f, "46"}, Case{1, 1, 1, 1, "100"}, Case{0, 5, 1, 0, "00"},
                   Case{7, 5, 1, 1, "100"}, Case{3, 10, 2, 0.3f, "03 / 10"}, Case{3, 12, 2, 0.25f, "03 / 12"},
                   Case{4, 0, 1, 0, "00"}, Case{2, -1, 1, 0, "00"}, Case{0, 0, 2, 0, "00 / 00"}}) {
        // Written anew for each case, so a title left by an earlier one can't hide that the
        // percent and count forms leave it alone.
        bar.title->SetText("unchanged");
        // The title has to be passed as a std::string. A bare literal would convert to bool before
        // it converted to a string, and so pick the overload that shows counts.
        if (c.form == 0)
            bar.Show(c.min, c.max, std::string("Health"));
        else if (c.form == 1)
            bar.Show(c.min, c.max);
        else
            bar.Show(c.min, c.max, true);
        EXPECT_NEAR(bar.filler->fillAmount(), c.fill, 1e-6) << c.min << "/" << c.max;
        EXPECT_EQ(bar.count->text(), c.count) << c.min << "/" << c.max;
        EXPECT_EQ(bar.title->text(), c.form == 0 ? "Health" : "unchanged");
    }
}

TEST(GamePlayUI, EnemyKillShowsCountsOnTheKillCounter) {
    HudFixture s;
    auto& o = s.Object("kills");
    auto& bar = o.AddComponent<Orvane::ProgressUI>();
    // The title is left unset, since the counter uses the count form, which writes no title.
    bar.count = &s.TextObject("count", &o);
    bar.filler = &s.ImageObject("fill", &o);
    s.hud->enemyKill = &bar;
    s.hud->ShowEnemyKill(3, 12);
    EXPECT_EQ(bar.count->text(), "03 / 12");
    EXPECT_FLOAT_EQ(bar.filler->fillAmount(), 0.25f);
    EXPECT_EQ(s.hud->enemyKillText(), "03 / 12");
}

TEST(GamePlayUI, ActiveUIAppliesEveryGroupOfTheStateInOrder) {
    HudFixture s;
    auto& stick = s.Object("stick");
    auto& skyPanel = s.Object("skyPanel");
    auto& pause = s.Object("pausePanel");
    auto& fire = s.Object("fire");
    using G = GamePlayUI::UIGroup;
    // The first list of a group is shown and the second hidden. Elements in neither list keep
    // their state.
    s.hud->_UIList = {
        G{"on foot", HudType::Player, {&stick, &fire}, {&skyPanel, &pause}},
        G{"sky", HudType::SkyDiver, {&skyPanel}, {&stick, &fire}},
        G{"pause", HudType::GamePaused, {&pause}, {&stick}},
        // A later group of the same state wins for an element both name.
        G{"pause keeps fire hidden", HudType::GamePaused, {}, {&fire}},
    };
    // The cases are steps on the same elements, not separate tests: an element that a state does
    // not name keeps what the step before left, so their order matters.
    struct Case {
        HudType type;
        bool stick, sky, pause, fire;
    };
    // The pause panel starts shown and the sky state does not name it, so it stays.
    for (Case c :
         {Case{HudType::SkyDiver, false, true, true, false}, Case{HudType::Player, true, false, false, true},
          Case{HudType::GamePaused, false, false, true, false},
          // No group names Inventory: nothing changes.
          Case{HudType::Inventory, false, false, true, false}}) {
        // In the GamePaused step, fire is still on from Player and goes off only through the
        // second group of that state. This fails if the HUD stops at the first match.
        s.hud->ActiveUI(c.type);
        EXPECT_EQ(stick.activeSelf(), c.stick) << int(c.type);
        EXPECT_EQ(skyPanel.activeSelf(), c.sky) << int(c.type);
        EXPECT_EQ(pause.activeSelf(), c.pause) << int(c.type);
        EXPECT_EQ(fire.activeSelf(), c.fire) << int(c.type);
    }
}

TEST(GamePlayUI, PauseButtonAndGenericButtonAreConnectedOnce) {
    HudFixture s;
    auto& pause = s.Object("pause");
    auto& pauseButton = pause.AddComponent<platform::Button>();
    auto& generic = s.Object("generic");
    generic.AddComponent<platform::Image>();
    auto& genericButton = generic.AddComponent<platform::Button>();
    auto& pausedPanel = s.Object("pausedPanel");
    // Hidden first, so its appearance shows that the pause button really switched the HUD to
    // GamePaused.
    pausedPanel.SetActive(false);
    s.hud->pauseButton = &pause;
    s.hud->genericButton = &generic;
    s.hud->_UIList = {GamePlayUI::UIGroup{"pause", HudType::GamePaused, {&pausedPanel}, {}}};
    // Called by hand before the world does it, to make Start run twice on the same buttons.
    s.hud->Start();
    s.Frames(1);  // Start runs again from the world: still one listener each
    EXPECT_EQ(pauseButton.onClick.listenerCount(), 1);
    EXPECT_EQ(genericButton.onClick.listenerCount(), 1);
    pauseButton.onClick.Invoke();
    EXPECT_TRUE(pausedPanel.activeSelf());
    EXPECT_EQ(s.hud->currentType(), HudType::GamePaused);

    int clicks = 0;
    GamePlayUI::onClick.Add(nullptr, "count", [&] { ++clicks; });
    s.hud->ShowButton("icons/grenade", true);
    EXPECT_TRUE(generic.activeSelf());
    EXPECT_EQ(generic.GetComponent<platform::Image>()->sprite, "icons/grenade");
    // Hiding the button with an empty name must not wipe the picture, so a later show still has
    // one.
    s.hud->ShowButton("", false);
    EXPECT_FALSE(generic.activeSelf());
    EXPECT_EQ(generic.GetComponent<platform::Image>()->sprite, "icons/grenade")
        << "no picture keeps the old one";
    // Invoke raises the click directly, so it works although the button's object was just hidden.
    // It checks that the button passes its click on to the HUD's static event.
    genericButton.onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

// Stands in for the advert manager's handlers, which hear the HUD by message.
struct AdvertListener : platform::Component {
    // Keeps the names in the order they arrived, so a test can check the sequence as well as the
    // content.
    std::vector<std::string> heard;
    AdvertListener() {
        Handles("SetCanvas", [this](const platform::MessageArg&) { heard.push_back("SetCanvas"); });
        Handles("ShowBannerTop", [this](const platform::MessageArg&) { heard.push_back("ShowBannerTop"); });
    }
};

TEST(GamePlayUI, HandsTheAdvertManagerItsCanvasAndAsksForTheTopBanner) {
    FrontWorld w;
    // The advert object has to exist before the HUD is added. No frame runs in this test, so both
    // messages are sent while the component is being added, and a later listener would miss them.
    auto& ads = w.world.Create("ads");
    ads.AddComponent<AdsManager>();
    auto& listener = ads.AddComponent<AdvertListener>();
    w.Object("hud").AddComponent<GamePlayUI>();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"SetCanvas", "ShowBannerTop"}));
}

TEST(GamePlayUI, ShoulderChoiceClosesTheDialog) {
    // Either choice has to close the dialog, which starts out visible in each pass.
    for (bool left : {true, false}) {
        HudFixture s;
        auto& dialog = s.Object("dialog");
        s.hud->controlsDialog = &dialog;
        s.hud->SwitchShoulder(left);
        EXPECT_FALSE(dialog.activeSelf());
    }
}

TEST(GamePlayUI, ReloadWidgetAndHintFollowTheWeapon) {
    HudFixture s;
    auto& reloading = s.Object("reloading");
    auto& hint = s.Object("hint");
    s.hud->reloading = &reloading;
    s.hud->reloadHints = &hint;
    // The widget and the hint get opposite values in every pass, so one call changing the other's
    // element would show. The sequence covers switching off and back on again.
    for (bool on : {true, false, true}) {
        s.hud->WeaponReload(on);
        s.hud->ShowReloadHint(!on);
        EXPECT_EQ(reloading.activeSelf(), on);
        EXPECT_EQ(hint.activeSelf(), !on);
    }
}

// Builds a complete pop-up box and connects each of its fields. The counters are for the tests'
// own subscribers; the fixture itself listens to nothing.
struct BoxFixture : FrontWorld {
    GameBox* box = nullptr;
    platform::Text *topBar = nullptr, *title = nullptr, *detail = nullptr, *posText = nullptr,
                   *negText = nullptr;
    platform::GameObject *pos = nullptr, *neg = nullptr, *exit = nullptr, *frame = nullptr;
    int positive = 0, negative = 0, exits = 0;

    BoxFixture() {
        auto& root = Object("box");
        box = &root.AddComponent<GameBox>();
        topBar = &TextObject("top", &root);
        title = &TextObject("title", &root);
        detail = &TextObject("detail", &root);
        frame = &Object("frame", &root);
        // The icon sits inside a frame object. Tests check the frame, because hiding the picture
        // means hiding its parent.
        auto& icon = ImageObject("icon", frame);
        pos = &Object("pos", &root);
        pos->AddComponent<platform::Button>();
        posText = &TextObject("posText", pos);
        neg = &Object("neg", &root);
        neg->AddComponent<platform::Button>();
        negText = &TextObject("negText", neg);
        exit = &Object("exit", &root);
        exit->AddComponent<platform::Button>();
        box->TopBarTitle = topBar;
        box->title = title;
        box->detail = detail;
        box->Icon = &icon;
        box->positiveButton = pos;
        box->negativeButton = neg;
        box->exitButton = exit;
        box->positiveButtonText = posText;
        box->negativeButtonText = negText;
        // The world starts the component during this frame, so the call below is the second start.
        // The listener counts in the click test rely on that.
        Frames(1);
        box->Start();  // a second start connects nothing twice
    }
    // Raises the click event directly, without a pointer or a layout.
    void Click(platform::GameObject* b) { b->GetComponent<platform::Button>()->onClick.Invoke(); }
};

TEST(GameBox, ShowFillsTheBoxAndHidesWhatIsNotGiven) {
    struct Case {
        GameBox::Parameters p;
        const char* top;
        bool pos, neg, icon;
    };
    BoxFixture s;
    // An empty top bar text falls back to the title, as with Bomb, and stays empty if the title is
    // empty too. An empty button text or icon name hides that element.
    for (const Case& c :
         {Case{{"", "Bomb", "Plant the bomb", "", "", ""}, "Bomb", false, false, false},
          Case{{"Shop", "Grenade", "Buy?", "Buy", "Later", "icons/grenade"}, "Shop", true, true, true},
          Case{{"", "", "", "Watch", "", ""}, "", true, false, false}}) {
        // The same box is used for all cases, so the third also checks that the negative button
        // and the icon, shown by the second, are hidden again.
        s.box->Show(c.p);
        EXPECT_TRUE(s.box->gameObject().activeSelf());
        EXPECT_EQ(s.topBar->text(), c.top);
        EXPECT_EQ(s.title->text(), c.p.Title);
        EXPECT_EQ(s.detail->text(), c.p.Detail);
        // The text is written even when the button is hidden, so nothing from the previous box is
        // left in it.
        EXPECT_EQ(s.posText->text(), c.p.Positive);
        EXPECT_EQ(s.pos->activeSelf(), c.pos);
        EXPECT_EQ(s.neg->activeSelf(), c.neg);
        EXPECT_EQ(s.frame->activeSelf(), c.icon);
        EXPECT_TRUE(s.exit->activeSelf()) << "the exit button always shows";
    }
}

TEST(GameBox, ButtonsRaiseTheStaticClicksAndOnlyExitCloses) {
    BoxFixture s;
    GameBox::PositiveClick.Add(nullptr, "p", [&] { ++s.positive; });
    GameBox::NegativeClick.Add(nullptr, "n", [&] { ++s.negative; });
    // The order matters to subscribers: during ExitClick the box still counts as visible, and it
    // hides only after they have run.
    GameBox::ExitClick.Add(nullptr, "e", [&] {
        ++s.exits;
        EXPECT_TRUE(s.box->visible()) << "ExitClick comes before the box hides";
    });
    s.box->Show({"", "Title", "Detail", "Yes", "No", ""});
    s.Click(s.pos);
    s.Click(s.neg);
    EXPECT_EQ(s.positive, 1);
    EXPECT_EQ(s.negative, 1);
    EXPECT_TRUE(s.box->gameObject().activeSelf()) << "positive and negative do not hide the box";
    s.Click(s.exit);
    EXPECT_EQ(s.exits, 1);
    EXPECT_FALSE(s.box->gameObject().activeSelf());
    // The fixture started the box twice, so a count of 1 shows that the second start did not
    // connect the buttons again.
    for (auto* b : {s.pos, s.neg, s.exit})
        EXPECT_EQ(b->GetComponent<platform::Button>()->onClick.listenerCount(), 1);
}

TEST(GameBox, ExitWithoutSubscribersStillCloses) {
    BoxFixture s;
    s.box->Show({"", "Info", "Only information", "", "", ""});
    // Calls the handler directly with no subscriber to the static event: closing must not depend
    // on anyone listening.
    s.box->ExitButtonCallBack();
    EXPECT_FALSE(s.box->visible());
    EXPECT_FALSE(s.box->gameObject().activeSelf());
}

// One marker set-up and its result. `text` is compared only if the marker is still active at the
// end, so the value in the first row is not checked.
struct MarkerCase {
    bool isDeActive;
    float distance;
    bool activeAfter;
    int arrivals;
    const char* text;
};

TEST(Indicator, ArrivalIsReportedOnceAndOnlyWhenItCounts) {
    // The same distance of 0.5 appears with both flag values: it counts as an arrival and hides
    // the marker only when IsDeActive is set. At 4.4 the flag is set too, but the player is too
    // far away.
    for (MarkerCase c :
         {MarkerCase{true, 0.5f, false, 1, "00 m"}, MarkerCase{false, 0.5f, true, 0, "01 m"},
          MarkerCase{true, 4.4f, true, 0, "04 m"}, MarkerCase{false, 123.6f, true, 0, "124 m"}}) {
        FrontWorld w;
        auto& player = w.world.Create("player");
        player.transform().SetPosition({0, 0, c.distance});
        auto& marker = w.world.Create("marker");
        auto& label = w.TextObject("label", &marker);
        auto& ind = marker.AddComponent<Orvane::Indicator>();
        ind.player = player.transformRef();
        ind.distanceText = &label;
        ind.IsDeActive = c.isDeActive;
        // Half a second of frames with the player in range, so an arrival reported each frame
        // would give far more than 1.
        w.Frames(30);
        EXPECT_EQ(marker.activeSelf(), c.activeAfter) << c.distance;
        EXPECT_EQ(ind.arrivals(), c.arrivals) << c.distance;
        if (c.activeAfter) {
            EXPECT_EQ(label.text(), c.text) << c.distance;  // 0.5 rounds half away from zero
            // The player stands along +z from a marker at the origin, so a dot product of 1 means
            // the marker looks straight at them.
            EXPECT_NEAR(glm::dot(marker.transform().forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f)
                << "the marker faces the player";
        }
    }
}

TEST(Indicator, StandsOnTheGroundBelowWhereItWasPut) {
    struct Case {
        glm::vec3 placed;
        float expectY;
    };
    FrontWorld w;
    platform::PhysicsSystem::AddTo(w.world);
    auto& ground = w.world.Create("ground");
    ground.transform().SetPosition({0, 1.5f, 0});
    // The box is 1 high around y = 1.5, which puts its top at 2. It reaches 10 to each side, so x
    // = 3 and x = -8 lie over it and x = 50 does not.
    ground.AddComponent<platform::BoxCollider>().SetSize({20, 1, 20});  // top at y = 2
    w.Frames(2);
    // Over the ground it drops onto the top from any height; off the ground it stays where it was put.
    for (Case c : {Case{{3, 6, -2}, 2}, Case{{-8, 40, 8}, 2}, Case{{50, 6, 0}, 6}}) {
        auto& marker = w.world.Create("marker");
        // Kept inactive until it has been placed. The marker looks for the ground when it becomes
        // active, and no frame runs before the check, so activating it earlier would measure from
        // the wrong spot.
        marker.SetActive(false);
        marker.AddComponent<Orvane::Indicator>();
        marker.transform().SetPosition(c.placed);
        marker.SetActive(true);
        EXPECT_NEAR(marker.transform().position().y, c.expectY, 1e-3f) << c.placed.x;
        EXPECT_FLOAT_EQ(marker.transform().position().x, c.placed.x) << "the horizontal position is kept";
        EXPECT_FLOAT_EQ(marker.transform().position().z, c.placed.z);
    }
}

// A zero distance has no direction, so the marker keeps its facing; the player standing exactly on
// it has still arrived.
TEST(Indicator, SkipsItsTurnButReportsArrivalWhenStandingOnThePlayer) {
    // Player and marker both stay at the origin. The flag decides only about the arrival; the
    // skipped turn and the text are the same for both values.
    for (bool isDeActive : {true, false}) {
        SCOPED_TRACE(isDeActive);
        FrontWorld w;
        auto& player = w.world.Create("player");
        auto& marker = w.world.Create("marker");
        auto& label = w.TextObject("label", &marker);
        auto& ind = marker.AddComponent<Orvane::Indicator>();
        ind.player = player.transformRef();
        ind.distanceText = &label;
        ind.IsDeActive = isDeActive;
        glm::quat before = marker.transform().rotation();
        w.Frames(10);
        // Normalising a zero vector would give a rotation without meaning, so the unchanged facing
        // is the sign that the turn was skipped.
        EXPECT_TRUE(platform::math::Approximately(marker.transform().rotation(), before));
        EXPECT_EQ(ind.arrivals(), isDeActive ? 1 : 0);
        EXPECT_EQ(marker.activeSelf(), !isDeActive);
        // Checked for both flag values, so the text is written even in the case where the marker
        // hides itself.
        EXPECT_EQ(label.text(), "00 m");
    }
}

// Works out the arrows directly for a given camera and screen size, so no frame has to be drawn.
// The camera stays at the origin looking along +z, and each pass has exactly one target.
TEST(OffScreenIndicator, ArrowsOnlyForTargetsOutOfViewAtTheEdgeTowardsThem) {
    FrontWorld w;
    auto& camObj = w.world.Create("camera");
    auto& cam = camObj.AddComponent<platform::Camera>();
    auto& ind = w.Object("arrows").AddComponent<Orvane::OffScreenIndicator>();
    struct Case {
        glm::vec3 position;
        int arrows;
        // A zero component is not checked, so the target in view, with {0, 0}, tests only the
        // number of arrows.
        glm::vec2 side;  // expected sign of the arrow's offset from the centre (x right, y up)
    };
    glm::vec2 screen{1280, 720};
    // The target in front at the centre needs no arrow. One exactly behind has no side to point
    // to, and its arrow goes to the bottom edge.
    for (Case c : {Case{{0, 0, 10}, 0, {0, 0}}, Case{{50, 0, 10}, 1, {1, 0}}, Case{{-50, 0, 10}, 1, {-1, 0}},
                   Case{{0, 40, 10}, 1, {0, 1}}, Case{{0, 0, -10}, 1, {0, -1}}}) {
        auto& target = w.world.Create("target");
        target.transform().SetPosition(c.position);
        ind.AddIndicator(target.transformRef(), 1);
        auto arrows = ind.ComputeArrows(cam, screen, 1);
        ASSERT_EQ(static_cast<int>(arrows.size()), c.arrows) << c.position.x << "," << c.position.y;
        if (c.arrows) {
            // Measured from the centre at 640, 360. Arrow positions count y downwards from the
            // top, so y is subtracted the other way round to make up positive.
            glm::vec2 off{arrows[0].position.x - 640, 360 - arrows[0].position.y};
            if (c.side.x != 0) {
                // Multiplying by the expected sign lets one comparison serve both sides. More than
                // 500 of the 640 to the edge means the arrow is near the border, as does 250 of
                // 360 for the height.
                EXPECT_GT(off.x * c.side.x, 500);
            }
            if (c.side.y != 0) {
                EXPECT_GT(off.y * c.side.y, 250);
            }
            EXPECT_TRUE(arrows[0].position.x > 0 && arrows[0].position.x < 1280 && arrows[0].position.y > 0 &&
                        arrows[0].position.y < 720)
                << "arrows stay on the screen";
            // The style is the 1 handed to AddIndicator, carried through to the arrow.
            EXPECT_EQ(arrows[0].style, 1);
        }
        // Taken out before the next pass, or its arrow would be counted together with that of the
        // next target.
        ind.RemoveIndicator(&target.transform());
        EXPECT_TRUE(ind.targets().empty());
    }
    EXPECT_FALSE(ind.raycastTarget) << "edge arrows never take a pointer";
}

}  // namespace
