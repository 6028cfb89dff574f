// Planting the bomb at a site and defusing an enemy bomb, in a small world with the real bomb
// templates, a HUD, a screen fader and the commando's input bindings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/core/ScreenFader.h"
#include "game/inventory/Details.h"
#include "game/inventory/InstantPurchase.h"
#include "game/inventory/InventoryDetail.h"
#include "game/meta/AchievementsManager.h"
#include "game/missions/AnimationEventsReceiver.h"
#include "game/missions/BombPlantingController.h"
#include "game/missions/BombPlantingPoint.h"
#include "game/missions/BombPlantingUI.h"
#include "game/missions/PlantedBombBehaviour.h"
#include "game/player/Health.h"
#include "game/services/AdsManager.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/OffScreenIndicatorPoint.h"
#include "game/ui/ProgressUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/CommandoWorld.h"
#include "tests/support/GameplayStart.h"

using Orvane::GamePlayUI;
using Orvane::Bomb::BombPlantingController;
using Orvane::Bomb::BombPlantingPoint;
using Orvane::Bomb::BombPlantingUI;
using Orvane::Bomb::PlantedBombBehaviour;
using Orvane::Bomb::State;
using Orvane::Inventory::Details;
using ItemType = Orvane::Enum::InventoryType;
using StatType = Orvane::Statistics::Type;

namespace {

// Drives the planting controller, the bomb site and enemy bombs through simulated frames, then
// checks the player objects, HUD, inventory, statistics and session events. Each test builds its
// own BombWorld, whose constructor loads the templates, wires the controller and adds event
// handlers that only fill counters and vectors. A test then typically reports a contact, presses a
// key or calls a button handler, lets game time pass with Run and reads the outcome. Many checks
// sit in pairs just before and just after a time limit, so the lengths of the Run calls matter and
// have to be changed together.
std::string Describe(const platform::DataErrors& errors) {
    std::string out;
    for (const auto& e : errors) out += e.ToString() + "\n";
    return out;
}

// Tests fill this with designated initialisers, which must follow the order of the fields here, so
// reordering them breaks calls such as {.bombTime = ..., .kitTime = ...}. Fields left out keep
// their defaults: {.bombs = 0} still gives two kits and both records.
struct Stock {
    float bombs = 3;
    float kits = 2;
    float bombTime = 0;  // the records' Time upgrade values, seconds
    float kitTime = 0;
    bool records = true;  // the catalogue has bomb and defuse-kit records
};

// The raw pointers refer to objects that belong to the world and own nothing. The event handlers
// capture `this`, so a BombWorld has to be built in place and not copied or moved afterwards.
struct BombWorld {
    platform::World world;
    Generic* generic = nullptr;
    GamePlayUI* hud = nullptr;
    BombPlantingController* ctl = nullptr;
    BombPlantingUI* panel = nullptr;
    Orvane::Bomb::AnimationEventsReceiver* hands = nullptr;
    platform::GameObject* player = nullptr;
    platform::GameObject* rig = nullptr;
    platform::GameObject* closeUp = nullptr;
    platform::GameObject* plantButton = nullptr;
    platform::GameObject* defuseButton = nullptr;
    Orvane::ProgressUI* defuseBar = nullptr;
    BombPlantingPoint* point = nullptr;
    int failed = 0;
    int completed = 0;
    std::vector<Details*> offers;
    std::vector<std::pair<State, bool>> actions;

