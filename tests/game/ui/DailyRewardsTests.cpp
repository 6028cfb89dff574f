// The daily spin and the daily bonus: the weighted draw, the day rules under a moved clock, the spin
// and bonus screens of the real menu scene driven through their own buttons, and what a restart
// reads back from the profile.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "../../support/TempDir.h"
#include "game/GameTypes.h"
#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/services/GameClock.h"
#include "game/ui/CheckDailyBonuns.h"
#include "game/ui/DailyBonusController.h"
#include "game/ui/DailyBonusData.h"
#include "game/ui/DailyBonusReward.h"
#include "game/ui/DailyBonusUiController.h"
#include "game/ui/DailySpinData.h"
#include "game/ui/DailySpinManager.h"
#include "game/ui/DailySpinUIController.h"
#include "game/ui/DailyTime.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/ProbabilityController.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInputSource.h"
#include "platform/ui/UISystem.h"

using namespace Orvane;
using Enum::InventoryType;
using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

namespace {

// The moment every daily rule reads while a test runs.
Clock::time_point g_now = Clock::from_time_t(1'700'000'000);

// Replaces the game's clock for as long as the object lives. The function handed to GameClock
// reads g_now at each call, so a test moves time just by changing that variable.
struct ClockOverride {
    ClockOverride() {
        // g_now outlives a single test, so it is set back to the same start here; otherwise a test
        // would begin wherever the one before it had moved the time.
        g_now = Clock::from_time_t(1'700'000'000);
        GameClock::Set([] { return g_now; });
    }
    // Takes the override off again, so code that runs after the test does not keep reading g_now.
    ~ClockOverride() { GameClock::Reset(); }
};

using ClockOverrideForDraws = ClockOverride;

TEST(DailySpinDraw, PicksByCumulativeShareOfTheSortedChances) {
    struct Case {
        std::vector<float> p;
        float unit;
        int expected;
    };
    for (const Case& c : {Case{{0.5f, 0.3f, 0.2f}, 0.0f, 0}, Case{{0.5f, 0.3f, 0.2f}, 0.5f, 0},
                          Case{{0.5f, 0.3f, 0.2f}, 0.51f, 1}, Case{{0.5f, 0.3f, 0.2f}, 0.8f, 1},
                          Case{{0.5f, 0.3f, 0.2f}, 0.81f, 2}, Case{{0.5f, 0.3f, 0.2f}, 1.0f, 2},
                          Case{{0.4f, 0.4f}, 0.49f, 0}, Case{{0.4f, 0.4f}, 0.51f, 1},
                          // A 100 % table whose float sum lies a little above 1 still draws.
                          Case{{0.333f, 0.333f, 0.334f, 0.0000001f}, 0.99f, 2},
                          Case{{0.6f, 0.5f}, 0.1f, ProbabilityController::kNoResult},
                          Case{{}, 0.5f, ProbabilityController::kNoResult}})
        EXPECT_EQ(ProbabilityController::GetRandom(c.p, c.unit), c.expected) << c.unit;
}

TEST(DailySpinDraw, OverManyDrawsEachSegmentComesUpAtItsOdds) {
    const auto& data = DailySpinData::Shared();
    ASSERT_FALSE(data.BonusItems.empty());
    // A copy, because the draw sorts the array it is given and the shared data must keep its
    // order.
    std::vector<BonusItem> wheel = data.BonusItems;
    // The expected share is each chance divided by this sum, so the check does not depend on the
    // chances adding up to exactly 100.
    double total = 0;
    for (const BonusItem& b : wheel) total += b.ProbabilityPercent;
    // The fixed seed gives the same sequence of draws each time, so the test cannot fail by bad
    // luck.
    platform::Random random(42);
    constexpr int kDraws = 100'000;
    std::map<int, int> byId;
    for (int i = 0; i < kDraws; ++i) {
        int drawn = ProbabilityController::ChoiceRandom(wheel, random);
        ASSERT_GE(drawn, 0);
        // Counted by ID and not by index, because the index refers to the array as sorted by the
        // draw and no longer to the order of the data file.
        ++byId[wheel[static_cast<size_t>(drawn)].ID];
    }
    for (const BonusItem& b : wheel) {
        const double share = double(byId[b.ID]) / kDraws, expected = b.ProbabilityPercent / total;
        // With 100,000 draws the standard deviation of a share is at most about 0.0016, so a
        // tolerance of 0.01 leaves wide room for chance and still shows wrong odds.
        EXPECT_NEAR(share, expected, 0.01) << b.name;
    }
    // The sort is by chance, highest first, so the wheel's own array now starts with the likeliest.
    for (size_t i = 1; i < wheel.size(); ++i) EXPECT_GE(wheel[i - 1].Percent(), wheel[i].Percent());
}

TEST(DailySpinDraw, TheFirstSpinOfARunIsNotTheSameEveryRun) {
    ClockOverrideForDraws clock;
    std::map<int, int> firstPrizes;
    for (int run = 0; run < 20; ++run) {
        g_now += 1s;  // each run of the game starts at another moment, with the same world seed
        platform::World world;
        world.MakeCurrent();
        RegisterGameTypes(platform::TypeRegistry::Get());
        auto& wheel = world.Create("wheel").AddComponent<DailyBonusController>();
        world.Frame(1.0f / 60.0f);
        // The draw leaves the ID of the prize in wheel.id without the wheel having to turn.
        ASSERT_TRUE(wheel.ChoiceRandom(true));
        ++firstPrizes[wheel.id];
    }
    // Only the clock differs between the 20 runs. A draw that depended on the world's seed alone
    // would give one prize 20 times and leave a single entry in the map.
    EXPECT_GT(firstPrizes.size(), 1u);
}

// The text form is UTC to the second. The test's usual start is 22:13:20, and 123 seconds later
// gives 22:15:23.
TEST(DailyTime, ReadsBackWhatItWroteAndRefusesAnythingElse) {
    const Clock::time_point t = Clock::from_time_t(1'700'000'123);
    EXPECT_EQ(DailyTime::Encode(t), "2023-11-14T22:15:23Z");
    EXPECT_EQ(DailyTime::Decode(DailyTime::Encode(t)), t);
    // Each string breaks the form in one way: nothing at all, a bare number, a space for the T, 30
    // February, hour 24, no closing Z, and a letter in the year.
    for (const char* bad : {"", "638358123000000000", "2023-11-14 22:22:03Z", "2023-02-30T10:00:00Z",
                            "2023-11-14T24:00:00Z", "2023-11-14T22:22:03", "20x3-11-14T22:22:03Z"})
        EXPECT_FALSE(DailyTime::Decode(bad).has_value()) << bad;
}

struct DataFileCase {
    const char* json;
    const char* problem;  // a word of the expected message
};

TEST(DailySpinData, TheCheckerRefusesOddsAndPrizesTheWheelCannotUse) {
    testsupport::TempDir dir("orvane-daily");
    // Only IDs 1 and 2 exist as prizes, which is what makes a segment with ID 3 refer to an
    // unknown one.
    const std::string prizes = R"("prizes": [{"ID": 1, "rewardText": "cash", "type": "Cash", "amount": 100},
                                             {"ID": 2, "rewardText": "bomb", "type": "Bomb", "amount": 1}])";
    auto seg = [](int id, double p, double a) {
        return "{\"ID\": " + std::to_string(id) + ", \"ProbabilityPercent\": " + std::to_string(p) +
               ", \"Angle\": " + std::to_string(a) + "}";
    };
    struct Case {
        std::string segments;
        bool ok;
    };
    // The first case is valid and adds up to exactly 100. Each of the others departs from a usable
    // wheel in one point, so its refusal can be traced to that rule; 70 and 40, for example, make
    // 110.
    for (const Case& c : {Case{seg(1, 60, 0) + "," + seg(2, 40, 180), true},
                          Case{seg(1, 0, 0) + "," + seg(2, 40, 180), false},      // no chance
                          Case{seg(1, -5, 0) + "," + seg(2, 40, 180), false},     // negative
                          Case{seg(1, 60, 0) + "," + seg(3, 40, 180), false},     // unknown prize
                          Case{seg(1, 70, 0) + "," + seg(2, 40, 180), false},     // above 100 %
                          Case{seg(1, 50, 0) + "," + seg(2, 40, 0), false},       // same angle
                          Case{seg(1, 50, 0) + "," + seg(2, 40, 400), false}}) {  // off the wheel
        const auto file = dir / "dailyspin.json";
        // The stream is a temporary, so it is closed at the end of this statement and the whole
        // text is on disk before LoadFile reads it.
        std::ofstream(file) << "{\"BonusItems\": [" << c.segments << "], " << prizes << "}";
        platform::DataErrors errors;
        EXPECT_EQ(DailySpinData::LoadFile(file.string(), errors).has_value(), c.ok) << c.segments;
        // The result and the error list must agree: a refused file has to say why, and an accepted
        // one must not complain.
        EXPECT_EQ(errors.empty(), c.ok) << c.segments;
    }
    const auto file = dir / "dailyspin.json";
    std::ofstream(file) << R"({"BonusItems": [{"ID": 1, "ProbabilityPercent": 100, "Angle": 0}],
                              "prizes": [{"ID": 1, "rewardText": "x", "type": "Rocket", "amount": 1}]})";
    platform::DataErrors errors;
    EXPECT_FALSE(DailySpinData::LoadFile(file.string(), errors)) << "an item kind the game does not know";
}

