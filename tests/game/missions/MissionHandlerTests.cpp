// The mission handler's wave sequence, driven the way the game drives it: enemies die through their
// "Death" message, the marker reports arrival, the HUD countdown reports its states.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "MissionScene.h"
#include "platform/core/Math.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "tests/support/TempDir.h"

using namespace missions_test;
using platform::Prefs;
using HudType = GamePlayUI::Type;

namespace {
// Compares with a tolerance, since positions are floats that may have passed through a parent
// transform.
bool At(const platform::GameObject& o, const glm::vec3& p) {
    return platform::math::Approximately(o.transform().position(), p);
}

// Notes where its object stands when it wakes, is enabled and starts, as a capsule or an agent would
// be created there.
struct SpawnProbe : platform::Component {
    // The -1 defaults keep a callback that never ran from being mistaken for one that ran at the
    // template's origin.
    glm::vec3 awake{-1}, enabled{-1}, started{-1};
    bool hadWaypoint = false;
    void Awake() override {
        awake = transform().position();
        // Read during Awake, so it is true only if the spawning code set the brain's waypoint
        // before waking the object. An object without a brain leaves it false.
        hadWaypoint =
            gameObject().GetComponent<TDKAI_Brain>() && gameObject().GetComponent<TDKAI_Brain>()->waypoint;
    }
    void OnEnable() override { enabled = transform().position(); }
    void Start() override { started = transform().position(); }
};

// Extra enemy templates in a data folder of the test's own, for the waves after wave 0 (whose
// enemies come from the real data before the folder is switched).
struct ExtraTemplates {
    // The old root is saved by the member initializer, before the constructor body switches it. On
    // destruction the body puts the root back first, and only then is the folder member destroyed.
    testsupport::TempDir dir{"orvane-missions"};
    std::filesystem::path oldRoot = platform::DataPaths::Root();
    ExtraTemplates() {
        // The type registry outlives this struct, and several tests and loop passes build one, so
        // the static flag limits the registration to the first.
        static bool registered = false;
        if (!registered) platform::TypeRegistry::Get().Component<SpawnProbe>("SpawnProbe");
        registered = true;
        std::filesystem::create_directories(dir / "templates");
        platform::DataPaths::SetRoot(dir.path());
    }
    void Add(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the template is
        // completely written before a wave can load it.
        std::ofstream(dir / ("templates/" + name + ".json")) << text;
    }
    // The cache is cleared along with the root; otherwise a later test could be handed a template
    // of the same name that was read from this folder.
    ~ExtraTemplates() {
        platform::DataPaths::SetRoot(oldRoot);
        platform::SceneLoader::ClearTemplateCache();
    }
};

// A bare enemy: the brain is what the handler gives its patrol to, and the probe records when that
// happens.
constexpr const char* kProbeEnemy =
    R"({"name": "Enemy", "tag": "Enemy", "components": [{"type": "TDKAI_Brain"}, {"type": "SpawnProbe"}]})";
}  // namespace

TEST(MissionHandler, KillWavesLeadToTheBombPlantCountdown) {
    MissionScene s({.waves = {{WaveType::Simple, 3}, {WaveType::Simple, 2}, {WaveType::BombPlant}}});
    // The total adds up the kill waves, 3 + 2, and the bomb wave contributes nothing to it.
    EXPECT_EQ(s.hud->enemyKillText(), "00 / 05");
    EXPECT_EQ(s.Enemies().size(), 3u);
    EXPECT_EQ(s.handler->enemies().size(), 3u);
    EXPECT_FALSE(s.hud->messageVisible());  // wave 0 is announced by the opening, not the HUD

    s.Kill(2);
    // The index is that of the next wave to start: it is 1 while wave 0 is being fought and
    // becomes 2 when the third kill starts wave 1.
    EXPECT_EQ(s.handler->currentWaveIndex(), 1);
    EXPECT_EQ(s.hud->enemyKillText(), "02 / 05");
    s.Kill(1);
    EXPECT_EQ(s.handler->currentWaveIndex(), 2);
    EXPECT_EQ(s.Enemies().size(), 2u);
    EXPECT_EQ(s.hud->messageTitle(), "next");
    EXPECT_EQ(s.hud->messageText(), "move to target point");
    EXPECT_TRUE(At(*s.marker, PointOf(1)));
    EXPECT_TRUE(s.marker->activeSelf());
    EXPECT_FALSE(s.box->visible());

    // These two kills bring the count to 5 and clear wave 1, so the bomb wave begins straight
    // away: its box opens and its 60 s countdown starts without an arrival at the marker.
    s.Kill(2);
    EXPECT_EQ(s.hud->enemyKillText(), "05 / 05");
    EXPECT_TRUE(s.box->visible());
    EXPECT_EQ(s.box->topBarText(), "Bomb Plant");
    EXPECT_EQ(s.box->shown().Title, "Bomb");
    EXPECT_EQ(s.box->shown().Detail, "Plant bomb on target point wiht in 45 seconds ");
    EXPECT_EQ(s.box->shown().Icon, "icons/bomb");
    EXPECT_FALSE(s.box->positiveVisible());
    EXPECT_FALSE(s.box->negativeVisible());
    EXPECT_TRUE(s.hud->timerVisible());
    EXPECT_EQ(s.hud->currentState(), GamePlayUI::TimerState::Continue);
    EXPECT_NEAR(s.hud->currentTime(), 60.0f, 0.05f);
    EXPECT_EQ(s.Enemies().size(), 0u);
}