    explicit BombWorld(const Stock& stock = {}) {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
        generic = &testsupport::OpenGameplayStart(world, {});
        // Both statistics need a row before play starts: Stat() returns 0 for a row that was never
        // counted up, but -1 when there is no row.
        for (StatType t : {StatType::BombPlant, StatType::BombDefuse}) {
            Orvane::Statistics::StatsData s;
            s.type = t;
            generic->gameData.gameStats.push_back(s);
        }
        generic->ivDetail = std::make_shared<Orvane::Inventory::InventoryDetail>();
        if (stock.records) {
            AddRecord(ItemType::Bomb, stock.bombs, stock.bombTime);
            AddRecord(ItemType::DefuseKit, stock.kits, stock.kitTime);
        }
        generic->gameObject().AddComponent<Orvane::Achievements::AchievementsManager>();

        // The scene is assembled inside one load batch so that the controller already has its
        // player, camera, buttons and progress bar when the first frame runs.
        world.BeginLoadBatch();
        hud = &world.Create("hud").AddComponent<GamePlayUI>();
        world.Create("fader").AddComponent<Orvane::ScreenFader>();
        player = &world.Create("player");
        player->transform().SetPosition({3, 0, 4});
        rig = &world.Create("rig");
        plantButton = &world.Create("plantButton");
        // The buttons and the progress bar start switched off, so finding one active later shows
        // that game code turned it on.
        plantButton->SetActive(false);
        defuseButton = &world.Create("defuseButton");
        defuseButton->SetActive(false);
        platform::GameObject& bar = world.Create("defuseBar");
        bar.SetActive(false);
        defuseBar = &bar.AddComponent<Orvane::ProgressUI>();
        platform::GameObject* root =
            platform::SceneLoader::InstantiateTemplate(world, "missions/BombPlanting", nullptr, errors);
        platform::GameObject* site =
            platform::SceneLoader::InstantiateTemplate(world, "missions/BombSite", nullptr, errors);
        // An EXPECT is used because gtest's fatal ASSERT macros return from the function and
        // cannot be used in a constructor. The loader's errors are printed with the failure.
        EXPECT_TRUE(root && site) << Describe(errors);
        ctl = root->GetComponent<BombPlantingController>();
        ctl->player = player;
        ctl->playerCamera = rig;
        ctl->BombPlantingButton = plantButton;
        ctl->BombDefusingButton = defuseButton;
        ctl->BombDefuseProgress = defuseBar;
        panel = ctl->ui.get();
        hands = ctl->eventsReceiver.get();
        closeUp = ctl->mainObject.get();
        site->transform().SetPosition({3, 0, 4});
        point = site->GetComponent<BombPlantingPoint>();
        world.EndLoadBatch();
        site->SetActive(true);  // its wave woke it

        // The handlers are added before the first frame, so what that frame raises is recorded
        // too. Completed and failed are counted rather than flagged, which lets a test catch an
        // event raised twice.
        auto& session = Orvane::GameSession::Current();
        session.missionFailed.Add(nullptr, "test", [this] { ++failed; });
        session.missionCompleted.Add(nullptr, "test", [this] { ++completed; });
        Orvane::Inventory::InstantPurchase::Requested().Add(nullptr, "test",
                                                            [this](Details* d) { offers.push_back(d); });
        BombPlantingController::BombEvent().Add(
            nullptr, "test", [this](State s, bool isPlayer) { actions.emplace_back(s, isPlayer); });
        // One frame lets the controller start, so a test can read values it takes at its start,
        // such as bombExplosionTime, straight after construction.
        world.Frame(0.02f);
    }

    // The Time upgrade is added even when its value is 0, so the default-time cases run with an
    // upgrade present whose value does not count, not with an empty upgrade list.
    void AddRecord(ItemType type, float amount, float time) {
        Details d;
        d.type = type;
        d.name = type == ItemType::Bomb ? "Bomb" : "DefuseKit";
        d.amount = amount;
        Details::Upgrade u;
        u.type = Orvane::Enum::InventoryUpgradeType::Time;
        u.Value = time;
        d.upgradeList.push_back(u);
        generic->ivDetail->ivList.push_back(d);
    }
    // Looks the record up on each call, so it gives the current amount. The result is dereferenced
    // unchecked, so this is only for worlds built with catalogue records.
    float Amount(ItemType type) { return generic->ivDetail->getCurrentDetail(type)->amount; }
    int Stat(StatType type) {
        for (const auto& s : generic->gameData.gameStats)
            if (s.type == type) return s.current;
        return -1;
    }
    // Time advances in steps of 0.02 s, so an event may land a frame away from its nominal time.
    // The tests therefore leave a margin of 0.1 s or more around the limits they check.
    void Run(double seconds) { testsupport::RunGameTime(world, seconds, 0.02f); }

