// A new player's first visit to the store: a fresh profile wins assault missions 1 and 2 with the
// autoplay bot (`orvane --headless --autoplay --missions 1-2`), then the menu opens on that profile,
// its store tab is clicked, and the cheapest weapon the winnings pay for is bought with one step of
// its damage, all with pointer clicks on the screen's own buttons. Mission 3 is then played on the
// profile: the player draws the new weapon with its number key, it fires with the bought damage, and
// the mission is won with it.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "app/orvane/GameOptions.h"
#include "app/orvane/HeadlessBot.h"
#include "app/orvane/MissionOutcome.h"
#include "game/GameTypes.h"
#include "game/core/GameSession.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/store/InventoryUpgrade.h"
#include "game/weapons/WeaponControl.h"
#include "game/weapons/WeaponDetail.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/app/App.h"
#include "platform/app/EngineSystems.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneManager.h"
#include "platform/input/VirtualInput.h"
#include "platform/store/ProfileDir.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/ReportingChild.h"
#include "tests/support/StoreScreen.h"
#include "tests/support/TempDir.h"

using Orvane::Enum::InventoryGroup;
using Orvane::Enum::InventoryType;
using Orvane::Enum::InventoryUpgradeType;
using Orvane::Inventory::Details;

namespace {

// A debug build plays a mission at a few times its game time; two of them still going by then hang.
constexpr unsigned kRunLimitSeconds = 900;
// Seeds the bot has won runs of the first missions with (see the mission-run test); the next is
// tried when one loses.
constexpr int kSeeds[] = {6, 9, 1, 2, 3, 4};

// What the mission-3 child saw.
struct MissionReport {
    int started = 0;             // 1 once the commando held a weapon
    int startWeapon = -1;        // the kind in hand at the start
    int drawn = -1;              // the kind in hand after the number key
    float drawnDamage = 0;       // its damage then
    int shotsWithDrawn = 0;      // shots fired with it
    int shotsWithOthers = 0;     // with any other weapon
    float shotDamageMin = 1e9f;  // the damage of its shots, lowest and highest
    float shotDamageMax = 0;
    int outcome = 0;  // 1 completed, 2 failed, 0 still running
};

// The child: mission 3 of the assault campaign on `profile`, the bot playing; once the commando
// holds a weapon, the number key of `weapon` among those on hand is pressed for a frame, as a
// player draws it. Reports at the end; never returns.
[[noreturn]] void PlayMissionThree(const std::string& profile, uint64_t seed, InventoryType weapon, int fd) {
    spdlog::set_level(spdlog::level::warn);
    platform::AppConfig config;
    config.headless = true;
    config.profile = profile;
    config.seed = seed;
    config.frames = 9000;
    config.frameTime = 0.05f;
    GameOptions game;
    game.campaign = "assault";
    game.mission = 3;
    game.autoplay = true;
    game.untilEnd = true;
    platform::RegisterEngineTypes(platform::TypeRegistry::Get());
    RegisterGameTypes(platform::TypeRegistry::Get());
    MissionReport r;
    {
        platform::App app(config);
        if (!app.Init() || !game.StartMission(app) || !app.scenes().LoadScene("Gameplay")) _exit(3);
        const char* pressed = nullptr;
        platform::Ref<WeaponControl> weapons;
        app.Run([&] {
            if (pressed) {
                if (auto* pad = platform::VirtualInput::Current()) pad->ReleaseButton(pressed);
                pressed = nullptr;
            }
            platform::GameObject* commando = Orvane::GameSession::Current().commando.get();
            WeaponControl* control = commando ? commando->GetComponent<WeaponControl>() : nullptr;
            if (control && control->CurrentWeapon && !r.started) {
                r.started = 1;
                r.startWeapon = static_cast<int>(control->CurrentWeapon->ivType);
                weapons = control;
                control->ShotTaken.Add(commando, "count", [&r](WeaponDetail* w) {
                    if (w && static_cast<int>(w->ivType) == r.drawn) {
                        ++r.shotsWithDrawn;
                        const float damage = w->weaponInfo() ? w->weaponInfo()->Damage : 0;
                        r.shotDamageMin = std::min(r.shotDamageMin, damage);
                        r.shotDamageMax = std::max(r.shotDamageMax, damage);
                    } else {
                        ++r.shotsWithOthers;
                    }
                });
                const std::vector<int> onHand = control->WeaponsOnHand();
                static constexpr const char* kKeys[] = {"Weapon1", "Weapon2", "Weapon3", "Weapon4", "Weapon5",
                                                        "Weapon6", "Weapon7", "Weapon8", "Weapon9"};
                for (size_t n = 0; n < onHand.size() && n < std::size(kKeys); ++n)
                    if (onHand[n] == static_cast<int>(weapon)) pressed = kKeys[n];
                if (auto* pad = platform::VirtualInput::Current(); pad && pressed) pad->PressButton(pressed);
            } else if (weapons && r.drawn < 0 && weapons->CurrentWeapon &&
                       weapons->CurrentWeapon->ivType == weapon) {
                r.drawn = static_cast<int>(weapon);
                r.drawnDamage = weapons->CurrentInfo() ? weapons->CurrentInfo()->Damage : 0;
            }
            const HeadlessBot* bot = HeadlessBot::Find(app.world());
            return CurrentMissionOutcome() != MissionOutcome::Running || (bot && bot->Down());
        });
        const MissionOutcome outcome = CurrentMissionOutcome();
        r.outcome = outcome == MissionOutcome::Completed ? 1 : outcome == MissionOutcome::Failed ? 2 : 0;
        app.Shutdown();
    }
    if (write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(4);
    close(fd);
    _exit(0);
}

}  // namespace

TEST(StoreScenario, AFreshProfileWinsTwoMissionsBuysAWeaponAndADamageStepAndCarriesThemIntoTheThird) {
    for (int seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        testsupport::TempDir profile("orvane-store-scenario");
        const testsupport::ChildResult run = testsupport::RunChildProgram(
            {ORVANE_BIN, "--profile", profile.path().string(), "--log-level", "off", "--headless",
             "--autoplay", "--campaign", "assault", "--missions", "1-2", "--seed", std::to_string(seed),
             "--frame-time", "0.05", "--frames", "20000"},
            kRunLimitSeconds);
        if (run.code != 0 || run.output.find("2 won of 2 played") == std::string::npos) {
            std::printf("seed %d did not win missions 1 and 2:\n%s", seed, run.output.c_str());
            continue;
        }

        // The menu on the winnings, to the store through its tab.
        InventoryType bought = InventoryType::None;
        float damage = 0;
        {
            auto opened = platform::Store::Open(platform::ProfileStorePath(profile.path()));
            ASSERT_TRUE(opened.store) << opened.error;
            testsupport::StoreScreen s(std::move(opened.store), "");
            ASSERT_TRUE(s.generic && s.generic->ivDetail);
            const int winnings = s.generic->Cash();
            // The menu's first start after the wins offers a mission's item for free; the player
            // declines it with Escape, as its card says, and goes to the store.
            platform::GameObject* claim = s.world.FindById("claimCard");
            for (int i = 0; i < 3 && claim && claim->activeInHierarchy(); ++i) {
                s.input.Cancel();
                s.Frames(3);
            }
            ASSERT_FALSE(claim && claim->activeInHierarchy()) << "Escape closes the free-item pop-up";
            ASSERT_NO_FATAL_FAILURE(s.Click("tabStore"));
            Orvane::Store::InventoryStore* store = Orvane::Store::InventoryStore::Instance();
            ASSERT_TRUE(store && store->gameObject().activeInHierarchy()) << "the tab opened the store";
            s.store = store;
            Orvane::Store::ItemGroupHandler& weapons = s.Tab(0);
            ASSERT_EQ(weapons.ivGroup, InventoryGroup::Weapon);

            // The cheapest weapon not owned yet whose price and first damage step the winnings pay.
            const Details* cheapest = nullptr;
            for (const auto& d : s.generic->ivDetail->ivList) {
                if (d.uiGroup != InventoryGroup::Weapon || d.purchased || d.IsDefault) continue;
                auto* track = const_cast<Details&>(d).GetUpgrade(InventoryUpgradeType::Damage);
                if (!track || d.priceInCash + track->getUpgradePrice() > winnings) continue;
                if (!cheapest || d.priceInCash < cheapest->priceInCash) cheapest = &d;
            }
            ASSERT_TRUE(cheapest) << "two wins pay for no weapon and its first step: " << winnings;
            bought = cheapest->type;
            Orvane::Store::StoreItem* cell = s.Cell(weapons, bought);
            ASSERT_TRUE(cell);
            Details& record = *cell->myDetail();
            Details::Upgrade& track = *record.GetUpgrade(InventoryUpgradeType::Damage);
            const int stepPrice = track.getUpgradePrice();
            const float before = track.Value;
            damage = track.NextValue();

            ASSERT_NO_FATAL_FAILURE(s.Click(cell->gameObject()));
            ASSERT_EQ(weapons.currentDetail(), &record);
            ASSERT_NO_FATAL_FAILURE(s.Click(*weapons.buyViaCash));
            EXPECT_TRUE(record.purchased);
            EXPECT_EQ(s.generic->Cash(), winnings - record.priceInCash);
            Orvane::Inventory::InventoryUpgrade* row = nullptr;
            for (const auto& r : weapons.ivUpgradeList)
                if (r && r->gameObject().activeInHierarchy() && r->kind == InventoryUpgradeType::Damage)
                    row = r.get();
            ASSERT_TRUE(row && row->upgradeButton) << "the weapon shows its Damage row";
            ASSERT_NO_FATAL_FAILURE(s.Click(*row->upgradeButton));
            ASSERT_NO_FATAL_FAILURE(s.Click("boxPositive"));
            EXPECT_EQ(track.Index, 1);
            EXPECT_GT(damage, before);
            EXPECT_FLOAT_EQ(track.Value, damage);
            EXPECT_EQ(s.generic->Cash(), winnings - record.priceInCash - stepPrice);
            s.Frames(2);
        }

        // Mission 3 on the profile.
        MissionReport report;
        {
            testsupport::ReportingChild child;
            const std::string dir = profile.path().string();
            ASSERT_NO_FATAL_FAILURE(
                child.Start([&](int fd) { PlayMissionThree(dir, static_cast<uint64_t>(seed), bought, fd); }));
            ASSERT_TRUE(child.Read(&report, sizeof report)) << "the mission-3 run died";
        }
        ASSERT_EQ(report.started, 1) << "the commando never held a weapon";
        EXPECT_EQ(report.drawn, static_cast<int>(bought)) << "the bought weapon was not on hand to draw";
        EXPECT_NEAR(report.drawnDamage, damage, 1e-3) << "the weapon in hand has the bought damage";
        EXPECT_GT(report.shotsWithDrawn, 0) << "mission 3 was played with it";
        EXPECT_NEAR(report.shotDamageMin, damage, 1e-3) << "every shot with it did the bought damage";
        EXPECT_NEAR(report.shotDamageMax, damage, 1e-3);
        std::printf(
            "seed %d: mission 3 %s; %d shots with the bought weapon, %d with others (started with %d)\n",
            seed,
            report.outcome == 1   ? "won"
            : report.outcome == 2 ? "lost"
                                  : "unfinished",
            report.shotsWithDrawn, report.shotsWithOthers, report.startWeapon);
        // A lost third mission says nothing of the store; the next seed plays the whole story again.
        if (report.outcome == 1) return;
    }
    FAIL() << "no seed won missions 1 and 2 and then mission 3 with the bought weapon";
}