TEST(MissionHandler, BombCountdownRunningOutFailsTheMission) {
    MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::BombPlant}, {WaveType::Simple, 1}}});
    s.Kill(1);
    ASSERT_TRUE(s.hud->timerVisible());
    s.Run(59.0);
    EXPECT_FALSE(s.gc->IsGameEnd);
    // Slightly less than one second is left and is cut to zero, so the text reaches 00 : 00 before
    // the countdown has ended. The failure depends on the Completed state, not on the text.
    EXPECT_EQ(s.hud->timerText(), "00 : 00");
    s.Run(1.1);
    EXPECT_TRUE(s.gc->IsGameEnd);
    EXPECT_TRUE(AdsManager::HasEvent("Bomb Planting Time Over"));
    EXPECT_FALSE(s.hud->timerVisible());
    EXPECT_EQ(s.handler->currentWaveIndex(), 2);  // the wave after the bomb never started
    // The handler has to drop its subscription when the countdown ends, or a later countdown's
    // states would be taken for the bomb's.
    EXPECT_FALSE(GamePlayUI::TimerEvent().HasSubscribers());
    // The game ends at once but the fail screen follows after a delay, so the screen is checked
    // 1.6 s later.
    s.Run(1.6);
    EXPECT_EQ(s.hud->currentType(), HudType::MissionFail);
}

TEST(MissionHandler, PlantingTheBombStopsTheCountdownAndStartsTheNextWave) {
    MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::BombPlant}, {WaveType::Simple, 2}}});
    s.Kill(1);
    s.Run(20);
    s.hud->StopTimer();    // the bomb controller's plant
    s.world.Frame(0.02f);  // the countdown notices the stop at its next check
    s.world.Frame(0.02f);
    EXPECT_EQ(s.handler->currentWaveIndex(), 3);
    EXPECT_EQ(s.Enemies().size(), 2u);
    EXPECT_FALSE(s.hud->timerVisible());
    EXPECT_FALSE(GamePlayUI::TimerEvent().HasSubscribers());
    // 20 + 45 = 65 s since the bomb wave began, beyond the 60 s at which the countdown would have
    // failed the mission.
    s.Run(45);
    EXPECT_FALSE(s.gc->IsGameEnd);  // the stopped countdown can no longer fail the mission
}

TEST(MissionHandler, LastKillWavesFinishWithTheRescueAndAutoComplete) {
    // These three types share one ending: when the last kill comes, the rescue vehicle is called,
    // the marker is hidden and completion is scheduled 10 s ahead.
    for (WaveType last : {WaveType::Simple, WaveType::Sniper, WaveType::RPG}) {
        SCOPED_TRACE(static_cast<int>(last));
        MissionScene s({.waves = {{WaveType::Simple, 1}, {last, 2}}});
        s.Kill(1);
        EXPECT_FALSE(s.vehicle->isCalled());
        s.Kill(2);
        EXPECT_EQ(s.hud->messageTitle(), "Well Done");
        EXPECT_EQ(s.hud->messageText(), "Freind  reached for your help in SUV");
        EXPECT_TRUE(s.vehicle->isCalled());
        EXPECT_TRUE(At(s.vehicle->gameObject(), {-50, 0, 0}));
        EXPECT_FALSE(s.marker->activeSelf());
        s.Run(9.9);
        EXPECT_FALSE(s.gc->IsGameEnd);
        EXPECT_TRUE(s.hud->messageVisible());  // no auto-hide on the last message
        s.Run(0.2);
        EXPECT_TRUE(s.gc->IsGameEnd);
        EXPECT_TRUE(AdsManager::HasEvent("AutoCompleted"));
        // 11.1 s after the last kill the message is still up, past the 10 s after which an
        // auto-hiding one would be gone.
        s.Run(1.0);
        EXPECT_EQ(s.hud->currentType(), HudType::MissionComplete);
        EXPECT_TRUE(s.hud->messageVisible());
    }
}