    // An enemy bomb laid out inactive, woken as its wave would.
    PlantedBombBehaviour& EnemyBomb(float seconds, glm::vec3 at = {20, 0, 0}) {
        platform::DataErrors errors;
        world.BeginLoadBatch();
        platform::GameObject* o =
            platform::SceneLoader::InstantiateTemplate(world, "missions/EnemyBomb", nullptr, errors);
        EXPECT_TRUE(o) << Describe(errors);
        o->transform().SetPosition(at);
        auto* bomb = o->GetComponent<PlantedBombBehaviour>();
        // The time has to be set before the object is activated, because the bomb counts as
        // planted, and its countdown runs, from the moment it wakes.
        bomb->bombExplosionTime = seconds;
        world.EndLoadBatch();
        o->SetActive(true);
        return *bomb;
    }
    // The commando walked into the site: the fade covers the screen and the close-up opens.
    void OpenPlantingView() {
        // The contact is reported by a direct call instead of through physics. The 1.3 s that
        // follow are enough for the fade to cover the screen and the close-up to open.
        point->OnPlayerContact(true);
        Run(1.3);
        // A fatal failure leaves only this helper, and the calling test carries on. Tests that
        // depend on the view check ViewOpen() themselves.
        ASSERT_TRUE(closeUp->activeSelf());
    }
    bool ViewOpen() const { return closeUp->activeSelf() && !player->activeSelf() && !rig->activeSelf(); }
};

TEST(BombPlanting, NeedsTheFullHoldAndAReleaseStartsOver) {
    BombWorld w;
    w.OpenPlantingView();
    EXPECT_TRUE(w.ViewOpen());
    EXPECT_EQ(w.hud->currentType(), GamePlayUI::Type::BombPlant);
    EXPECT_EQ(w.panel->percentageText(), "00 %");

    // Held with the desktop key, as a player without a touch screen does.
    platform::Input::PressButton("Use");
    // Three seconds showing 60 % means a full hold of 5 s, since 3 / 5 = 0.6. The tolerance of
    // 0.05 s on the held time allows for about two frames.
    w.Run(3.0);
    EXPECT_NEAR(w.ctl->plantedSeconds(), 3.0f, 0.05f);
    EXPECT_EQ(w.panel->percentageText(), "60 %");
    EXPECT_FALSE(w.hands->GetBombPlantedString().empty()) << "the hands type while the control is held";
    platform::Input::ReleaseButton("Use");
    w.Run(0.1);
    EXPECT_EQ(w.ctl->plantedSeconds(), 0.0f);
    EXPECT_EQ(w.panel->percentageText(), "00 %");
    EXPECT_TRUE(w.hands->GetBombPlantedString().empty()) << "the hands letting go type nothing";

    w.panel->OnPlantingButtonClick(true);  // the on-screen control
    // The two runs bracket the 5 s hold: 4.9 s is not enough and 5.1 s is. Had the earlier 3 s
    // been kept, this hold would have completed after 2 s.
    w.Run(4.9);
    EXPECT_FALSE(w.ctl->progressCompleted()) << "3 s held before the release do not count";
    w.Run(0.2);
    EXPECT_TRUE(w.ctl->progressCompleted());
    EXPECT_EQ(w.Amount(ItemType::Bomb), 3.0f) << "the bomb leaves the hands only at the throw";
    // The throw comes after the hold completes, and these 0.7 s cover it. Part of them may already
    // be off the new bomb's 100 s, hence the tolerance of 1 s on timeLeft().
    w.Run(0.7);
    PlantedBombBehaviour* bomb = w.ctl->plantedBomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->gameObject().name, "Bomb");
    EXPECT_TRUE(bomb->planted());
    EXPECT_FALSE(bomb->digits().empty());
    EXPECT_EQ(bomb->digits(), w.hands->GetBombPlantedString());
    EXPECT_NEAR(bomb->timeLeft(), 100.0f, 1.0f) << "no Time upgrade: 100 s";
    EXPECT_EQ(w.Amount(ItemType::Bomb), 2.0f);
    EXPECT_FALSE(w.point->gameObject().activeSelf());
    EXPECT_FALSE(w.ctl->plantingBomb->activeSelf());
    EXPECT_EQ(w.actions.back(), std::make_pair(State::Planted, true));

    // The control is still held from the plant, so it is released first to make the second call a
    // fresh press. The same bomb pointer and an unchanged amount of 2 then show that no second
    // bomb was made.
    w.panel->OnPlantingButtonClick(false);
    w.panel->OnPlantingButtonClick(true);  // presses after the plant are ignored
    w.Run(2.5);
    EXPECT_EQ(w.ctl->plantedBomb(), bomb);
    EXPECT_EQ(w.Amount(ItemType::Bomb), 2.0f);
    EXPECT_TRUE(w.player->activeSelf());
    EXPECT_TRUE(w.rig->activeSelf());
    EXPECT_FALSE(w.closeUp->activeSelf());
    EXPECT_EQ(w.hud->currentType(), GamePlayUI::Type::Player);
    // Both counters only go up, so a sum of 0 proves that neither event was raised.
    EXPECT_EQ(w.failed + w.completed, 0);
}

