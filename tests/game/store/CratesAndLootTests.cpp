// Crates, mystery boxes and the daily loot store, in small worlds built in code with the game's
// catalogue: what an opening may pay, that it pays once, and that the loot box opens once per
// calendar day and pays its dealt cards exactly once, on collect, on leaving or at shutdown, across
// a restart of the game.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <set>
#include <string>

#include "../../support/TempDir.h"
#include "game/GameTypes.h"
#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/services/GameClock.h"
#include "game/store/CrateModels.h"
#include "game/store/CratesSystem.h"
#include "game/store/LootsStore.h"
#include "game/store/MysteryBox.h"
#include "game/store/RewardScreen.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/DataPaths.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Orvane;
using Orvane::Crates::CratesSystem;
using Orvane::Crates::PrizeContent;
using Orvane::Enum::InventoryType;
using Orvane::Inventory::LootsStore;

namespace {

// Each test builds a small world of its own, drives one crate screen, mystery box or loot store in
// it by direct calls, and reads the outcome back from the cash balance, the catalogue records and
// the saved preferences. Game holds the world, its store and the game state, and the two screen
// fixtures build their objects inside a Game. Animation time moves when a test runs fixed frames
// through Run, while the calendar day comes from the clock set on GameClock. The two are
// independent, so a test can cross midnight without running a frame.
constexpr float kFrame = 1.0f / 60.0f;

// Local noon (or any hour) of a calendar day, as the clock the game reads.
std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute = 0,
                                                int second = 0) {
    // tm counts years from 1900 and months from zero, so 10 March 2024 is stored as 124, 2, 10.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative flag lets mktime work out whether daylight saving applies on that date. Left at
    // zero it would mean standard time, and a summer date could come out an hour off.
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// A world with a store (in memory, or a profile file that survives the world), the game state with
// the game's catalogue, and a settable clock.
struct Game {
    // The world owns the objects, so the raw pointers here and in the fixtures below are good only
    // while it lives.
    std::unique_ptr<platform::World> world;
    Generic* generic = nullptr;

    explicit Game(const std::filesystem::path& profile = {}) {
        world = std::make_unique<platform::World>();
        world->MakeCurrent();
        RegisterGameTypes(platform::TypeRegistry::Get());
        // With no path the store is in memory and its contents end with the world. The restart
        // test passes a path so that a second Game can read what the first one saved.
        if (profile.empty()) {
            world->AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
        } else {
            auto opened = platform::Store::Open(profile);
            // An ASSERT cannot be used in a constructor because it returns from the function, so a
            // store that does not open is recorded as a failure and construction goes on.
            EXPECT_TRUE(opened.store) << opened.error;
            world->AddSystem<platform::StoreSystem>(std::move(opened.store));
        }
        generic = &world->Create("state").AddComponent<Generic>();
    }
    // The program's shutdown order: commit, objects go while the store is there, the store closes.
    void Shutdown() {
        platform::Prefs::Get().CommitFrame();
        world->UnloadScene();
        // After this the world is null and generic dangles, so Run, Record and the cash helpers
        // must not be called on a Game that has been shut down.
        world.reset();
    }
    void Run(float seconds) {
        // The half rounds to the nearest frame count: 0.1 s is 6 frames, where plain truncation
        // could give 5 if the division came out slightly under 6.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world->Frame(kFrame);
    }
    Inventory::Details& Record(InventoryType type) {
        Inventory::Details* d = generic->ivDetail ? generic->ivDetail->getCurrentDetail(type) : nullptr;
        EXPECT_TRUE(d) << "the catalogue has no " << static_cast<int>(type);
        // A missing record fails the test but still has to return a reference, so this shared
        // blank stands in and lets the remaining checks run.
        static Inventory::Details none;
        return d ? *d : none;
    }
};

// Puts the clock back even when an ASSERT leaves the test early, so a fixed date does not leak
// into the next test. Tests declare it before their screen, which makes it outlive the screen.
struct ClockGuard {
    ~ClockGuard() { GameClock::Reset(); }
};

PrizeContent CashPrize(int amount) {
    PrizeContent p;
    // The amount is part of the name, so prizes with different amounts can be told apart by the
    // text on the reward entry.
    p.name = "Cash " + std::to_string(amount);
    p.image = "icons/cash";
    p.prize = Crates::Prize::cash;
    p.amount = amount;
    return p;
}

// The crate screen built in code: four crates priced 700, whose lists pay cash amounts that tell the
// crate kinds apart (kind k pays 1000 * (k + 1) + i for its i-th prize).
struct CrateScreen {
    Game game;
    CratesSystem* screen = nullptr;
    Crates::RewardScreen* reward = nullptr;

    CrateScreen() {
        platform::GameObject& root = game.world->Create("crates");
        root.AddComponent<platform::RectTransform>();
        screen = &root.AddComponent<CratesSystem>();
        screen->models = {};  // in place of the shipped lists it read when it was made
        for (int k = 0; k < Crates::kCrateKinds; ++k) {
            // ListOf hands out a const reference, and the cast is legal because models itself is
            // not const. Kind 0 gets 3 prizes (1000 to 1002), kind 1 gets 4 (2000 to 2003), so
            // both length and amounts differ between kinds.
            auto& list = const_cast<std::vector<PrizeContent>&>(screen->models.ListOf(k));
            for (int i = 0; i < 3 + k; ++i) list.push_back(CashPrize(1000 * (k + 1) + i));
            platform::GameObject& o = game.world->Create("crate" + std::to_string(k), &root.transform());
            auto& crate = o.AddComponent<Crates::Crate>();
            crate.crateType = static_cast<Crates::CrateType>(k);
            crate.defaultPrice = 700;
            // Crates are added in kind order, so a crate's position in this list equals its kind
            // number, the same number the tests pass to CrateClicked.
            screen->crates.emplace_back(&crate);
        }
        platform::GameObject& r = game.world->Create("reward", &root.transform());
        r.AddComponent<platform::RectTransform>();
        platform::GameObject& list = game.world->Create("list", &r.transform());
        list.AddComponent<platform::RectTransform>();
        reward = &r.AddComponent<Crates::RewardScreen>();
        reward->ItemsList = platform::Ref<platform::GameObject>(&list);
        // The reward screen starts hidden, so finding it open later shows that an opening brought
        // it up.
        r.SetActive(false);
        platform::GameObject& item = game.world->Create("rewardItem", &root.transform());
        auto& entry = item.AddComponent<Crates::RewardItem>();
        // The drawn prize's name ends up in this text, which is where the tests compare it with
        // the list entry.
        entry.itemName = platform::Ref<platform::Text>(
            &game.world->Create("name", &item.transform()).AddComponent<platform::Text>());
        screen->rewardScreen = platform::Ref<Crates::RewardScreen>(reward);
        screen->rewardItem = platform::Ref<Crates::RewardItem>(&entry);
        // A few frames let the new components start before a test touches them.
        game.Run(0.1f);
    }
    int Cash() { return game.generic->Cash(); }
    // Generic::SetCash is given a change, not a total, so the difference is passed: going from 701
    // to 0 sends -701.
    void SetCash(int value) { game.generic->SetCash(value - Cash()); }
};

TEST(Crates, EachCrateKindDrawsOnlyFromItsOwnList) {
    CrateScreen s;
    // Far above the price of 700, so the balance cannot be the reason an opening is refused here.
    s.SetCash(100000);
    for (int kind = 0; kind < Crates::kCrateKinds; ++kind) {
        s.screen->CrateClicked(kind);
        ASSERT_EQ(s.screen->selectedCrate, kind);
        const auto& list = s.screen->models.ListOf(kind);
        std::set<int> seen;
        // With three equally likely prizes, 24 openings all giving the same one has a chance of
        // about 1 in 94 billion, so the variety check at the end of the loop is not a matter of
        // luck.
        for (int n = 0; n < 24; ++n) {
            ASSERT_TRUE(s.screen->Open()) << "crate " << kind << ", opening " << n;
            EXPECT_EQ(s.screen->lastList(), kind);
            ASSERT_GE(s.screen->lastPrize(), 0);
            ASSERT_LT(s.screen->lastPrize(), static_cast<int>(list.size()));
            EXPECT_EQ(s.screen->rewardItem->itemName->text(),
                      list[static_cast<size_t>(s.screen->lastPrize())].name);
            seen.insert(s.screen->lastPrize());
            // The reveal has to finish and the reward has to be closed before the next round,
            // because Open returns false while a crate is still opening.
            s.game.Run(CratesSystem::kRevealTime + 0.1f);
            s.reward->Close();
        }
        EXPECT_GT(seen.size(), 1u) << "crate " << kind << " always gives the same prize";
    }
}

// A crate opened at the screen shows its prize and takes and gives nothing; the balance must still be
// above its price.
TEST(Crates, ABoughtCrateNeedsCashAboveItsPriceAndOnlyShowsItsPrize) {
    CrateScreen s;
    s.SetCash(700);
    EXPECT_FALSE(s.screen->Open()) << "the balance must stay above the price";
    EXPECT_EQ(s.Cash(), 700);

    s.SetCash(701);
    ASSERT_TRUE(s.screen->Open());
    EXPECT_EQ(s.Cash(), 701) << "neither charged nor paid";
    EXPECT_FALSE(s.screen->Open()) << "a second press while the crate opens starts nothing";
    // Runs well past the reveal, so a late payment or charge would show in the balance checked
    // below.
    s.game.Run(CratesSystem::kRevealTime + 1.5f);
    EXPECT_TRUE(s.reward->isOpen());
    EXPECT_EQ(s.reward->shownEntries().size(), 1u);
    s.reward->Close();
    s.game.Run(0.5f);
    EXPECT_EQ(s.Cash(), 701);
}

TEST(Crates, AWonCrateOpensFreeAndPaysOnceAndAnEmptyListOpensNothing) {
    CrateScreen s;
    s.SetCash(0);
    Crates::AddHeldCrate(2, 1);
    s.screen->CrateClicked(2);
    ASSERT_TRUE(s.screen->Open()) << "a won crate needs no cash";
    // Read straight after Open with no frame run, so this pins the payment to the opening itself
    // and not to the reveal. Kind 2 pays 3000 to 3004 in this fixture.
    const int paid = s.Cash();
    EXPECT_GE(paid, 3000);
    EXPECT_EQ(Crates::HeldCrates(2), 0);
    // Leaving the screen mid-opening neither loses nor repeats the prize.
    s.screen->gameObject().SetActive(false);
    s.game.Run(CratesSystem::kRevealTime + 0.5f);
    s.screen->gameObject().SetActive(true);
    s.game.Run(0.5f);
    EXPECT_EQ(s.Cash(), paid);
    s.reward->Close();
    // The prize of 3000 or more would cover the price of 700 and let Open succeed as a purchase,
    // so the balance is emptied to show that the held crate is gone.
    s.SetCash(0);
    EXPECT_FALSE(s.screen->Open()) << "the won crate was spent and the balance is below the price";

    // The list must be checked before the held crate is used up; in the other order the player
    // would lose a crate and get nothing.
    const_cast<std::vector<PrizeContent>&>(s.screen->models.ListOf(1)).clear();
    Crates::AddHeldCrate(1, 1);
    s.screen->CrateClicked(1);
    EXPECT_FALSE(s.screen->Open());
    EXPECT_EQ(Crates::HeldCrates(1), 1) << "a crate with no prizes is not used up";
}

TEST(Crates, PrizesPayCashOrTheirCatalogueRecord) {
    Game game;
    auto& awp = game.Record(InventoryType::AWP);
    // Payment adds to what the record already holds, so the check is against this starting amount
    // plus 20.
    const float rounds = awp.amount;
    PrizeContent p;
    p.name = "AWP";
    p.prize = Crates::Prize::AWP;
    p.item = InventoryType::AWP;
    p.amount = 20;
    ASSERT_TRUE(Crates::PayPrize(p));
    EXPECT_FLOAT_EQ(awp.amount, rounds + 20);
    // A record flagged isReuse must also come out purchased; for others the amount alone is
    // enough.
    EXPECT_TRUE(awp.purchased || !awp.isReuse);
    p.item = InventoryType::None;
    EXPECT_FALSE(Crates::PayPrize(p)) << "an item prize without a record pays nothing";
}

TEST(Crates, TheShippedPrizeListsPassTheirChecks) {
    platform::DataErrors errors;
    auto models =
        Crates::CrateModels::LoadFile((platform::DataPaths::Root() / "crates.json").string(), errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(models);
    for (int k = 0; k < Crates::kCrateKinds; ++k) EXPECT_FALSE(models->ListOf(k).empty());

    // Breaks a copy of the valid lists in three separate ways: an empty list, an item prize with
    // no item, and a gold prize in the fourth list.
    Crates::CrateModels bad = *models;
    bad.prizeType2Models.clear();
    bad.prizeType3Models.front().item = InventoryType::None;
    bad.prizeType3Models.front().prize = Crates::Prize::AWP;
    bad.prizeType4Models.front().prize = Crates::Prize::gold;
    platform::DataErrors found;
    bad.CheckContent("crates.json", platform::DataPaths::Root() / "catalogue.json", found);
    // Collecting the pointers in a set makes the checks independent of the order of the errors and
    // of any further ones.
    std::set<std::string> where;
    for (const auto& e : found) where.insert(e.pointer);
    EXPECT_TRUE(where.count("/prizeType2Models"));
    EXPECT_TRUE(where.count("/prizeType3Models/0/item"));
    EXPECT_TRUE(where.count("/prizeType4Models/0/prize"));
}

TEST(MysteryBox, WalkingInTwiceOpensOnceAndGivesOneCrate) {
    Game game;
    platform::GameObject& o = game.world->Create("box");
    auto& box = o.AddComponent<Crates::MysteryBox>();
    // The id doubles as the preference key under which the box saves that it was collected.
    box.uniqueId = "MysteryBoxTest";
    box.crateType = Crates::CrateType::Crate3;
    game.Run(0.1f);
    // Enter, leave and enter again with no frame between them, so the second contact arrives while
    // the first opening is still under way.
    box.OnPlayerContact(true);
    box.OnPlayerContact(false);
    box.OnPlayerContact(true);
    game.Run(Crates::MysteryBox::kLidTime + Crates::MysteryBox::kShowTime + 0.5f);
    // Crate3 is held under index 2, as crate kinds count from zero.
    EXPECT_EQ(Crates::HeldCrates(2), 1);
    EXPECT_EQ(platform::Prefs::GetString("MysteryBoxTest", "Not Collected"), "Collected");
    EXPECT_FALSE(o.activeSelf()) << "the box goes once opened";

    // Outside gameplay a collected box does not come back.
    platform::GameObject& again = game.world->Create("box2");
    auto& menuBox = again.AddComponent<Crates::MysteryBox>();
    // The same id makes this second box find the first one's saved state. It is set before any
    // frame runs, so the box has it when it starts.
    menuBox.uniqueId = "MysteryBoxTest";
    menuBox.isInGameplay = false;
    const platform::Ref<platform::GameObject> removed(&again);  // `again` is gone once removed
    game.Run(0.1f);
    EXPECT_FALSE(removed) << "a collected box outside gameplay is removed";
}

// The loot store in code: three days, their types, the open and collect buttons as plain objects.
struct LootScreen {
    Game game;
    LootsStore* store = nullptr;

    explicit LootScreen(const std::filesystem::path& profile = {}) : game(profile) {
        platform::GameObject& o = game.world->Create("loots");
        o.AddComponent<platform::RectTransform>();
        store = &o.AddComponent<LootsStore>();
        auto day = [](const std::string& name, int no, std::vector<InventoryType> types) {
            LootsStore::Day d;
            d.Name = name;
            d.NO = no;
            d.types = std::move(types);
            return d;
        };
        // NO counts from 1 while the saved LootsDay counts from 0, so LootsDay 1 is the day whose
        // NO is 2. Day one has two types and therefore deals two cards.
        store->loots.days = {day("One", 1, {InventoryType::Health, InventoryType::Grenade}),
                             day("Two", 2, {InventoryType::Drinks}),
                             day("Three", 3, {InventoryType::Health})};
        store->loots.OpenButton =
            platform::Ref<platform::GameObject>(&game.world->Create("open", &o.transform()));
        store->Collect = platform::Ref<platform::GameObject>(&game.world->Create("collect", &o.transform()));
        store->NextTimeHint =
            platform::Ref<platform::GameObject>(&game.world->Create("next", &o.transform()));
        game.Run(0.05f);
    }
    // Presses open and lets the box deal.
    void OpenBox() {
        store->Open();
        // Waits for the opening delay and four card times. The longest day here deals two cards,
        // so dealing is over when this returns.
        game.Run(LootsStore::kOpenDelay + LootsStore::kCardTime * 4 + 0.2f);
    }
    float Count(InventoryType t) { return game.Record(t).amount; }
    // What one dealt card of this type adds to the record's amount when it is collected.
    float Pick(InventoryType t) { return game.Record(t).pickAmount; }
};

TEST(LootStore, TheBoxOpensOncePerCalendarDay) {
    ClockGuard clock;
    auto now = LocalTime(2024, 3, 10, 23, 58);
    // The clock captures now by reference, so assigning to now later in the test moves the game's
    // date without setting the clock again.
    GameClock::Set([&now] { return now; });
    LootScreen s;
    // The default of -5 tells a value that was saved as 0 from one that was not saved at all.
    EXPECT_EQ(platform::Prefs::GetInt("LootsDay", -5), 0) << "the first visit is day 0";
    EXPECT_TRUE(s.store->loots.IsAvailable);
    EXPECT_TRUE(s.store->loots.OpenButton->activeSelf());
    const std::string today = LootsStore::TodayKey();
    // The number is the day of the year counted from 1: 31 days of January, 29 of February in a
    // leap year and 10 of March make 70.
    EXPECT_EQ(today, "Loots_70");
    const float health = s.Count(InventoryType::Health), grenades = s.Count(InventoryType::Grenade);
    s.OpenBox();
    EXPECT_EQ(platform::Prefs::GetInt(today, 0), 1) << "the box is spent as soon as it opens";
    EXPECT_EQ(s.store->dealt().size(), 2u);
    s.store->CollectItems();
    // The second call must find nothing left, since the counts below allow for one payment per
    // card.
    s.store->CollectItems();
    EXPECT_FLOAT_EQ(s.Count(InventoryType::Health), health + s.Pick(InventoryType::Health));
    EXPECT_FLOAT_EQ(s.Count(InventoryType::Grenade), grenades + s.Pick(InventoryType::Grenade));
    s.game.Run(3);

    // Later the same day: spent, the hint line shows, pressing open does nothing.
    now += std::chrono::minutes(1);
    s.store->Check();
    EXPECT_FALSE(s.store->loots.IsAvailable);
    EXPECT_TRUE(s.store->NextTimeHint->activeSelf());
    s.store->Open();
    s.game.Run(LootsStore::kOpenDelay + 0.5f);
    EXPECT_FLOAT_EQ(s.Count(InventoryType::Health), health + s.Pick(InventoryType::Health));
    EXPECT_EQ(platform::Prefs::GetInt("LootsDay", -5), 0);

    // Over midnight: a new day of the sequence, its own box, day one collected.
    now = LocalTime(2024, 3, 11, 0, 1);
    // Check is what compares the date with the saved day. Two minutes past the last check are
    // enough, because the calendar date matters and not the hours elapsed.
    s.store->Check();
    EXPECT_EQ(platform::Prefs::GetInt("LootsDay", -5), 1);
    EXPECT_TRUE(s.store->loots.IsAvailable);
    ASSERT_TRUE(s.store->currentDay);
    EXPECT_EQ(s.store->currentDay->NO, 2);
    EXPECT_TRUE(s.store->loots.days[0].isCollected);
    EXPECT_FALSE(s.store->loots.days[1].isCollected);

    // Three days away still moves the sequence on by one only.
    now = LocalTime(2024, 3, 14, 12);
    s.store->Check();
    // The sequence goes from 1 to 2 although the date moved from the 11th to the 14th, so missed
    // days are not skipped over.
    EXPECT_EQ(platform::Prefs::GetInt("LootsDay", -5), 2);
}

TEST(LootStore, LeavingWithDealtCardsPaysThemOnce) {
    ClockGuard clock;
    GameClock::Set([] { return LocalTime(2024, 6, 1, 12); });
    LootScreen s;
    const float health = s.Count(InventoryType::Health);
    s.OpenBox();
    ASSERT_TRUE(s.store->hasUncollected());
    // Deactivating the store pays the dealt cards at once, with no frame in between.
    s.store->gameObject().SetActive(false);  // the player leaves without pressing collect
    EXPECT_FLOAT_EQ(s.Count(InventoryType::Health), health + s.Pick(InventoryType::Health));
    s.store->gameObject().SetActive(true);
    s.game.Run(0.5f);
    // Coming back, collecting and leaving again are three more chances to pay, and none may add to
    // the count.
    s.store->CollectItems();
    s.store->gameObject().SetActive(false);
    s.store->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(s.Count(InventoryType::Health), health + s.Pick(InventoryType::Health)) << "paid twice";
    EXPECT_FALSE(s.store->loots.IsAvailable) << "coming back the same day finds the box spent";

    // Leaving before the box opened keeps today's box for later.
    GameClock::Set([] { return LocalTime(2024, 6, 2, 12); });
    s.store->gameObject().SetActive(false);
    s.store->gameObject().SetActive(true);
    ASSERT_TRUE(s.store->loots.IsAvailable);
    // Open only starts the delay. Leaving before it runs out has to cancel the opening, so the
    // time run below must not mark the day as spent.
    s.store->Open();
    s.store->gameObject().SetActive(false);
    s.game.Run(LootsStore::kOpenDelay + 0.5f);
    EXPECT_EQ(platform::Prefs::GetInt(LootsStore::TodayKey(), 0), 0);
    s.store->gameObject().SetActive(true);
    EXPECT_TRUE(s.store->loots.IsAvailable);
}

TEST(LootStore, ShutdownWithDealtCardsPaysThemOnceAndTheDaySurvivesARestart) {
    ClockGuard clock;
    GameClock::Set([] { return LocalTime(2024, 9, 20, 18); });
    // The folder is declared outside the blocks so that the profile file outlives all three games.
    // Each block shuts its game down before the next one opens the same file.
    testsupport::TempDir dir("orvane-loot");
    const auto profile = dir / "profile.db";
    float health = 0, pick = 0;
    {
        LootScreen s(profile);
        health = s.Count(InventoryType::Health);
        pick = s.Pick(InventoryType::Health);
        s.OpenBox();
        ASSERT_TRUE(s.store->hasUncollected());
        // Collect was not pressed, so the payment has to happen on the shutdown path and reach the
        // file before the store closes.
        s.game.Shutdown();
    }
    {
        LootScreen s(profile);
        // The count now comes from the profile. A value of health would mean the cards were lost,
        // and health plus twice pick that they were paid twice.
        EXPECT_FLOAT_EQ(s.Count(InventoryType::Health), health + pick) << "lost or doubled at shutdown";
        EXPECT_FALSE(s.store->loots.IsAvailable) << "the spent box came back after a restart";
        EXPECT_EQ(platform::Prefs::GetInt("LootsDay", -5), 0);
        s.game.Shutdown();
    }
    GameClock::Set([] { return LocalTime(2024, 9, 21, 9); });
    {
        LootScreen s(profile);
        // A new day brings a new box but must not pay yesterday's cards again.
        EXPECT_FLOAT_EQ(s.Count(InventoryType::Health), health + pick);
        EXPECT_TRUE(s.store->loots.IsAvailable);
        EXPECT_EQ(platform::Prefs::GetInt("LootsDay", -5), 1);
        s.game.Shutdown();
    }
}

TEST(LootStore, TimerTextAndEdgesOfTheSequence) {
    // 3909 seconds split into 1 hour, 5 minutes and 9 seconds, each padded to two digits.
    EXPECT_EQ(LootsStore::TimerText(3600 + 5 * 60 + 9), "01 : 05 : 09");
    EXPECT_EQ(LootsStore::TimerText(0), "00 : 00 : 00");
    ClockGuard clock;
    GameClock::Set([] { return LocalTime(2024, 1, 5, 12); });
    LootScreen s;
    // With no days there is no current day to pick, so both Check and a full opening have to cope
    // with an empty sequence.
    s.store->loots.days.clear();
    s.store->Check();
    s.OpenBox();
    EXPECT_TRUE(s.store->dealt().empty()) << "no days deal nothing";
}

}  // namespace