TEST(MissionHandler, LastObjectiveWaveFinishesWithoutTheRescueMessage) {
    MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::Hostage}}});
    s.Kill(1);  // starts the hostage wave
    EXPECT_EQ(s.hud->messageTitle(), "Hostage");
    EXPECT_EQ(s.hud->messageText(), "Rescue civilian before time out..");
    s.handler->EnemyKilled();  // a kill outside the waves: the target is met, so the sequence ends
    EXPECT_EQ(s.hud->messageTitle(), "Hostage");
    // Ending on an objective wave skips the rescue call and the closing message, but the marker is
    // still hidden and the mission still completes after the usual 10 s.
    EXPECT_FALSE(s.vehicle->isCalled());
    EXPECT_FALSE(s.marker->activeSelf());
    s.Run(10.1);
    EXPECT_TRUE(s.gc->IsGameEnd);
}

TEST(MissionHandler, KillAfterAnObjectiveWaveStartsTheFollowingWaveAtOnce) {
    MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::Hostage}, {WaveType::Simple, 2}}});
    s.Kill(1);
    EXPECT_EQ(s.handler->currentWaveIndex(), 2);
    // The target is a running total over the waves: 1 + 0 = 1, which the first kill has already
    // met. The next reported kill therefore finds it reached and starts wave 2.
    EXPECT_EQ(s.handler->nextWaveKills(), 1);  // the hostage wave adds no kills to wait for
    s.handler->EnemyKilled();
    s.world.Frame(0.02f);
    EXPECT_EQ(s.handler->currentWaveIndex(), 3);
    EXPECT_EQ(s.Enemies().size(), 2u);
    EXPECT_EQ(s.hud->messageTitle(), "next");
    // The kill from outside the waves is counted like the others, so the counter reads 2 of 1 + 2
    // = 3.
    EXPECT_EQ(s.hud->enemyKillText(), "02 / 03");
}

TEST(MissionHandler, RescueVehicleSetsOffOnceAtTheConfiguredMoment) {
    struct Case {
        bool onLastWaveRescue;
        bool calledWhenLastWaveStarts;
    };
    // With the flag set the vehicle is called when the last wave starts, without it when the last
    // wave is cleared.
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.onLastWaveRescue);
        MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::Simple, 1}},
                        .onLastWaveRescue = c.onLastWaveRescue});
        EXPECT_FALSE(s.vehicle->isCalled());
        s.Kill(1);
        EXPECT_EQ(s.vehicle->isCalled(), c.calledWhenLastWaveStarts);
        // Moving the vehicle makes a repeated call visible, because a call places it at (-50, 0,
        // 0). In the first case the call came earlier and it must stay at (7, 7, 7); in the
        // second, the last kill makes the first call and puts it at its start.
        s.vehicle->transform().SetPosition({7, 7, 7});  // driving
        s.Kill(1);
        EXPECT_TRUE(s.vehicle->isCalled());
        glm::vec3 expected = c.calledWhenLastWaveStarts ? glm::vec3(7, 7, 7) : glm::vec3(-50, 0, 0);
        EXPECT_TRUE(At(s.vehicle->gameObject(), expected));  // a second call is ignored
    }
}

TEST(MissionHandler, MarkerIsHiddenDuringTheFirstWaveUnlessAsked) {
    for (bool startIndicator : {false, true}) {
        SCOPED_TRACE(startIndicator);
        MissionScene s(
            {.waves = {{WaveType::Simple, 1}, {WaveType::Simple, 1}}, .startIndicator = startIndicator});
        // The marker is moved to wave 0's point even while it is hidden, so the flag decides its
        // visibility and not its place. From the second wave on it is shown either way.
        EXPECT_TRUE(At(*s.marker, PointOf(0)));
        EXPECT_EQ(s.marker->activeSelf(), startIndicator);
        s.Kill(1);
        EXPECT_TRUE(At(*s.marker, PointOf(1)));
        EXPECT_TRUE(s.marker->activeSelf());
    }
}