TEST(BombPlanting, PlantPressesOutsideTheViewAreIgnored) {
    BombWorld w;
    w.panel->OnPlantingButtonClick(true);
    // Six seconds is longer than the 5 s a plant needs, so a press that was wrongly accepted would
    // have had time to complete.
    w.Run(6);
    EXPECT_FALSE(w.ctl->isPlanting());
    EXPECT_EQ(w.ctl->plantedBomb(), nullptr);
    EXPECT_EQ(w.Amount(ItemType::Bomb), 3.0f);
}

TEST(BombPlanting, EachEntryAndExitCountsAndLeavingStillOpensTheView) {
    BombWorld w;
    // Its off-screen arrow goes when the point does.
    std::vector<Orvane::OffScreenIndicatorPoint*> hidden;
    Orvane::OffScreenIndicatorPoint::Hidden().Add(
        nullptr, "test", [&](Orvane::OffScreenIndicatorPoint* p) { hidden.push_back(p); });
    w.point->OnPlayerContact(true);
    EXPECT_EQ(w.Stat(StatType::BombPlant), 1);
    w.Run(0.3);
    // Walking off before the screen is covered: the point goes away, stays remembered, and the
    // planting view still opens (the fade that started on entry, started again).
    w.point->OnPlayerContact(false);
    EXPECT_EQ(w.Stat(StatType::BombPlant), 2);
    EXPECT_FALSE(w.point->gameObject().activeSelf());
    // The site is itself the off-screen indicator: BombPlantingPoint converts to
    // OffScreenIndicatorPoint, which is why the two pointers can be compared. The list also shows
    // that the arrow was hidden exactly once.
    EXPECT_EQ(hidden, std::vector<Orvane::OffScreenIndicatorPoint*>{w.point});
    EXPECT_EQ(w.ctl->lastPoint(), w.point);
    w.Run(1.3);
    EXPECT_TRUE(w.ViewOpen());
    // The fade was requested twice, on entry and on exit. Waiting another 3 s gives a leftover
    // second fade time to show itself by closing the view.
    w.Run(3);
    EXPECT_TRUE(w.ViewOpen()) << "one view, not a second fade closing it";
}

TEST(BombPlanting, WithoutBombsTheOfferOpensAndNoView) {
    BombWorld w({.bombs = 0});
    w.point->OnPlayerContact(true);
    ASSERT_EQ(w.offers.size(), 1u);
    EXPECT_EQ(w.offers[0]->type, ItemType::Bomb);
    w.Run(3);
    EXPECT_FALSE(w.closeUp->activeSelf());
    EXPECT_TRUE(w.player->activeSelf());
    EXPECT_TRUE(w.plantButton->activeSelf()) << "the plant button stays for a bomb bought from the offer";
    w.point->OnPlayerContact(false);
    EXPECT_FALSE(w.plantButton->activeSelf()) << "and goes when he walks off";
    EXPECT_EQ(w.offers.size(), 2u) << "leaving asks again, as entering does";
    w.point->gameObject().SetActive(true);  // back at the point
    w.point->OnPlayerContact(true);
    EXPECT_TRUE(w.plantButton->activeSelf());

    w.generic->ivDetail->getCurrentDetail(ItemType::Bomb)->amount = 1;  // bought
    // At the site, with the view still closed, the key acts as the plant button. A tap of 0.1 s is
    // enough to start the fade, and the view is open 1.3 s after the release.
    platform::Input::PressButton("Use");
    w.Run(0.1);
    platform::Input::ReleaseButton("Use");
    w.Run(1.3);
    EXPECT_TRUE(w.ViewOpen());
    EXPECT_FALSE(w.plantButton->activeSelf());
}