TEST(DailyBonusData, TheShippedCycleHasNineDaysAndTheCheckerWantsNine) {
    EXPECT_EQ(DailyBonusData::Shared().days.size(), 9u);
    testsupport::TempDir dir("orvane-daily");
    const auto file = dir / "dailybonus.json";
    // The one day given is a plain cash day, so the number of days is what the checker has to
    // object to.
    std::ofstream(file) << R"({"days": [{"title": "DAY 1", "rewardType": "Cash"}]})";
    platform::DataErrors errors;
    EXPECT_FALSE(DailyBonusData::LoadFile(file.string(), errors));
    ASSERT_FALSE(errors.empty());
    // Looks for the required number in the message, so a refusal for some other reason does not
    // pass.
    EXPECT_NE(errors[0].ToString().find("9 days"), std::string::npos) << errors[0].ToString();
}

// The menu scene at 1280x720 on a profile file, with scripted pointer input. A new MenuScene on the
// same file is a restart of the game.
struct MenuScene {
    platform::World world;
    platform::UISystem* ui = nullptr;
    platform::ScriptedUIInput input;
    MainMenuController* menu = nullptr;
    Generic* generic = nullptr;

    // The order matters. The store must be in the world before preferences are written, and the
    // start screen and pop-up settings must be in place before the scene is instantiated and reads
    // them. An empty startScreen leaves the menu on its normal first screen.
    MenuScene(const std::filesystem::path& profile, const std::string& startScreen, bool promotion = false) {
        world.MakeCurrent();
        RegisterGameTypes(platform::TypeRegistry::Get());
        auto opened = platform::Store::Open(profile);
        EXPECT_TRUE(opened.store);
        world.AddSystem<platform::StoreSystem>(std::move(opened.store));
        std::string why;
        EXPECT_TRUE(MainMenuController::SetStartScreen(startScreen, why)) << why;
        // A static member, so it would otherwise carry its value over from a menu made earlier in
        // the same process.
        MainMenuController::promotionTime = 0;
        // A stored 0 lets the promotion appear and 1 marks it as already seen. Most tests want it
        // out of the way, since it covers the menu.
        platform::Prefs::SetInt("GamePromotion", promotion ? 0 : 1);  // the pop-up of a first start
        platform::Prefs::SetInt("LootBox_2", 1);
        ui = &world.AddSystem<platform::UISystem>();
        platform::SceneDocument doc;
        platform::DataErrors errors;
        EXPECT_TRUE(platform::SceneLoader::ParseScene("MainMenu", doc, errors));
        platform::SceneLoader::Instantiate(world, doc, errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        ui->SetInputSource(&input);
        ui->SetScreenSize({1280, 720});
        // Twelve frames are 0.2 s. That is enough for the menu to start and short enough that the
        // daily bonus has not yet opened by itself, which one of the tests relies on.
        Frames(12);
        menu = MainMenuController::Instance();
        generic = Generic::Instance();
    }
    // The start screen is static state and would leak into the next menu, so it is cleared when
    // the scene goes.
    ~MenuScene() {
        std::string why;
        MainMenuController::SetStartScreen("", why);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    // Cuts down to whole frames at 60 per second, so 1.2 s becomes 72 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60)); }
    // Clicks as a player would, through the pointer. The layout is brought up to date first so
    // that the rectangle is current, and its centre is converted from canvas to screen coordinates
    // because the pointer input works in those.
    void Click(platform::GameObject& o) {
        ui->LayoutAll();
        auto* rt = o.GetComponent<platform::RectTransform>();
        ASSERT_TRUE(rt) << o.name;
        input.Click(rt->canvas()->CanvasToScreen(rt->rect()).center());
        Frames(2);
    }
    void Click(platform::Button* b) {
        ASSERT_TRUE(b);
        Click(b->gameObject());
    }
    template <class T>
    T* InScreen(int index) {
        // An index outside the list throws through at(), while a screen entry without an object
        // gives null, which the callers check for.
        auto* s = menu->screens.at(static_cast<size_t>(index))._Object.get();
        return s ? s->GetComponentInChildren<T>(true) : nullptr;
    }
    DailySpinUIController* Spin() { return InScreen<DailySpinUIController>(menu->screenIndex.freeSpin); }
    DailyBonusUiController* Bonus() { return InScreen<DailyBonusUiController>(menu->screenIndex.dailyBonus); }
    CheckDailyBonuns* Check() { return world.FindObjectOfType<CheckDailyBonuns>(); }
    float Count(InventoryType t) { return generic->ivDetail->getCurrentDetail(t)->amount; }
    // Generic::SetCash takes a change and not a new total, so the difference is passed: with 40
    // held and 500 wanted it gets 460.
    void SetCash(int cash) { generic->SetCash(cash - generic->Cash()); }
};

// What every prize of the wheel could have changed, to see that exactly one prize was paid once.
struct Holdings {
    // Cash is kept apart from the map because it is a whole number read from another place than
    // the item counts.
    int cash;
    std::map<InventoryType, float> items;
    // Walks the prizes of the wheel, so a prize kind added to the data is watched without a change
    // here. Two prizes of one kind share an entry.
    static Holdings Of(MenuScene& s) {
        Holdings h{s.generic->Cash(), {}};
        for (const SpinPrize& p : DailySpinData::Shared().prizes)
            if (p.type != InventoryType::Cash) h.items[p.type] = s.Count(p.type);
        return h;
    }
    // Cash and counts moved by `prize` alone (plus `cashSpent`).
    void ExpectPaid(MenuScene& s, const SpinPrize* prize, int cashSpent = 0) const {
        ASSERT_TRUE(prize);
        const Holdings now = Of(s);
        // With 500 held, a price of 100 and a cash prize of 200, the result must be 600. With an
        // item prize it must be 400.
        EXPECT_EQ(now.cash, cash - cashSpent + (prize->type == InventoryType::Cash ? prize->amount : 0));
        // The other kinds are checked for no change at all, so a second or wrong payment shows up
        // as well as one that is absent.
        for (auto [type, before] : items)
            EXPECT_FLOAT_EQ(now.items.at(type), before + (type == prize->type ? float(prize->amount) : 0.f))
                << platform::EnumName(type);
    }
};

// One clock and one profile path for the whole test, so each MenuScene opened within it continues
// the same game. profile is built from dir and must stay declared after it. The aliases only give
// the spin and the bonus tests separate suite names.
struct DailyFixture : ::testing::Test {
    ClockOverride clock;
    testsupport::TempDir dir{"orvane-daily"};
    std::filesystem::path profile = dir / "profile.db";
};

using DailySpinScreen = DailyFixture;

TEST_F(DailySpinScreen, TheFreeSpinComesOnceADayAsTheClockMoves) {
    {
        // The inner scope closes this menu and its store before the loop opens the same profile
        // again, which is what makes it a restart.
        MenuScene s(profile, "freespin");
        DailySpinUIController* spin = s.Spin();
        ASSERT_TRUE(spin && spin->refBonus);
        EXPECT_TRUE(spin->playBtn->IsInteractable()) << "the first start offers the free spin";
        s.Click(spin->playBtn.get());
        EXPECT_TRUE(spin->refBonus->spinning());
        EXPECT_FALSE(spin->playBtn->IsInteractable());
        EXPECT_FALSE(spin->buyspinBtn->IsInteractable()) << "both buttons are off while the wheel turns";
        // A minute is far longer than a spin takes, so the wheel has come to rest without the test
        // knowing its exact duration.
        s.Seconds(60);
        EXPECT_FALSE(spin->refBonus->spinning());
        EXPECT_FALSE(spin->playBtn->IsInteractable()) << "today's spin is used";
        EXPECT_TRUE(spin->buyspinBtn->IsInteractable());
    }
    struct Later {
        std::chrono::hours after;
        bool offered;
    };
    // Hours since the spin, each a restart; a spin taken moves the next one a day on.
    for (Later l : {Later{23h, false}, Later{25h, true}}) {
        // The clock is never set back here, so the second round adds only what is left: 23 h
        // first, then 25 h less 23 h, which is 2 h, for 25 h since the spin.
        g_now += l.after - (l.after == 25h ? 23h : 0h);
        MenuScene s(profile, "freespin");
        EXPECT_EQ(s.Spin()->playBtn->IsInteractable(), l.offered) << l.after.count() << " h";
        // The keys the rule keeps: the spin of day 1 was used and day 2 is the current one.
        EXPECT_EQ(platform::Prefs::GetInt("DailyLoginDay", 0), 2);
        EXPECT_EQ(platform::Prefs::GetInt("DailyLoginDay1isClaimed", 0), 1);
        EXPECT_EQ(platform::Prefs::GetInt("DailyLoginDay2isClaimed", 0), 0);
    }
}

TEST_F(DailySpinScreen, NoFreeSpinWithinADayOfTheFirstStartEvenUnused) {
    { MenuScene s(profile, "freespin"); }
    // The earlier menu was closed without a spin, yet an hour later none is offered: the first
    // start alone sets the moment the day is counted from.
    g_now += 1h;
    {
        MenuScene s(profile, "freespin");
        EXPECT_FALSE(s.Spin()->playBtn->IsInteractable());
    }
    // Together with the hour above this makes 25 h since the first start, just past the day.
    g_now += 24h;
    MenuScene s(profile, "freespin");
    EXPECT_TRUE(s.Spin()->playBtn->IsInteractable());
}

TEST_F(DailySpinScreen, AnUnreadableStoredMomentMakesTheSpinDue) {
    { MenuScene s(profile, "freespin"); }
    {
        MenuScene s(profile, "menu");
        // Writes a form that DailyTime refuses to decode. The clock has not moved since the first
        // start, so with a readable moment the spin would not be due below.
        platform::Prefs::SetString("DailyLoginTime", "638358123000000000");
        s.Frames(1);
    }
    MenuScene s(profile, "freespin");
    EXPECT_TRUE(s.Spin()->playBtn->IsInteractable());
}

TEST_F(DailySpinScreen, LeavingMidSpinPaysTheDrawnPrizeOnce) {
    MenuScene s(profile, "freespin");
    DailySpinUIController* spin = s.Spin();
    DailyBonusController* wheel = spin->refBonus.get();
    // Taken before the click, so everything that the spin changes lies between this snapshot and
    // the later ones.
    const Holdings before = Holdings::Of(s);
    s.Click(spin->playBtn.get());
    s.Seconds(1);
    ASSERT_TRUE(wheel->spinning());
    const float mid = wheel->arrowAngle();
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, wheel->targetAngle());
    // The target covers whole turns plus the angle of the prize. A target of 2000 degrees is 5
    // turns and a rest of 200, and the arrow must end at that 200 once the spin is cut short.
    const float target = wheel->targetAngle();
    const int turns = static_cast<int>(target / 360);
    EXPECT_GE(turns, 5);
    EXPECT_LE(turns, 8);
    // The prize is drawn when the spin starts, so its ID is already settled while the wheel still
    // turns and can be compared with what is paid.
    const SpinPrize* prize = DailySpinData::Shared().Prize(wheel->id);
    // Leaving the screen ends the spin at once: the arrow goes to its resting place and the prize
    // is paid without waiting for the rest of the turn.
    s.menu->OnBackToMainMenu();
    s.Frames(2);
    EXPECT_FALSE(wheel->spinning());
    EXPECT_FLOAT_EQ(wheel->arrowAngle(), std::fmod(target, 360.0f)) << "the arrow rests on the prize";
    before.ExpectPaid(s, prize);
    // Back on the screen: the prize is shown, and neither the screen nor time pays it again.
    s.menu->OnFreeSpinButtonClick();
    s.Frames(2);
    EXPECT_TRUE(spin->rewardPanel->activeSelf());
    EXPECT_EQ(spin->rewardText->text(), prize->rewardText);
    s.Seconds(5);
    s.Click(spin->rewardOkBtn.get());
    EXPECT_FALSE(spin->rewardPanel->activeSelf());
    // The same snapshot as before is used again. If reopening the screen, the wait or the OK
    // button had paid anything more, this second comparison would fail.
    before.ExpectPaid(s, prize);
    EXPECT_FALSE(spin->playBtn->IsInteractable()) << "the cut-short spin still used today's free spin";
}

TEST_F(DailySpinScreen, ASceneClosedMidSpinStillPaysThePrize) {
    MenuScene s(profile, "freespin");
    DailySpinUIController* spin = s.Spin();
    const Holdings before = Holdings::Of(s);
    s.Click(spin->playBtn.get());
    ASSERT_TRUE(spin->refBonus->spinning());
    // Looked up before the scene is unloaded, because the wheel that holds the ID goes away with
    // it. The prize itself belongs to the shared data and stays valid.
    const SpinPrize* prize = DailySpinData::Shared().Prize(spin->refBonus->id);
    s.world.UnloadScene();  // the menu gives way to another scene; the game state stays
    s.Frames(1);
    ASSERT_TRUE(Generic::Instance());
    before.ExpectPaid(s, prize);
    // The free spin is marked as used as well, so closing the scene does not give it back.
    EXPECT_EQ(platform::Prefs::GetInt("DailyLoginDay1isClaimed", 0), 1);
}

TEST_F(DailySpinScreen, APaidSpinWithTooLittleCashChangesNothing) {
    MenuScene s(profile, "freespin");
    DailySpinUIController* spin = s.Spin();
    // One short of the price, the largest amount that must still be refused.
    s.SetCash(spin->spinPrice() - 1);
    s.Frames(1);
    const Holdings before = Holdings::Of(s);
    // Kept so that the refused purchase can be shown to leave the stored moment of the free spin
    // alone.
    const std::string day = platform::Prefs::GetString("DailyLoginTime");
    s.Click(spin->buyspinBtn.get());
    EXPECT_FALSE(spin->refBonus->spinning());
    EXPECT_TRUE(spin->noCashPanel->activeSelf()) << "the no-cash panel answers";
    EXPECT_EQ(s.generic->Cash(), before.cash);
    for (auto [type, count] : before.items) EXPECT_FLOAT_EQ(s.Count(type), count);
    EXPECT_EQ(platform::Prefs::GetString("DailyLoginTime"), day);
    EXPECT_TRUE(spin->playBtn->IsInteractable()) << "the free spin is still there";
    // Escape closes the panel and stays on the screen.
    s.input.Cancel();
    s.Frames(2);
    EXPECT_FALSE(spin->noCashPanel->activeSelf());
    // Escape must be used up by the panel. If it reached the menu as well, the player would be
    // taken off the spin screen.
    EXPECT_EQ(s.menu->currentIndex, s.menu->screenIndex.freeSpin);
}

TEST_F(DailySpinScreen, APaidSpinTakesThePriceBeforeThePrizeAndLeavesTheFreeSpin) {
    MenuScene s(profile, "freespin");
    DailySpinUIController* spin = s.Spin();
    // Exactly the price, the smallest amount that buys a spin.
    s.SetCash(spin->spinPrice());
    s.Frames(1);
    const Holdings before = Holdings::Of(s);
    s.Click(spin->buyspinBtn.get());
    ASSERT_TRUE(spin->refBonus->spinning());
    // Zero while the wheel is still turning shows that the price is taken at the start and the
    // prize has not been added yet.
    EXPECT_EQ(s.generic->Cash(), 0);
    const SpinPrize* prize = DailySpinData::Shared().Prize(spin->refBonus->id);
    s.Seconds(60);
    ASSERT_FALSE(spin->refBonus->spinning());
    // The price is passed along so that the comparison expects both changes: the debit, and the
    // prize on top of it.
    before.ExpectPaid(s, prize, spin->spinPrice());
    EXPECT_TRUE(spin->rewardPanel->activeSelf());
    EXPECT_TRUE(spin->playBtn->IsInteractable()) << "a paid spin does not use the free one";
    // A day of 1, or no stored day at all, means that no free spin has been used. The default of 1
    // lets both pass.
    EXPECT_EQ(platform::Prefs::GetInt("DailyLoginDay", 1), 1);
}

TEST_F(DailySpinScreen, ASpinsPrizeAndDebitSurviveARestart) {
    int cashAfter = 0;
    std::map<InventoryType, float> items;
    {
        MenuScene s(profile, "freespin");
        DailySpinUIController* spin = s.Spin();
        // Gives the player enough to pay for the spin, so the profile has both a debit and a prize
        // to keep.
        s.SetCash(500);
        s.Click(spin->buyspinBtn.get());
        s.menu->OnBackToMainMenu();  // paid at once
        s.Frames(2);
        cashAfter = s.generic->Cash();
        items = Holdings::Of(s).items;
    }
    MenuScene s(profile, "freespin");
    EXPECT_EQ(s.generic->Cash(), cashAfter);
    // Item counts come back as whole numbers, so the expected value is cut the same way: 2.5
    // before the restart is compared as 2.
    for (auto [type, count] : items)
        EXPECT_FLOAT_EQ(s.Count(type), std::trunc(count)) << platform::EnumName(type);
}

using DailyBonusScreen = DailyFixture;

// One menu start that collects today's card when it is due; returns the cash the collection paid.
int CollectIfDue(MenuScene& s) {
    DailyBonusUiController* bonus = s.Bonus();
    CheckDailyBonuns* check = s.Check();
    // The -1 sets "nothing was due" apart from a collected card that pays no cash and returns 0.
    if (!bonus || !check || !check->rewardDue()) return -1;
    const int cash = s.generic->Cash();
    // CurrentGiftStatus counts the cards from 0 and RewardCollected_Day counts the days from 1,
    // hence the added one.
    bonus->RewardCollected_Day(check->CurrentGiftStatus() + 1);
    s.Frames(1);
    return s.generic->Cash() - cash;
}

TEST_F(DailyBonusScreen, OpensByItselfAtMenuStartOnlyOnceADayHasPassed) {
    {
        MenuScene s(profile, "");
        EXPECT_EQ(s.menu->currentIndex, s.menu->screenIndex.menu);
        s.Seconds(1.2f);
        EXPECT_EQ(s.menu->currentIndex, s.menu->screenIndex.dailyBonus) << "never collected: it opens";
        // Nothing has been collected on this new profile, so today's card is the first, at index
        // 0.
        DailyBonusReward* today = s.Bonus()->rewardDays.at(0).get();
        EXPECT_EQ(today->look(), DailyBonusReward::Look::Selected);
        s.Click(today->button.get());
        EXPECT_EQ(today->look(), DailyBonusReward::Look::Unlocked);
    }
    struct Later {
        std::chrono::hours since;  // since the collection
        bool opens;
    };
    // Exactly 24 h is still too early; more than a day must have passed. None of these restarts
    // collects anything, so the stored moment stays that of the first collection.
    for (Later l : {Later{23h, false}, Later{24h, false}, Later{25h, true}}) {
        const auto at = g_now;
        g_now += l.since;
        MenuScene s(profile, "");
        s.Seconds(2);
        EXPECT_EQ(s.menu->currentIndex == s.menu->screenIndex.dailyBonus, l.opens) << l.since.count() << " h";
        g_now = at;  // each restart counts from the one collection
    }
}

TEST_F(DailyBonusScreen, WaitsForAPopUpOverTheMenuSoEnterMeansWhatThePlayerSees) {
    MenuScene s(profile, "", true);
    ASSERT_TRUE(s.menu->promotionScreen && s.menu->promotionScreen->activeSelf());
    const int cash = s.generic->Cash();
    // Longer than the bonus screen needs to open by itself, so its absence is due to the pop-up
    // and not to a wait that was too short.
    s.Seconds(2);
    EXPECT_EQ(s.menu->currentIndex, s.menu->screenIndex.menu) << "not opened under the promotion";
    s.input.Submit();  // the promotion's own button: it opens the promotion and closes
    s.Frames(2);
    ASSERT_FALSE(s.menu->promotionScreen->activeSelf());
    // Cash is unchanged, so this Enter reached the promotion and did not also collect the card.
    EXPECT_EQ(s.generic->Cash(), cash);
    s.Seconds(0.6f);
    ASSERT_EQ(s.menu->currentIndex, s.menu->screenIndex.dailyBonus);
    DailyBonusReward* today = s.Bonus()->rewardDays.at(0).get();
    EXPECT_TRUE(today->button->isSelected()) << "today's card has the focus";
    s.input.Submit();
    s.Frames(2);
    // The second Enter goes to the focused card. Day 1 is a cash day that pays 100.
    EXPECT_EQ(s.generic->Cash(), cash + 100);
    EXPECT_EQ(today->look(), DailyBonusReward::Look::Unlocked);
}

TEST_F(DailyBonusScreen, CollectingTwiceOrAnotherDayPaysOnce) {
    MenuScene s(profile, "dailybonus");
    s.Seconds(1.2f);
    DailyBonusUiController* bonus = s.Bonus();
    ASSERT_TRUE(bonus);
    const int cash = s.generic->Cash();
    // Nothing has been collected yet, so today's card is day 1 and a call for day 3 must be
    // ignored.
    bonus->RewardCollected_Day(3);  // not today's card
    EXPECT_EQ(s.generic->Cash(), cash);
    bonus->RewardCollected_Day(1);
    bonus->RewardCollected_Day(1);
    bonus->RewardCollected_Day(2);  // tomorrow's
    // A day beyond the cycle must neither pay nor index past the cards.
    bonus->RewardCollected_Day(99);
    s.Frames(1);
    // Out of five calls only the first for day 1 paid, and the stored count of collected cards
    // below is 1 accordingly.
    EXPECT_EQ(s.generic->Cash(), cash + 100);
    EXPECT_EQ(platform::Prefs::GetInt("CurrentGiftCollected", -1), 1);
}

TEST_F(DailyBonusScreen, TheTenthDayIsTheFirstAgainAndEveryDayPaysItsCard) {
    const auto& days = DailyBonusData::Shared().days;
    ASSERT_EQ(days.size(), 9u);
    for (int day = 1; day <= 10; ++day) {
        // Each round is a restart a little more than a day after the last, so exactly one card is
        // due each time.
        g_now += 25h;
        MenuScene s(profile, "dailybonus");
        s.Seconds(1.2f);
        // Days count from 1 and cards from 0, and the cycle wraps after nine: day 9 takes index 8,
        // and day 10 takes 9 % 9, which is index 0 again.
        const DailyBonusDay& card = days[static_cast<size_t>((day - 1) % 9)];
        EXPECT_EQ(s.Check()->CurrentGiftStatus(), (day - 1) % 9) << "day " << day;
        // Read before the collection, because the item cards are checked by how much the count
        // grows.
        const float grenades = s.Count(InventoryType::Grenade), pistol = s.Count(InventoryType::Pistol);
        const bool sniperOwned = s.generic->ivDetail->getCurrentDetail(InventoryType::AWP48)->purchased;
        const int paid = CollectIfDue(s);
        switch (card.rewardType) {
            case DailyRewardType::Cash:
                EXPECT_EQ(paid, 100) << day;
                break;
            case DailyRewardType::Grenade:
                EXPECT_FLOAT_EQ(s.Count(InventoryType::Grenade), grenades + 3);
                break;
            case DailyRewardType::Pistol:
                EXPECT_FLOAT_EQ(s.Count(InventoryType::Pistol), pistol + 70);
                break;
            case DailyRewardType::Sniper:
                // The sniper card unlocks a weapon and adds no count, so it must not be owned
                // beforehand or the card would show no effect.
                EXPECT_FALSE(sniperOwned);
                EXPECT_TRUE(s.generic->ivDetail->getCurrentDetail(InventoryType::AWP48)->purchased);
                break;
            // The remaining kinds must pay no cash. A result of -1 would also fail here, so the
            // card must really have been due.
            default:
                EXPECT_EQ(paid, 0) << day;
        }
        // The stored count starts over with the cycle: it is 8 after day 8, 0 after day 9 and 1
        // after day 10.
        EXPECT_EQ(platform::Prefs::GetInt("CurrentGiftCollected", -1), day % 9) << "day " << day;
    }
}

TEST_F(DailyBonusScreen, TheCycleAndItsCollectedCardsSurviveARestart) {
    for (int day = 1; day <= 3; ++day) {
        g_now += 25h;
        MenuScene s(profile, "dailybonus");
        s.Seconds(1.2f);
        // Accepts 0 for a card that pays no cash and rejects only the -1 of a day on which nothing
        // was due.
        EXPECT_GE(CollectIfDue(s), 0);
    }
    // Two hours after the third collection the next card is not yet due, so the screen shows the
    // state between two days.
    g_now += 2h;
    MenuScene s(profile, "dailybonus");
    s.Seconds(1.2f);
    DailyBonusUiController* bonus = s.Bonus();
    EXPECT_FALSE(s.Check()->rewardDue());
    using Look = DailyBonusReward::Look;
    // The three collected cards are Unlocked and the rest Locked. The fourth, at index 3, is next
    // in line but must not be Selected until its day comes.
    for (size_t i = 0; i < bonus->rewardDays.size(); ++i)
        EXPECT_EQ(bonus->rewardDays[i]->look(), i < 3 ? Look::Unlocked : Look::Locked) << i;
    EXPECT_TRUE(platform::Prefs::HasKey("HasLogin"));
}

}  // namespace