TEST(MissionHandler, PlacedEnemyWavesWakeTheirEnemiesAndAnnounceThemselves) {
    struct Case {
        WaveType type;
        const char* message;  // HUD title, or null when a pop-up box announces the wave
        const char* boxTitle;
    };
    for (const Case& c : {Case{WaveType::Sniper, "Sniper", nullptr}, Case{WaveType::RPG, "Rocket", nullptr},
                          Case{WaveType::DestroyHeli, nullptr, "PICK ROCKET LAUNCHER"}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        MissionScene s({.waves = {{WaveType::Simple, 1}, {c.type, 2}, {WaveType::Simple, 1}}});
        // Placed enemies already exist in the scene but sleep, and starting the wave activates
        // them instead of building them from a template.
        EXPECT_FALSE(s.placed[1][0]->activeSelf());
        s.Kill(1);
        EXPECT_TRUE(s.placed[1][0]->activeSelf());
        EXPECT_TRUE(s.placed[1][1]->activeSelf());
        // Placed enemies count towards the running target like spawned ones: 1 + 2 = 3. So one
        // more kill leaves the index at 2, and the one after it starts the last wave.
        EXPECT_EQ(s.handler->nextWaveKills(), 3);
        if (c.message) {
            EXPECT_EQ(s.hud->messageTitle(), c.message);
        }
        if (c.boxTitle) {
            EXPECT_EQ(s.box->shown().Title, c.boxTitle);
            EXPECT_EQ(s.box->shown().Icon, "icons/rpg");
        }
        s.Kill(1);
        EXPECT_EQ(s.handler->currentWaveIndex(), 2);
        s.Kill(1);
        EXPECT_EQ(s.handler->currentWaveIndex(), 3);
    }
}

TEST(MissionHandler, MissingPlacedEnemiesAreSkipped) {
    // The wave at index 1 refers to placed enemies that are not in the scene. It must still start
    // and announce itself, with nobody to wake.
    MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::Sniper, 2}}, .missingPlacedEnemies = {1}});
    s.Kill(1);
    EXPECT_EQ(s.handler->currentWaveIndex(), 2);
    EXPECT_EQ(s.Enemies().size(), 0u);
    EXPECT_EQ(s.hud->messageTitle(), "Sniper");
}

TEST(MissionHandler, BombDefuseWaveShowsItsBoxWithoutACountdown) {
    MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::BombDefuse}}});
    s.Kill(1);
    EXPECT_EQ(s.box->topBarText(), "Defuse Enemy Bomb");
    EXPECT_EQ(s.box->shown().Title, "Defuse Kit");
    EXPECT_EQ(s.box->shown().Detail, "defuse enemy bomb befor it blast ");
    EXPECT_EQ(s.box->shown().Icon, "icons/defusekit");
    EXPECT_FALSE(s.hud->timerVisible());
}

TEST(MissionHandler, OneKillAlertsEveryRegisteredEnemyStillAlive) {
    MissionScene s({.waves = {{WaveType::Simple, 4}, {WaveType::Simple, 1}}});
    auto enemies = s.Enemies();
    ASSERT_EQ(enemies.size(), 4u);
    // This enemy goes without a Death message, so it is no kill, yet the handler may still hold a
    // record of it. The alert pass has to step over that record and reach the others.
    s.world.Destroy(enemies[3]->gameObject());  // removed before the alert pass
    // One frame lets the removal take effect, and also shows that nobody is alerted before a kill.
    s.world.Frame(0.02f);
    for (TDKAI_Brain* e : s.Enemies()) EXPECT_FALSE(e->isCalled());
    s.Kill(1);
    for (TDKAI_Brain* e : s.Enemies()) EXPECT_TRUE(e->isCalled());
    // Only the real kill counts for the achievement; the removed enemy adds nothing.
    EXPECT_EQ(s.achievements->progress(Orvane::Achievements::Type::EnemyKill), 1);
}

TEST(MissionHandler, EnemiesOfANewWaveAreNotAlertedByTheKillThatSpawnedThem) {
    MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::Simple, 2}}});
    // This one kill both alerts the registered enemies and starts the next wave, so the alert must
    // not reach the two enemies that the same kill brings in.
    s.Kill(1);
    auto fresh = s.Enemies();
    ASSERT_EQ(fresh.size(), 2u);
    for (TDKAI_Brain* e : fresh) EXPECT_FALSE(e->isCalled());
}

TEST(MissionHandler, SpawnedEnemiesGetTheirSpawnPointAndWaypoint) {
    MissionScene s({.waves = {{WaveType::Simple, 3}}});
    auto enemies = s.Enemies();
    ASSERT_EQ(enemies.size(), 3u);
    // Enemy i is paired with child i of the wave's waypoint parent and stands i units along z from
    // the wave's point: enemy 2 is at PointOf(0) + (0, 0, 2) and gets child 2. The order of the
    // enemy list matters here.
    const platform::Transform& parent = *s.handler->waves[0].wayPointParent;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TDKAI_Brain* e = enemies[static_cast<size_t>(i)];
        EXPECT_TRUE(At(e->gameObject(), PointOf(0) + glm::vec3(0, 0, static_cast<float>(i))));
        EXPECT_EQ(e->waypoint.get(), parent.GetChild(i));
        EXPECT_EQ(e->waypointParent.get(), &parent);
        EXPECT_EQ(e->wayPointIndex, i);
    }
}