TEST(BombPlanting, WithoutCatalogueRecordsNothingIsHeldOrOffered) {
    BombWorld w({.records = false});
    EXPECT_EQ(w.ctl->HasBomb(), 0);
    // Passing a number must not create a record: the count still reads 0 afterwards. The times
    // fall back to 100 s and 10 s in the same way, without a record to read.
    w.ctl->HasBomb(5);
    EXPECT_EQ(w.ctl->HasBomb(), 0);
    EXPECT_EQ(w.ctl->HasDefuseKit(), 0);
    EXPECT_EQ(w.ctl->ExplosionTime(), 100.0f);
    EXPECT_EQ(w.ctl->DefuseTime(), 10.0f);
    w.point->OnPlayerContact(true);
    w.ctl->OnDefuseButtonClick(true);
    w.Run(2);
    EXPECT_TRUE(w.offers.empty());
    EXPECT_FALSE(w.closeUp->activeSelf());
}

TEST(BombPlanting, TimeUpgradesReplaceTheDefaultTimes) {
    struct Case {
        float bombTime, kitTime, explosion, defuse;
    };
    // Only a value above zero replaces a default. Upgrades of 30 and 40 are used as they are,
    // while 0, -5 and -1 give 100 s for the explosion and 10 s for the defuse.
    for (Case c : {Case{0, 0, 100, 10}, Case{30, 40, 30, 40}, Case{-5, -1, 100, 10}}) {
        SCOPED_TRACE(c.kitTime);
        BombWorld w({.bombTime = c.bombTime, .kitTime = c.kitTime});
        EXPECT_EQ(w.ctl->ExplosionTime(), c.explosion);
        EXPECT_EQ(w.ctl->bombExplosionTime, c.explosion) << "taken when the controller starts";
        EXPECT_EQ(w.ctl->DefuseTime(), c.defuse);
    }
}

TEST(BombBlast, HitsByDistanceAndThePlayersOwnBlastEndsNothing) {
    struct Case {
        float radius, distance, damage;
    };
    // The rows fit radius / distance * 50: 10 / 5 * 50 = 100 and 10 / 2.5 * 50 = 200. Distance 0
    // gives radius * 50 = 500 instead of a division by zero. The row with 8 m against a 4 m radius
    // still gives 25, so the cut-off at the radius is not part of this function.
    for (Case c : {Case{10, 5, 100}, Case{10, 0, 500}, Case{10, 2.5f, 200}, Case{4, 8, 25}})
        EXPECT_FLOAT_EQ(PlantedBombBehaviour::BlastDamage(c.radius, c.distance), c.damage)
            << c.radius << " m radius, " << c.distance << " m";

    BombWorld w;
    auto character = [&](glm::vec3 at) -> Health& {
        platform::GameObject& o = w.world.Create("character");
        o.transform().SetPosition(at);
        // The blast finds its victims through physics, so each character needs a collider. The
        // health of 1000 set below exceeds the largest damage here, 500, so the exact loss can be
        // read from what is left.
        o.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.2f));
        Health& h = o.AddComponent<Health>();
        h.health = 1000;
        return h;
    };
    Health& near = character({45, 0, 0});
    Health& centre = character({40, 0, 0});
    Health& far = character({60, 0, 0});
    platform::GameObject& o = w.world.Create("Bomb");
    o.transform().SetPosition({40, 0, 0});
    auto& bomb = o.AddComponent<PlantedBombBehaviour>();
    bomb.hitRadius = 10;
    w.Run(0.1);  // the physics world knows the characters
    // The bomb is armed directly, without the planting view: 1 s to the blast, and true marks it
    // as the player's own. That flag comes back in the Blast event, and neither mission event
    // follows.
    bomb.SetDetail("123", 1.0f, glm::vec3(0), true);
    w.Run(1.2);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_FLOAT_EQ(near.health, 900);
    EXPECT_FLOAT_EQ(centre.health, 500) << "at the bomb itself: hitRadius * 50";
    EXPECT_FLOAT_EQ(far.health, 1000) << "20 m is outside the radius";
    EXPECT_EQ(w.actions.back(), std::make_pair(State::Blast, true));
    EXPECT_EQ(w.failed + w.completed, 0);
}

