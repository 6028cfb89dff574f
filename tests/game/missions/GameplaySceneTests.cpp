// The gameplay scene data: one valid mission handler per running number, difficulty that rises over
// the assault campaign, and every mission playable from its first wave to its last.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/ai/GangsterHeli.h"
#include "game/ai/StaticEnemy.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/core/Generic.h"
#include "game/gameplay/GameController.h"
#include "game/missions/GameTutorial.h"
#include "game/missions/MissionHandler.h"
#include "game/player/Health.h"
#include "game/services/AdsManager.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/GoingToDie.h"
#include "game/ui/ProgressUI.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/store/Prefs.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/Button.h"
#include "tests/support/CommandoWorld.h"
#include "tests/support/TempDir.h"

using Orvane::GameController;
using Orvane::GamePlayUI;
using Orvane::Enum::GameType;
using Orvane::Missions::MissionHandler;
using WaveType = MissionHandler::WaveType;

namespace {

// The scene as the menu opens it: the kept game state carries the chosen campaign and mission.
struct LoadedScene {
    platform::World world;
    GameController* gc = nullptr;
    platform::DataErrors errors;

    // no = 0 opens the scene on its own, without the menu's state.
    LoadedScene(GameType campaign, int no) {
        RegisterGameTypes(platform::TypeRegistry::Get());
        AdsManager::ClearRecords();
        world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
        world.Frame(0.02f);
        if (no > 0) {
            Generic& state = world.Create("menu state").AddComponent<Generic>();
            state.gameData.gameType = campaign;
            state.gameData.detail.selectedMission.No = no;
        }
        platform::SceneDocument doc;
        if (!platform::SceneLoader::ParseScene("Gameplay", doc, errors)) return;
        if (platform::SceneLoader::Instantiate(world, doc, errors).empty()) return;
        world.Frame(0.02f);
        world.Frame(0.02f);
        gc = GameController::Instance();
    }
    std::vector<TDKAI_Brain*> Alive() {
        std::vector<TDKAI_Brain*> out;
        for (TDKAI_Brain* b : world.FindObjectsOfType<TDKAI_Brain>())
            if (!b->IsDead()) out.push_back(b);
        return out;
    }
};

// The scene as a player meets it: the game's input bindings fed by a script, and a profile on disk,
// so the next run of the scene sees what this one stored.
struct PlayedScene {
    static constexpr float kFrame = 1.0f / 60.0f;
    platform::World world;
    GameController* gc = nullptr;
    platform::DataErrors errors;

    PlayedScene(GameType campaign, const std::filesystem::path& profile) {
        AdsManager::ClearRecords();
        testsupport::SetUpCommandoWorld(world, errors);
        platform::StoreOpenResult opened = platform::Store::Open(profile / "profile.db");
        EXPECT_TRUE(opened) << opened.error;
        world.AddSystem<platform::StoreSystem>(std::move(opened.store));
        world.Frame(kFrame);
        Generic& state = world.Create("menu state").AddComponent<Generic>();
        state.gameData.gameType = campaign;
        state.gameData.detail.selectedMission.No = 1;
        platform::SceneDocument doc;
        if (!platform::SceneLoader::ParseScene("Gameplay", doc, errors)) return;
        if (platform::SceneLoader::Instantiate(world, doc, errors).empty()) return;
        world.NotifySceneLoaded();
        world.Frame(kFrame);
        gc = GameController::Instance();
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) world.Frame(kFrame);
    }
    void Play(std::shared_ptr<platform::ScriptedInput> script) {
        world.GetSystem<platform::InputSystem>()->input().SetScript(std::move(script));
    }
    // Holds `button` for `seconds`, then lets go.
    void Hold(const char* button, float seconds) {
        auto script = std::make_shared<platform::ScriptedInput>();
        script->Press(0, button).Release(static_cast<int>(seconds / kFrame), button);
        Play(script);
        Seconds(seconds + 0.2f);
    }
    void Tap(const char* button) {
        auto script = std::make_shared<platform::ScriptedInput>();
        script->Tap(0, button);
        Play(script);
        Seconds(0.2f);
    }
    // The mission starts once the camera has flown in behind the commando.
    bool WaitForTheStart() {
        for (int i = 0; i < 20 * 60 && !gc->gameTutorial->IsRunning(); ++i) world.Frame(kFrame);
        return gc->gameTutorial->IsRunning();
    }
    void KillEveryEnemy() {
        for (TDKAI_Brain* b : world.FindObjectsOfType<TDKAI_Brain>())
            if (!b->IsDead()) b->gameObject().SendMessage("Death");
        for (Orvane::StaticEnemy* gunman : world.FindObjectsOfType<Orvane::StaticEnemy>())
            gunman->gameObject().SendMessage("Death");  // the rooftop snipers and rocket gunners
        Seconds(0.2f);
    }
};