TEST(MissionHandler, SpawnedEnemiesWakeOnTheirSpawnPoint) {
    MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::Simple, 2}}});
    // Built after the scene, so wave 0 has already spawned from the real data, and destroyed
    // before it, so the data root is back in place when the scene goes.
    ExtraTemplates t;
    t.Add("ProbeEnemy", kProbeEnemy);
    // Enemies are built when their wave starts, so changing the template name now still affects
    // wave 1.
    for (auto& e : s.handler->waves[1].waveEnemies) e.enemyPrefab = "ProbeEnemy";
    s.Kill(1);
    auto probes = s.world.FindObjectsOfType<SpawnProbe>();
    ASSERT_EQ(probes.size(), 2u);
    for (SpawnProbe* p : probes) {
        SCOPED_TRACE(p->gameObject().name);
        const glm::vec3 spawn = p->transform().position();
        // With a spawn point at the origin the checks below would pass even if the enemy were
        // moved only after waking.
        EXPECT_NE(spawn, glm::vec3(0)) << "placed away from the template's origin";
        EXPECT_TRUE(platform::math::Approximately(p->awake, spawn));
        EXPECT_TRUE(platform::math::Approximately(p->enabled, spawn));
        EXPECT_TRUE(platform::math::Approximately(p->started, spawn));
        EXPECT_TRUE(p->hadWaypoint) << "its patrol is set before it wakes";
    }
}

// An enemy whose template cannot be built is logged and left out of its wave, so the kills the wave
// waits for (and the counter's total) are those of the enemies that are really there.
TEST(MissionHandler, AnEnemyThatFailsToSpawnIsLoggedAndNotCounted) {
    struct Case {
        int broken;  // of the second wave's three enemies
        const char* total;
    };
    // The totals leave out the broken enemies: 1 + 2 + 1 = 4 with one broken, 1 + 0 + 1 = 2 with
    // all three.
    for (Case c : {Case{1, "04 / 04"}, Case{3, "02 / 02"}}) {
        SCOPED_TRACE(c.broken);
        MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::Simple, 3}, {WaveType::Simple, 1}}});
        ExtraTemplates t;
        t.Add("BrokenEnemy", R"({"name": "Enemy", "components": [{"type": "NoSuchComponent"}]})");
        // The working enemies are probes: the real gangster needs the data folder's animation and weapons.
        t.Add("Enemy", kProbeEnemy);
        // Without this the loader could return the Enemy template it read for wave 0 instead of
        // the one just written.
        platform::SceneLoader::ClearTemplateCache();
        for (int i = 0; i < c.broken; ++i)
            s.handler->waves[1].waveEnemies[static_cast<size_t>(i)].enemyPrefab = "BrokenEnemy";
        // The sink must be in place before the kill, because the spawn errors are logged while
        // that kill starts wave 1. It is removed again straight after, so that loop passes do not
        // pile up sinks on the shared logger.
        auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
        spdlog::default_logger()->sinks().push_back(sink);
        s.Kill(1);
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
        const auto lines = sink->last_formatted();
        // One error line is expected for each broken enemy, naming both the template and the
        // handler.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) {
                                    return l.find("[error]") != std::string::npos &&
                                           l.find("BrokenEnemy") != std::string::npos &&
                                           l.find("MissionHandler") != std::string::npos;
                                }),
                  c.broken);
        const int alive = 3 - c.broken;
        // With all three broken, wave 1 has nobody to kill and cannot hold up the sequence: the
        // same kill has already moved on to the last wave. With one broken, the index stays at 2
        // until both survivors are down.
        if (alive > 0) {
            EXPECT_EQ(s.handler->currentWaveIndex(), 2);
            EXPECT_EQ(s.Enemies().size(), static_cast<size_t>(alive));
            s.Kill(alive);
        }
        EXPECT_EQ(s.handler->currentWaveIndex(), 3) << "the last wave starts once the real enemies are down";
        ASSERT_EQ(s.Enemies().size(), 1u);
        s.Kill(1);
        EXPECT_EQ(s.hud->messageTitle(), "Well Done");
        EXPECT_EQ(s.hud->enemyKillText(), c.total);
        s.Run(10.1);
        EXPECT_TRUE(s.gc->IsGameEnd);
    }
}