TEST(EnemyBomb, ItsBlastFailsTheMission) {
    BombWorld w;
    PlantedBombBehaviour& bomb = w.EnemyBomb(5);
    EXPECT_TRUE(bomb.planted()) << "it counts from the moment its wave wakes it";
    EXPECT_EQ(w.actions.back(), std::make_pair(State::Planted, false));
    EXPECT_EQ(bomb.digits(), "2354912584");
    w.Run(1);
    EXPECT_TRUE(w.hud->timerVisible());
    EXPECT_EQ(w.hud->timerText(), "00 : 04");
    bomb.OnPlayerContact(true);  // he stands at it without a defuse
    // With the 1 s already run this makes 5.2 s, just past the bomb's 5 s. The contact is never
    // ended, so the defuse button has to be hidden by the blast itself.
    w.Run(4.2);
    EXPECT_EQ(w.failed, 1);
    EXPECT_FALSE(w.defuseButton->activeSelf()) << "no defuse button for a bomb that went off";
    EXPECT_TRUE(AdsManager::HasEvent("Failed_Bomb_Blast"));
    EXPECT_FALSE(bomb.gameObject().activeSelf());
    EXPECT_FALSE(w.hud->timerVisible());
    EXPECT_EQ(w.completed, 0);
}

TEST(EnemyBomb, BeepsEveryThreeSecondsThenFast) {
    struct Case {
        float seconds;
        int beeps, fast;
    };
    // The bomb beeps at 0 s and then every 3 s. A 16 s bomb beeps slowly at 0, 3, 6 and 9 s, and
    // the next beep, with 4 s left, is already a fast one. A 10 s bomb beeps slowly at 0 and 3 s,
    // and a 4 s bomb starts with a fast beep.
    for (Case c : {Case{16, 4, 2}, Case{10, 2, 2}, Case{4, 0, 2}}) {
        SCOPED_TRACE(c.seconds);
        BombWorld w;
        PlantedBombBehaviour& bomb = w.EnemyBomb(c.seconds);
        // The two counts are added because the first beep of the 4 s bomb is a fast one.
        EXPECT_EQ(bomb.beepCount() + bomb.fastBeepCount(), 1) << "the first beep at once";
        // Stops 0.1 s before the blast, so the counts are read while the bomb is still running.
        w.Run(c.seconds - 0.1);
        EXPECT_EQ(bomb.beepCount(), c.beeps);
        EXPECT_EQ(bomb.fastBeepCount(), c.fast);
    }
}

TEST(EnemyBomb, ContactShowsTheDefuseButtonUntilDefused) {
    BombWorld w;
    PlantedBombBehaviour& bomb = w.EnemyBomb(30);
    Orvane::PlayerContact* contact = bomb.gameObject().GetComponent<Orvane::PlayerContact>();
    // The bomb component is the contact itself, so looking it up by its base type has to return
    // the same object.
    ASSERT_EQ(contact, &bomb);
    EXPECT_EQ(contact->contactKind(), Orvane::PlayerContact::Kind::EnemyBomb);
    EXPECT_TRUE(contact->acceptsContact());
    contact->OnPlayerContact(true);
    EXPECT_TRUE(w.defuseButton->activeSelf());
    contact->OnPlayerContact(false);
    EXPECT_FALSE(w.defuseButton->activeSelf());
    EXPECT_TRUE(bomb.DefuseBomb());
    EXPECT_FALSE(bomb.DefuseBomb()) << "a bomb is defused once";
    EXPECT_FALSE(contact->acceptsContact());
    EXPECT_EQ(w.completed, 1);
}

TEST(Defusing, CompletesTheMissionAndALaterBlastChangesNothing) {
    BombWorld w;
    // Thirty seconds leaves room for both holds: 9 s, a pause of 0.5 s and 10.2 s add up to 19.7
    // s, so the bomb cannot go off before it is defused.
    PlantedBombBehaviour& bomb = w.EnemyBomb(30);
    bomb.OnPlayerContact(true);
    platform::Input::PressButton("Use");
    w.Run(0.5);
    EXPECT_TRUE(w.defuseBar->gameObject().activeSelf());
    EXPECT_EQ(w.defuseBar->titleText(), "Defusing....");
    w.Run(8.5);
    platform::Input::ReleaseButton("Use");  // let go at 9 s of 10
    w.Run(0.5);
    EXPECT_FALSE(bomb.defused());
    EXPECT_FALSE(w.defuseBar->gameObject().activeSelf());

    platform::Input::PressButton("Use");
    w.Run(9.5);
    EXPECT_FALSE(bomb.defused()) << "the second hold starts from 0";
    w.Run(0.7);
    EXPECT_TRUE(bomb.defused());
    EXPECT_EQ(w.defuseBar->titleText(), "Bomb Has Been Defused..");
    EXPECT_EQ(w.defuseBar->fill(), 1.0f);
    EXPECT_FALSE(w.defuseButton->activeSelf());
    EXPECT_EQ(w.completed, 1);
    EXPECT_EQ(w.Amount(ItemType::DefuseKit), 1.0f) << "one kit for the whole defuse";
    w.Run(1.1);
    platform::Input::ReleaseButton("Use");
    EXPECT_FALSE(w.defuseBar->gameObject().activeSelf());
    EXPECT_EQ(w.Stat(StatType::BombDefuse), 1);

    const int beeps = bomb.beepCount() + bomb.fastBeepCount();
    // About 20.8 s have passed since the bomb woke, so this run ends near 40.8 s, well beyond its
    // 30 s. A countdown still running would have failed the mission by then.
    w.Run(20);  // past the bomb's own time
    EXPECT_EQ(w.failed, 0);
    EXPECT_TRUE(bomb.gameObject().activeSelf());
    EXPECT_EQ(bomb.beepCount() + bomb.fastBeepCount(), beeps) << "a defused bomb is silent";
}

