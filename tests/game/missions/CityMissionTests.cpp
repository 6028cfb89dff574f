// The missions laid out in the city: every mission's objective objects (bomb sites, enemy bombs,
// hostages, the escaping gangster) and placed gunmen wait inactive until their wave starts and are
// awake once it has, the objectives stand on the navigation mesh, and the data checker catches an
// objective or the spot it runs to out of reach and a wave of gunmen short of its placed enemies.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/GameTypes.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/core/Generic.h"
#include "game/gameplay/GameController.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/MissionPointChecks.h"
#include "game/missions/SceneLevel.h"
#include "game/missions/WaveObjects.h"
#include "game/services/AdsManager.h"
#include "game/ui/GamePlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/nav/NavSystem.h"
#include "platform/store/StoreSystem.h"

using Orvane::GameController;
using Orvane::GamePlayUI;
using Orvane::Enum::GameType;
using Orvane::Missions::MissionHandler;
using Orvane::Missions::WaveObjects;
using WaveType = MissionHandler::WaveType;

namespace {

std::string Report(const platform::DataErrors& errors) {
    std::string s;
    for (const auto& e : errors) s += e.ToString() + "\n";
    return s;
}

bool PlacesItsEnemies(WaveType t) {
    return t == WaveType::Sniper || t == WaveType::RPG || t == WaveType::DestroyHeli;
}

// What one wave brings into play besides spawned gangsters.
struct WaveWakes {
    // Held by reference: a gunman shot dead may be cleared away while the mission runs.
    std::vector<platform::Ref<platform::GameObject>> objectives;  // woken by the mission's WaveObjects
    std::vector<platform::Ref<platform::GameObject>> placed;      // the wave's placed gunmen
};

std::vector<WaveWakes> WakesOf(MissionHandler& h) {
    std::vector<WaveWakes> wakes(h.waves.size());
    for (size_t w = 0; w < h.waves.size(); ++w)
        if (PlacesItsEnemies(h.waves[w].currentType))
            for (const auto& e : h.waves[w].waveEnemies) wakes[w].placed.push_back(e.enemyObject);
    for (WaveObjects* wo : h.gameObject().GetComponents<WaveObjects>())
        for (const WaveObjects::Entry& e : wo->entries)
            for (const auto& o : e.objects)
                if (e.wave >= 0 && e.wave < static_cast<int>(wakes.size()))
                    wakes[static_cast<size_t>(e.wave)].objectives.push_back(o);
    return wakes;
}

// Waves before `started` have begun, the others not: their objects are awake or asleep accordingly.
void ExpectAwakeUpTo(const std::vector<WaveWakes>& wakes, int started, const char* when) {
    for (size_t w = 0; w < wakes.size(); ++w) {
        const bool begun = static_cast<int>(w) < started;
        for (const auto& o : wakes[w].objectives) {
            ASSERT_TRUE(o) << "wave " << w + 1 << ": an objective is missing";
            EXPECT_EQ(o->activeSelf(), begun) << when << ": wave " << w + 1 << "'s " << o->name;
        }
        if (begun) continue;  // once shot a gunman may be cleared away; until his wave he waits asleep
        for (const auto& o : wakes[w].placed) {
            ASSERT_TRUE(o) << "wave " << w + 1 << ": a placed enemy is missing";
            EXPECT_FALSE(o->activeSelf()) << when << ": wave " << w + 1 << "'s " << o->name;
        }
    }
}

}  // namespace