TEST(MissionHandler, AnEnemyDyingTwiceCountsOnceAndIsRemovedLater) {
    MissionScene s({.waves = {{WaveType::Simple, 2}}});
    TDKAI_Brain* e = s.Enemies().front();
    platform::GameObject& body = e->gameObject();
    body.SendMessage("Death");
    body.SendMessage("Death");
    EXPECT_EQ(s.handler->KillCount(), 1);
    s.Run(2.5);
    // The body is still there 2.5 s after death and gone by 3.5 s. Its reference must not be used
    // after the next run, since the object is destroyed by then.
    EXPECT_NE(s.world.Find(body.name), nullptr);
    s.Run(1.0);
    EXPECT_EQ(s.handler->enemies().size(), 2u);  // the list keeps its record until the next alert pass
    EXPECT_EQ(s.world.FindObjectsOfType<TDKAI_Brain>().size(), 1u);
}

TEST(MissionHandler, EmptyMissionStillCompletesItself) {
    MissionScene s({.waves = {}});
    EXPECT_EQ(s.hud->enemyKillText(), "00 / 00");
    EXPECT_FALSE(s.hud->messageVisible());
    // No kill will ever arrive to end this mission, so its completion has to be scheduled at the
    // start, with the same 10 s delay.
    s.Run(10.1);
    EXPECT_TRUE(s.gc->IsGameEnd);
    EXPECT_TRUE(AdsManager::HasEvent("AutoCompleted"));
}

// A kill or an arrival can reach a handler before its StartGame has counted its waves; with no waves it
// has nothing to start and finishes as an empty mission does, in or out of the tutorial.
TEST(MissionHandler, AHandlerWithoutWavesReachedBeforeItStartsFinishes) {
    // Mission 1 is the tutorial and mission 2 is not. Of the four combinations only the arrival in
    // mission 2 leaves the completion unscheduled.
    for (int missionNo : {1, 2}) {
        for (bool byKill : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "mission " << missionNo << (byKill ? ", a kill" : ", an arrival"));
            MissionScene s({.waves = {}, .missionNo = missionNo});
            platform::GameObject& other = s.world.Create("unstarted");
            // No frame runs between adding the handler and calling it, so it is reached before it
            // has started.
            auto& h = other.AddComponent<MissionHandler>();
            if (byKill) {
                h.EnemyKilled();
                EXPECT_EQ(h.KillCount(), 1);
            } else {
                h.ReachedOnPoint();
            }
            EXPECT_EQ(h.currentWaveIndex(), 0);
            // Outside the tutorial the marker is guidance only and an arrival does nothing.
            EXPECT_EQ(h.IsInvoking("AutoCompleteMission"), byKill || missionNo == 1);
        }
    }
}

TEST(MissionHandler, ExtraKillsAfterTheLastWaveDoNotDelayTheCompletion) {
    MissionScene s({.waves = {{WaveType::Simple, 1}}});
    s.Kill(1);
    s.Run(5);
    s.handler->EnemyKilled();  // a straggler outside the waves
    // 10.1 s after the last kill. Had the straggler restarted the delay, the mission would end
    // only at 15 s.
    s.Run(5.1);
    EXPECT_TRUE(s.gc->IsGameEnd);
    // Now at 16.1 s, late enough for a second completion scheduled by the straggler to have shown
    // up in the event list.
    s.Run(6);
    EXPECT_EQ(std::count(AdsManager::Events().begin(), AdsManager::Events().end(), "AutoCompleted"), 1);
}

TEST(MissionHandler, TutorialMissionWaitsForTheMarkerBetweenWaves) {
    MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::Simple, 1}, {WaveType::Simple, 1}},
                    .missionNo = 1,
                    .tutorialSteps = {Step::Fire, Step::Next, Step::Aim}});
    s.gc->StartGame();
    ASSERT_FALSE(s.gc->IsTutorialCompleted());
    s.Kill(1);
    EXPECT_EQ(s.hud->messageText(), "move to target point");
    EXPECT_EQ(s.tutorial->currentType, Step::Next);  // the kill reported Fire
    EXPECT_TRUE(s.marker->activeSelf());
    EXPECT_TRUE(At(*s.marker, PointOf(1)));
    // The kill shows the message and moves the marker but holds the wave back, so the index stays
    // at 1 until the arrival. Outside the tutorial the same kill would start the wave itself.
    EXPECT_EQ(s.handler->currentWaveIndex(), 1);
    EXPECT_EQ(s.Enemies().size(), 0u);  // the next wave waits for the player
    s.Run(3);
    EXPECT_EQ(s.Enemies().size(), 0u);
    // The arrival does two things: it reports the Next step, which moves the tutorial to Aim, and
    // it starts the wave that was held back.
    s.handler->ReachedOnPoint();
    s.world.Frame(0.02f);
    EXPECT_EQ(s.tutorial->currentType, Step::Aim);
    EXPECT_EQ(s.handler->currentWaveIndex(), 2);
    EXPECT_EQ(s.Enemies().size(), 1u);
}