std::string Errors(const platform::DataErrors& errors) {
    std::string s;
    for (const auto& e : errors) s += e.ToString() + "\n";
    return s;
}

bool EndsTheMissionItself(WaveType t) {
    return t == WaveType::Hostage || t == WaveType::BombDefuse || t == WaveType::Escape ||
           t == WaveType::DestroyHeli;
}
// Waves with nobody to shoot whose own component ends the mission (rescue, defuse, the escape).
bool WaitsForItsObjective(WaveType t) {
    return t == WaveType::Hostage || t == WaveType::BombDefuse || t == WaveType::Escape;
}
bool PlacedEnemies(WaveType t) {
    return t == WaveType::Sniper || t == WaveType::RPG || t == WaveType::DestroyHeli;
}

}  // namespace

TEST(GameplayScene, EveryRunningNumberHasAValidHandler) {
    LoadedScene s(GameType::Assualt, 1);
    ASSERT_TRUE(s.errors.empty()) << Errors(s.errors);
    ASSERT_NE(s.gc, nullptr);
    ASSERT_EQ(s.gc->missions.size(), 30u);
    EXPECT_TRUE(s.gc->mainPlayer && s.gc->mainCamera && s.gc->gameBox && s.gc->goingToDie &&
                s.gc->offScreenIndicator);
    EXPECT_TRUE(s.gc->gameplayUI && s.gc->inputControl && s.gc->gameTutorial && s.gc->ivAction);
    EXPECT_FALSE(s.gc->goingToDie->gameObject().activeSelf());
    for (size_t m = 0; m < s.gc->missions.size(); ++m) {
        SCOPED_TRACE("running number " + std::to_string(m + 1));
        MissionHandler* h = s.gc->missions[m].get();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->gameObject().activeSelf(), m == 0);
        EXPECT_TRUE(h->indicator && h->playerStartTransform && h->rescueVehicle && h->vehicleStartPoint &&
                    h->vehicleCompletePoint);
        ASSERT_FALSE(h->waves.empty());
        for (size_t w = 0; w < h->waves.size(); ++w) {
            SCOPED_TRACE("wave " + std::to_string(w));
            const MissionHandler::Wave& wave = h->waves[w];
            EXPECT_TRUE(wave.indicatorPoint);
            int count = static_cast<int>(wave.waveEnemies.size());
            if (count > 0) {
                ASSERT_TRUE(wave.wayPointParent);
                EXPECT_GE(wave.wayPointParent->childCount(), count);
            }
            for (const auto& e : wave.waveEnemies) {
                EXPECT_TRUE(e.spawnPoint);
                if (wave.currentType == WaveType::Simple) {
                    EXPECT_EQ(e.enemyPrefab, "Enemy");
                }
                if (PlacedEnemies(wave.currentType)) {
                    ASSERT_TRUE(e.enemyObject);
                    EXPECT_FALSE(e.enemyObject->activeSelf());
                    // A rooftop gunman, a gunship, or a foot gangster standing in for one.
                    const platform::GameObject& placed = *e.enemyObject;
                    EXPECT_TRUE(placed.GetComponent<Orvane::StaticEnemy>() ||
                                placed.GetComponent<GangsterHeli>() || placed.GetComponent<TDKAI_Brain>())
                        << placed.id;
                }
            }
            if (EndsTheMissionItself(wave.currentType)) {
                EXPECT_EQ(w + 1, h->waves.size());
            }
        }
    }
}

TEST(GameplayScene, OpenedWithoutTheMenuItPlaysTheFirstAssaultMission) {
    LoadedScene s(GameType::Assualt, 0);
    ASSERT_TRUE(s.errors.empty()) << Errors(s.errors);
    Generic* state = Generic::Instance();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(&state->gameObject(), s.world.Find("Game State"));
    EXPECT_EQ(state->gameData.TotalMissions(), 20);  // the scene's own copy loaded the data asset
    EXPECT_EQ(s.gc->missionNo, 1);
    EXPECT_EQ(s.gc->missionHandler.get(), s.gc->missions[0].get());
    s.gc->StartGame();
    EXPECT_TRUE(s.gc->gameTutorial->IsRunning());
    EXPECT_EQ(s.gc->gameTutorial->currentType, Orvane::GameTutorial::StepType::Controls);
}