TEST(CityMissions, EachMissionWakesItsObjectivesAndGunmenAtTheirWaveAndTheyStandOnTheMesh) {
    RegisterGameTypes(platform::TypeRegistry::Get());
    platform::SceneDocument doc;
    platform::DataErrors errors;
    ASSERT_TRUE(platform::SceneLoader::ParseScene("Gameplay", doc, errors)) << Report(errors);
    // The scene's level alone, as the data checker builds it, gives the mesh the objectives are held to.
    Orvane::Missions::SceneLevel level(doc, errors);
    ASSERT_TRUE(level.ready()) << Report(errors);

    for (int running = 6; running <= 30; ++running) {
        SCOPED_TRACE("running number " + std::to_string(running));
        const bool sniper = running > 20;
        AdsManager::ClearRecords();
        platform::World world;
        world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
        world.Frame(0.02f);
        Generic& state = world.Create("menu state").AddComponent<Generic>();
        state.gameData.gameType = sniper ? GameType::Sniper : GameType::Assualt;
        state.gameData.detail.selectedMission.No = sniper ? running - 20 : running;
        platform::DataErrors loadErrors;
        ASSERT_FALSE(platform::SceneLoader::Instantiate(world, doc, loadErrors).empty())
            << Report(loadErrors);
        // Laid out asleep: the controller's first frame starts the mission's first wave.
        GameController* gc = GameController::Instance();
        ASSERT_NE(gc, nullptr);
        ASSERT_EQ(gc->missions.size(), 30u);
        MissionHandler* h = gc->missions[static_cast<size_t>(running - 1)].get();
        ASSERT_NE(h, nullptr);
        const std::vector<WaveWakes> wakes = WakesOf(*h);
        for (size_t w = 0; w < wakes.size(); ++w) {
            const WaveType type = h->waves[w].currentType;
            // Every objective kind brings its object; every gunman wave its gunmen, one per enemy.
            const bool hasObjective = type == WaveType::BombPlant || type == WaveType::BombDefuse ||
                                      type == WaveType::Hostage || type == WaveType::Escape;
            EXPECT_EQ(!wakes[w].objectives.empty(), hasObjective) << "wave " << w + 1;
            EXPECT_EQ(wakes[w].placed.size(), PlacesItsEnemies(type) ? h->waves[w].waveEnemies.size() : 0u);
            for (const auto& o : wakes[w].objectives) {
                ASSERT_TRUE(o);
                platform::GameObject* inLevel = level.world().FindById(o->id);
                ASSERT_NE(inLevel, nullptr) << o->id;
                const glm::vec3 p = inLevel->transform().position();
                const auto hit = level.nav().SamplePosition(p, 0.5f);
                ASSERT_TRUE(hit) << o->id << " is off the navigation mesh";
                EXPECT_LT(glm::distance(glm::vec2(hit->position.x, hit->position.z), glm::vec2(p.x, p.z)),
                          0.3f)
                    << o->id;
            }
        }
        ExpectAwakeUpTo(wakes, 0, "before the start");

        world.Frame(0.02f);
        world.Frame(0.02f);
        ASSERT_EQ(gc->missionHandler.get(), h);
        gc->StartGame();
        ASSERT_GE(h->currentWaveIndex(), 1);
        ExpectAwakeUpTo(wakes, h->currentWaveIndex(), "at the start");
        // Play the waves through as the gameplay tests do: shoot whoever is there, stop the bomb
        // countdown, walk to the marker in the tutorial; check at each wave's start.
        const int waves = static_cast<int>(h->waves.size());
        int started = h->currentWaveIndex();
        std::set<platform::GameObject*> shot;  // placed gunmen already brought down
        for (int step = 0; step < 500 && !gc->IsGameEnd && h->currentWaveIndex() < waves; ++step) {
            world.Frame(0.05f);
            GamePlayUI& hud = *gc->gameplayUI;
            std::vector<TDKAI_Brain*> alive;
            for (TDKAI_Brain* b : world.FindObjectsOfType<TDKAI_Brain>())
                if (!b->IsDead()) alive.push_back(b);
            // The HUD countdown is the bomb wave's only while that wave waits (a hostage runs its own).
            const bool planting =
                h->currentWaveIndex() > 0 &&
                h->waves[static_cast<size_t>(h->currentWaveIndex() - 1)].currentType == WaveType::BombPlant;
            if (planting && hud.timerVisible() && GamePlayUI::TimerEvent().HasSubscribers())
                hud.StopTimer();
            else if (h->isWaitingForMarker())
                h->ReachedOnPoint();
            else if (!alive.empty())
                alive.front()->gameObject().SendMessage("Death");
            else
                for (int w = 0; w < h->currentWaveIndex(); ++w)  // a woken rooftop gunman or gunship
                    for (const auto& o : wakes[static_cast<size_t>(w)].placed)
                        if (o && o->activeInHierarchy() && !o->GetComponent<TDKAI_Brain>() &&
                            !shot.count(o.get())) {
                            shot.insert(o.get());
                            o->SendMessage("Death");
                            w = h->currentWaveIndex();
                            break;
                        }
            if (h->currentWaveIndex() != started) {
                started = h->currentWaveIndex();
                for (const auto& o : wakes[static_cast<size_t>(started - 1)].placed)
                    EXPECT_TRUE(o && o->activeSelf()) << "wave " << started << "'s gunmen are awake";
                ExpectAwakeUpTo(wakes, started, "a wave started");
            }
        }
        EXPECT_EQ(h->currentWaveIndex(), waves);
    }
}

TEST(CityMissions, TheCheckerFindsObjectivesAndTheirRoutesOutOfReachAndAGunmanWaveShortOfItsEnemies) {
    RegisterGameTypes(platform::TypeRegistry::Get());
    platform::SceneDocument doc;
    platform::DataErrors parse;
    ASSERT_TRUE(platform::SceneLoader::ParseFile(MISSIONS_FIXTURES "/CityObjectiveChecks.json", doc, parse))
        << Report(parse);
    platform::DataErrors errors;
    Orvane::Missions::CheckMissionPoints(doc, errors);
    struct Expected {
        const char* pointer;
        const char* message;
    };
    const std::vector<Expected> expected{
        {"/objects/2/components/0/waves/0",
         "mission \"Objectives\", wave 1 counts 2 enemies but only 1 is placed in the scene"},
        {"/objects/2/children/6",
         "mission \"Objectives\", wave 2: the objective \"bomb site\" at (40.00, 0.00, 1.00) cannot be "
         "reached on foot from the mission's start"},
        {"/objects/2/children/9",
         "mission \"Objectives\", wave 3: where the hostage \"hostage\" runs at (40.00, 0.00, -1.00) cannot "
         "be reached on foot from the mission's start"},
    };
    ASSERT_EQ(errors.size(), expected.size()) << Report(errors);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.pointer);
        bool found = false;
        for (const platform::DataError& got : errors)
            if (got.pointer == e.pointer) {
                found = true;
                EXPECT_EQ(got.message.rfind(e.message, 0), 0u) << got.message;
            }
        EXPECT_TRUE(found) << Report(errors);
    }
}