TEST(MissionHandler, TutorialCompletedOnTheWayStillLetsTheMarkerStartTheWave) {
    // The last step is completed by the kill itself; the marker the player was sent to must still work.
    MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::Simple, 1}},
                    .missionNo = 1,
                    .tutorialSteps = {Step::Controls, Step::Fire}});
    s.gc->StartGame();
    s.gc->TutorialCompleted(Step::Controls);
    s.Kill(1);
    EXPECT_TRUE(s.gc->IsTutorialCompleted());
    EXPECT_EQ(Prefs::GetInt("SniperTutorial", 0), 1);
    // The handler remembers that it sent the player to the marker. If an arrival depended on the
    // tutorial still running, nothing would start the wave now that the kill has completed it.
    EXPECT_TRUE(s.handler->isWaitingForMarker());
    s.handler->ReachedOnPoint();
    s.world.Frame(0.02f);
    EXPECT_FALSE(s.handler->isWaitingForMarker());
    EXPECT_EQ(s.Enemies().size(), 1u);
    s.handler->ReachedOnPoint();  // guidance only from here on
    // The second arrival finds nothing waiting and must not skip ahead: the index stays at 2 and
    // the last wave still needs its kill.
    EXPECT_EQ(s.handler->currentWaveIndex(), 2);
    s.Kill(1);
    EXPECT_EQ(s.hud->messageTitle(), "Well Done");
}

TEST(MissionHandler, TutorialClearingTheLastWaveFinishesTheMission) {
    MissionScene s({.waves = {{WaveType::Simple, 1}}, .missionNo = 1, .tutorialSteps = {Step::Controls}});
    s.gc->StartGame();
    // After the last wave the marker has nothing left to start, so the handler finishes without
    // waiting for an arrival, even in the tutorial.
    s.Kill(1);
    EXPECT_EQ(s.hud->messageTitle(), "Well Done");
    s.Run(10.1);
    EXPECT_TRUE(s.gc->IsGameEnd);
}

TEST(MissionHandler, MarkerIsGuidanceOnlyOutsideTheTutorial) {
    MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::Simple, 1}}, .startIndicator = true});
    s.handler->ReachedOnPoint();
    s.world.Frame(0.02f);
    // An arrival while wave 0's enemy is alive changes nothing here: the index stays at 1 and no
    // second enemy appears.
    EXPECT_EQ(s.handler->currentWaveIndex(), 1);
    EXPECT_EQ(s.Enemies().size(), 1u);
}

TEST(MissionHandler, WonMissionLeavesItsTotalsInTheStore) {
    MissionScene s({.waves = {{WaveType::Simple, 2}, {WaveType::Simple, 1}},
                    .missionNo = 1,
                    .stored = {{"EnemyKill", 10}},
                    .tutorialSteps = {Step::Fire}});
    double opened = s.gc->startTime;
    s.gc->StartGame();
    s.Kill(2);
    s.handler->ReachedOnPoint();
    s.world.Frame(0.02f);
    s.Kill(1);
    s.Run(10.5);
    ASSERT_TRUE(s.gc->IsGameEnd);
    int seconds = static_cast<int>(s.world.time().time - opened);
    // The mission's kills are added to the stored value: 10 + 2 + 1 = 13. The default of -1 tells
    // a key that was never written from a stored zero, which matters for StartHeliMission below.
    EXPECT_EQ(Prefs::GetInt("EnemyKill", -1), 13);
    // Whole seconds are stored when the mission ends, while this clock has run on a little since,
    // hence the tolerance of one.
    EXPECT_NEAR(Prefs::GetInt("SurvivalTime", -1), seconds, 1);
    EXPECT_EQ(Prefs::GetInt("SniperTutorial", -1), 1);
    EXPECT_FALSE(Prefs::HasKey("AssualtTutorial"));
    EXPECT_EQ(Prefs::GetInt("StartHeliMission", -1), 0);
    s.Run(1.1);
    EXPECT_EQ(s.hud->currentType(), HudType::MissionComplete);
}