TEST(Defusing, TakesTheKitsTime) {
    for (float kitTime : {0.0f, 40.0f}) {
        SCOPED_TRACE(kitTime);
        const float needed = kitTime > 0 ? kitTime : 10.0f;
        BombWorld w({.kitTime = kitTime});
        // The bomb's 60 s outlast the longer of the two defuses, 40 s, so a blast cannot
        // interfere.
        PlantedBombBehaviour& bomb = w.EnemyBomb(60);
        bomb.OnPlayerContact(true);
        w.ctl->OnDefuseButtonClick(true);
        w.Run(needed - 0.2f);
        EXPECT_FALSE(bomb.defused());
        EXPECT_NEAR(w.ctl->defuseNeeded(), needed, 1e-4);
        w.Run(0.4);
        EXPECT_TRUE(bomb.defused());
    }
}

TEST(Defusing, ABlastDuringTheHoldFailsAndSpendsNoKit) {
    BombWorld w;
    PlantedBombBehaviour& bomb = w.EnemyBomb(5);
    bomb.OnPlayerContact(true);
    w.ctl->OnDefuseButtonClick(true);
    w.Run(5.3);
    EXPECT_EQ(w.failed, 1);
    // The hold has now lasted 12.3 s, more than the 10 s a defuse takes. Without the blast it
    // would have completed and spent a kit.
    w.Run(7);  // the hold runs to its end
    EXPECT_EQ(w.completed, 0);
    EXPECT_EQ(w.Amount(ItemType::DefuseKit), 2.0f);
    EXPECT_EQ(w.Stat(StatType::BombDefuse), 0);
    EXPECT_FALSE(w.defuseBar->gameObject().activeSelf());
    EXPECT_NE(w.defuseBar->titleText(), "Bomb Has Been Defused..");
}

TEST(Defusing, WithoutAPlantedBombSpendsNoKit) {
    BombWorld w;
    w.ctl->OnDefuseButtonClick(true);
    // Longer than the default 10 s defuse, so a hold that ran without a bomb would have finished
    // and changed the kit count or the statistic.
    w.Run(12);
    EXPECT_EQ(w.Amount(ItemType::DefuseKit), 2.0f);
    EXPECT_EQ(w.Stat(StatType::BombDefuse), 0);
    EXPECT_EQ(w.completed, 0);
    EXPECT_FALSE(w.defuseBar->gameObject().activeSelf());
}

TEST(Defusing, WithoutKitsThePressOpensTheOfferAndTheReleaseNothing) {
    BombWorld w({.kits = 0});
    PlantedBombBehaviour& bomb = w.EnemyBomb(30);
    bomb.OnPlayerContact(true);
    w.ctl->OnDefuseButtonClick(true);
    ASSERT_EQ(w.offers.size(), 1u);
    EXPECT_EQ(w.offers[0]->type, ItemType::DefuseKit);
    // The button handler is called for press and release alike, and only the press may open the
    // offer, so the count must stay at 1.
    w.ctl->OnDefuseButtonClick(false);
    EXPECT_EQ(w.offers.size(), 1u);
    w.Run(11);
    EXPECT_FALSE(w.ctl->defusing());
    EXPECT_FALSE(bomb.defused());
}

}  // namespace