// The HUD's health bar is hidden behind the opening; once the mission runs it follows the hits.
TEST(GameplayScene, TheHealthBarFollowsTheCommandosHealthAfterTheOpening) {
    LoadedScene s(GameType::Assualt, 2);
    ASSERT_TRUE(s.errors.empty()) << Errors(s.errors);
    s.world.Frame(0.02f);
    s.gc->StartGame();
    for (int i = 0; i < 10; ++i) s.world.Frame(0.02f);
    Health* health = s.gc->mainPlayer ? s.gc->mainPlayer->GetComponent<Health>() : nullptr;
    ASSERT_NE(health, nullptr);
    health->Takedamage(health->maxHealth * 0.4f);
    for (int i = 0; i < 40; ++i) s.world.Frame(0.02f);
    platform::GameObject* bar = s.world.Find("HealthBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->GetComponent<Orvane::ProgressUI>()->fill(), 0.6f, 0.01f);
}

TEST(GameplayScene, MenuStateKeepsItsRoleOverTheScenesCopy) {
    LoadedScene s(GameType::Sniper, 4);
    ASSERT_TRUE(s.errors.empty()) << Errors(s.errors);
    EXPECT_EQ(s.world.Find("Game State"), nullptr);  // the scene's copy removed itself
    EXPECT_EQ(&Generic::Instance()->gameObject(), s.world.Find("menu state"));
    EXPECT_EQ(s.gc->missionNo, 24);
    EXPECT_TRUE(AdsManager::HasEvent("Start_Sniper"));
}

TEST(GameplayScene, AssaultMissionsGrowHarder) {
    LoadedScene s(GameType::Assualt, 1);
    ASSERT_TRUE(s.errors.empty()) << Errors(s.errors);
    std::vector<int> enemies, waves;
    std::vector<WaveType> firstSeenTypes;
    int firstSpecialMission = 0;
    for (int m = 0; m < 20; ++m) {
        MissionHandler* h = s.gc->missions[static_cast<size_t>(m)].get();
        enemies.push_back(h->getMissionEnemies());
        waves.push_back(static_cast<int>(h->waves.size()));
        for (const auto& w : h->waves) {
            if (w.currentType != WaveType::Simple && !firstSpecialMission) firstSpecialMission = m + 1;
            if (std::find(firstSeenTypes.begin(), firstSeenTypes.end(), w.currentType) ==
                firstSeenTypes.end())
                firstSeenTypes.push_back(w.currentType);
        }
    }
    auto sum = [](const std::vector<int>& v, int from, int to) {
        int n = 0;
        for (int i = from; i < to; ++i) n += v[static_cast<size_t>(i)];
        return n;
    };
    // The first five missions, laid out in the city, build up from a handful of gangsters in two waves
    // to about 25 in three.
    EXPECT_LE(*std::max_element(waves.begin(), waves.begin() + 5), 3);
    EXPECT_LE(enemies[0], 6);
    EXPECT_EQ(waves[0], 2);
    for (int m = 1; m < 5; ++m)
        EXPECT_GT(enemies[static_cast<size_t>(m)], enemies[static_cast<size_t>(m - 1)]) << m;
    EXPECT_GE(enemies[4], 20);
    EXPECT_LT(sum(enemies, 5, 10), sum(enemies, 10, 15));
    EXPECT_LT(sum(enemies, 10, 15), sum(enemies, 15, 20));
    EXPECT_GE(firstSpecialMission, 5);
    for (WaveType t : {WaveType::BombPlant, WaveType::Hostage, WaveType::Sniper, WaveType::RPG})
        EXPECT_NE(std::find(firstSeenTypes.begin(), firstSeenTypes.end(), t), firstSeenTypes.end())
            << static_cast<int>(t);
}

TEST(GameplayScene, EveryMissionPlaysThroughItsWaves) {
    for (int running = 1; running <= 30; ++running) {
        SCOPED_TRACE("running number " + std::to_string(running));
        bool sniper = running > 20;
        LoadedScene s(sniper ? GameType::Sniper : GameType::Assualt, sniper ? running - 20 : running);
        ASSERT_TRUE(s.errors.empty()) << Errors(s.errors);
        ASSERT_EQ(s.gc->missionNo, running);
        MissionHandler* h = s.gc->missionHandler.get();
        ASSERT_EQ(h, s.gc->missions[static_cast<size_t>(running - 1)].get());
        ASSERT_TRUE(h->gameObject().activeSelf());
        s.gc->StartGame();
        const int waves = static_cast<int>(h->waves.size());
        std::set<platform::GameObject*> shot;  // placed gunmen already brought down
        // Play as a player would: shoot whoever is there, plant the bomb, walk to the marker.
        for (int step = 0; step < 500 && !s.gc->IsGameEnd; ++step) {
            s.world.Frame(0.05f);
            auto alive = s.Alive();
            platform::GameObject* gunman = nullptr;  // a woken rooftop gunman or gunship still up
            for (int w = 0; w < h->currentWaveIndex() && !gunman; ++w)
                for (const auto& e : h->waves[static_cast<size_t>(w)].waveEnemies)
                    if (e.enemyObject && e.enemyObject->activeInHierarchy() &&
                        !shot.count(e.enemyObject.get()) && !e.enemyObject->GetComponent<TDKAI_Brain>()) {
                        gunman = e.enemyObject.get();
                        break;
                    }
            GamePlayUI& hud = *s.gc->gameplayUI;
            // The HUD countdown is the bomb wave's only while that wave waits (a hostage runs its own).
            const bool planting =
                h->currentWaveIndex() > 0 &&
                h->waves[static_cast<size_t>(h->currentWaveIndex() - 1)].currentType == WaveType::BombPlant;
            if (planting && hud.timerVisible() && GamePlayUI::TimerEvent().HasSubscribers()) {
                hud.StopTimer();
            } else if (h->isWaitingForMarker()) {
                h->ReachedOnPoint();
            } else if (!alive.empty()) {
                alive.front()->gameObject().SendMessage("Death");
            } else if (gunman) {
                shot.insert(gunman);
                gunman->SendMessage("Death");
            } else if (h->currentWaveIndex() >= waves) {
                s.world.Frame(0.5f);
            }
        }
        WaveType last = h->waves.back().currentType;
        EXPECT_EQ(h->currentWaveIndex(), waves);
        EXPECT_EQ(h->KillCount(), h->getMissionEnemies());
        if (WaitsForItsObjective(last)) {
            // Its own objective ends it (the hostage's countdown, the escape's flight, the bomb's blast),
            // never the handler's completion after the last wave.
            EXPECT_FALSE(AdsManager::HasEvent("AutoCompleted"));
        } else {
            EXPECT_TRUE(s.gc->IsGameEnd);
            EXPECT_TRUE(AdsManager::HasEvent("AutoCompleted"));
            EXPECT_FALSE(AdsManager::HasEvent("Bomb Planting Time Over"));
        }
    }
}

// Every step of each campaign's tutorial is reported by what the player does: the shoulder dialog,
// aiming (the fire control held) or zooming, clearing the wave and walking to the marker. The last
// step stores the campaign's flag, so the next run of the mission starts without the tutorial.
TEST(GameplayScene, PlayingThroughTheTutorialStoresItsFlagAndTheNextRunSkipsIt) {
    using Step = Orvane::GameTutorial::StepType;
    struct Case {
        GameType campaign;
        const char* flag;  // the keys are crossed: the assault tutorial writes "SniperTutorial"
    };
    for (Case c : {Case{GameType::Assualt, "SniperTutorial"}, Case{GameType::Sniper, "AssualtTutorial"}}) {
        SCOPED_TRACE(c.flag);
        testsupport::TempDir profile;
        {
            PlayedScene s(c.campaign, profile.path());
            ASSERT_TRUE(s.errors.empty()) << Errors(s.errors);
            ASSERT_TRUE(s.gc);
            ASSERT_TRUE(s.WaitForTheStart());
            Orvane::GameTutorial& tutorial = *s.gc->gameTutorial;
            for (int guard = 0; guard < 10 && tutorial.IsRunning(); ++guard) {
                const Step step = tutorial.currentType;
                SCOPED_TRACE(static_cast<int>(step));
                switch (step) {
                    case Step::Controls: {
                        platform::GameObject* left = s.world.FindById("shoulderLeft");
                        ASSERT_TRUE(left && left->GetComponent<platform::Button>());
                        left->GetComponent<platform::Button>()->onClick.Invoke();
                        break;
                    }
                    case Step::Aim:
                        s.Hold("Fire1", 0.5f);
                        break;
                    case Step::Zoom:
                        s.Tap("Zoom");
                        break;
                    case Step::Fire:
                        s.KillEveryEnemy();
                        break;
                    case Step::Next: {
                        platform::GameObject* marker = s.gc->missionHandler->indicator.get();
                        ASSERT_TRUE(marker && marker->activeInHierarchy());
                        s.gc->mainPlayer->transform().SetPosition(marker->transform().position());
                        s.Seconds(0.2f);
                        break;
                    }
                    case Step::None:
                        FAIL() << "a running tutorial with no step";
                }
                EXPECT_NE(tutorial.currentType, step) << "the step was not reported";
                if (tutorial.currentType == step) break;
            }
            EXPECT_FALSE(tutorial.IsRunning());
            EXPECT_TRUE(s.gc->IsTutorialCompleted());
            s.world.Frame(PlayedScene::kFrame);  // the frame's sets reach the profile
        }
        PlayedScene again(c.campaign, profile.path());
        ASSERT_TRUE(again.gc);
        EXPECT_EQ(platform::Prefs::GetInt(c.flag, 0), 1);
        EXPECT_TRUE(again.gc->IsTutorialCompleted());
        again.gc->StartGame();
        EXPECT_FALSE(again.gc->gameTutorial->IsRunning()) << "the tutorial is not replayed";
    }
}