TEST(MissionHandler, BombWaveReplacingAnotherCountdownStartsOnce) {
    // The hostage's countdown is still running when the bomb wave starts its own: the bomb wave hears
    // Next at once and must not be started twice nor skip the wave after it.
    MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::BombPlant}, {WaveType::Simple, 1}}});
    bool hostageHeardNext = false;
    // This listener removes itself while the event is being raised, so the event must cope with
    // its list changing during a call. The flag is set first, and nothing captured is touched
    // after the removal.
    GamePlayUI::TimerEvent().Add(nullptr, "hostage", [&](GamePlayUI::TimerState st) {
        if (st == GamePlayUI::TimerState::Next) {
            hostageHeardNext = true;
            GamePlayUI::TimerEvent().Remove(nullptr, "hostage");
        }
    });
    std::vector<int> waveIndices;
    // Added once wave 0 is running, so its announcement is not recorded. The event carries the
    // index of the wave that starts, 1 here, whereas currentWaveIndex is already 2.
    GameController::WaveIndex().Add(nullptr, "waves", [&](int i) { waveIndices.push_back(i); });
    s.hud->StartTimer(30);
    s.Kill(1);
    GameController::WaveIndex().Remove(nullptr, "waves");
    EXPECT_TRUE(hostageHeardNext);
    EXPECT_EQ(s.handler->currentWaveIndex(), 2);  // the wave after the bomb is still to come
    EXPECT_EQ(s.Enemies().size(), 0u);
    EXPECT_EQ(s.box->showCount(), 1);
    EXPECT_EQ(waveIndices, std::vector<int>{1}) << "the bomb wave is announced once";
    // The 30 s countdown has given way to the bomb's 60 s one, and with the hostage listener gone
    // a single subscription remains, the bomb wave's own.
    EXPECT_NEAR(s.hud->currentTime(), 60.0f, 0.1f);
    EXPECT_EQ(GamePlayUI::TimerEvent().Count(), 1);
    s.hud->StopTimer();  // planting the bomb moves on to the wave after it
    s.world.Frame(0.02f);
    s.world.Frame(0.02f);
    EXPECT_EQ(s.handler->currentWaveIndex(), 3);
    EXPECT_EQ(s.Enemies().size(), 1u);
}

TEST(MissionHandler, WaveObjectsWakeWithTheirWaveOnTheRunningMissionOnly) {
    MissionScene s({.waves = {{WaveType::Simple, 1}, {WaveType::Hostage}}});
    platform::GameObject& hostage = s.world.Create("hostage");
    hostage.SetActive(false);
    auto& wake = s.handler->gameObject().AddComponent<Orvane::Missions::WaveObjects>();
    // Entries use the wave's own index, so 1 is the hostage wave, which is running when
    // currentWaveIndex reads 2.
    wake.entries.push_back({.wave = 1, .objects = {&hostage}});
    // A mission that is not running keeps its objects asleep, whatever wave the running one starts.
    platform::GameObject& otherMission = s.world.Create("other mission");
    otherMission.SetActive(false);
    platform::GameObject& otherHostage = s.world.Create("other hostage");
    otherHostage.SetActive(false);
    auto& otherWake = otherMission.AddComponent<Orvane::Missions::WaveObjects>();
    otherWake.entries.push_back({.wave = 1, .objects = {&otherHostage}});
    // A frame passes before the kill, so that the component on the running mission is up when wave
    // 1 is announced.
    s.world.Frame(0.02f);

    EXPECT_FALSE(hostage.activeSelf());
    s.Kill(1);
    EXPECT_EQ(s.handler->currentWaveIndex(), 2);
    EXPECT_TRUE(hostage.activeSelf());
    EXPECT_FALSE(otherHostage.activeSelf());
}

TEST(MissionHandler, TheBackKeyClosesTheWavesPopUpBoxWithoutPausing) {
    // With the bomb wave first, its box is open as soon as the scene is built and no kill is
    // needed.
    MissionScene s({.waves = {{WaveType::BombPlant}, {WaveType::Simple, 1}}});
    platform::DataErrors errors;
    platform::InputBindings bindings;
    ASSERT_TRUE(platform::InputBindings::Load((platform::DataPaths::Root() / "input.json").string(), bindings,
                                              errors));
    s.world.AddSystem<platform::InputSystem>(std::move(bindings));
    ASSERT_TRUE(s.box->visible());
    EXPECT_TRUE(Orvane::GameBox::AnyOpen());
    int exits = 0;
    Orvane::GameBox::ExitClick().Add(nullptr, "test-exit", [&] { ++exits; });

    platform::Input::PressButton("Cancel");
    s.world.Frame(0.02f);
    // The button is released and another frame run so that the later press counts as a new one and
    // not as the same key still held.
    platform::Input::ReleaseButton("Cancel");
    s.world.Frame(0.02f);
    // The callback refers to a local counter, so it must be removed before the test returns.
    Orvane::GameBox::ExitClick().Remove(nullptr, "test-exit");

    EXPECT_FALSE(s.box->visible());
    EXPECT_FALSE(Orvane::GameBox::AnyOpen());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(s.hud->currentType(), HudType::Player) << "the press closed the box and paused nothing";

    // With no box up, the same key pauses as before.
    platform::Input::PressButton("Cancel");
    s.world.Frame(0.02f);
    platform::Input::ReleaseButton("Cancel");
    EXPECT_EQ(s.hud->currentType(), HudType::GamePaused);
}
