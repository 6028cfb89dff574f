// The gameplay controller: which mission runs, the tutorial or weapon check at the start, the first
// end request winning, the closing routine's timing and statistics, and the revive screen.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/core/Generic.h"
#include "game/gameplay/GameController.h"
#include "game/inventory/InventorySystem.h"
#include "game/missions/GameTutorial.h"
#include "game/missions/MissionHandler.h"
#include "game/player/InputControl.h"
#include "game/services/AdsManager.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/GoingToDie.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/store/Prefs.h"
#include "platform/store/StoreSystem.h"
#include "tests/support/GameplayStart.h"

using Orvane::GameController;
using Orvane::GamePlayUI;
using Orvane::GameTutorial;
using Orvane::Enum::GameType;
using Orvane::Missions::MissionHandler;
using platform::Prefs;
using HudType = GamePlayUI::Type;
using Step = GameTutorial::StepType;

namespace {

// The tests fill this with designated initialisers, which C++ accepts only in declaration order.
// Moving a member can therefore stop them from compiling.
struct SceneOptions {
    GameType campaign = GameType::Assualt;
    int missionNo = 1;  // the selected mission's No; 0 leaves the default record
    // Thirty handlers cover running numbers 1 to 30: twenty assault missions, then ten sniper
    // missions.
    int handlers = 30;
    std::map<std::string, int> stored;  // profile keys before the scene opens
    bool withInput = true;
    // Two steps by default let a test finish the first and still find the tutorial running, as
    // StartGameActsOncePerScene does.
    std::vector<Step> assaultSteps = {Step::Controls, Step::Fire};
    std::vector<Step> sniperSteps = {Step::Aim};
};

// The gameplay scene in miniature: the kept game state from the menu, then the scene's objects
// created in one load batch as the scene loader does.
struct Scene {
    platform::World world;
    Generic* generic = nullptr;
    GameController* gc = nullptr;
    GamePlayUI* hud = nullptr;
    GameTutorial* tutorial = nullptr;
    InputControl* input = nullptr;
    Orvane::Inventory::InventorySystem* inventory = nullptr;
    Orvane::GoingToDie* revive = nullptr;
    std::vector<MissionHandler*> handlers;

    // Order matters here. The profile and the kept state come first, then the chosen campaign and
    // mission, and only then the scene, because the controller picks its handler from that choice
    // while the scene opens.
    explicit Scene(const SceneOptions& o) {
        generic = &testsupport::OpenGameplayStart(world, o.stored);
        generic->gameData.gameType = o.campaign;
        if (o.missionNo > 0) generic->gameData.detail.selectedMission.No = o.missionNo;

        // The controller gets its player, camera and handlers after it has been added, and the
        // HUD, tutorial and input come later still. The batch makes all of them arrive as one
        // load.
        world.BeginLoadBatch();
        platform::GameObject& player = world.Create("player");
        platform::GameObject& rig = world.Create("rig");
        // The camera is the rig's only child, which is how
        // PlayerAndCameraStartAtTheHandlersStartPoint finds it, through GetChild(0).
        world.Create("camera", &rig.transform());
        platform::GameObject& ctl = world.Create("controller");
        gc = &ctl.AddComponent<GameController>();
        gc->mainPlayer = &player;
        gc->mainCamera = &rig;
        for (int i = 0; i < o.handlers; ++i) {
            platform::GameObject& h = world.Create("mission" + std::to_string(i + 1));
            // Each handler's object is switched off before the component goes on, so a mission
            // becomes active only when the controller picks it.
            h.SetActive(false);
            auto& handler = h.AddComponent<MissionHandler>();
            handler.waves.resize(1);  // one empty kill wave: the mission waits for its end request
            handlers.push_back(&handler);
            // Mission n sits at index n - 1. The controller's list and the handlers vector share
            // this order, so a test can name the expected handler by index.
            gc->missions.emplace_back(&handler);
        }
        hud = &world.Create("hud").AddComponent<GamePlayUI>();
        tutorial = &world.Create("tutorial").AddComponent<GameTutorial>();
        for (Step s : o.assaultSteps) tutorial->steps.push_back({"step", s});
        for (Step s : o.sniperSteps) tutorial->sniperSteps.push_back({"step", s});
        // Without this the pointer stays null, and a test that sets withInput to false must not
        // use it.
        if (o.withInput) input = &world.Create("input").AddComponent<InputControl>();
        inventory = &world.Create("inventory").AddComponent<Orvane::Inventory::InventorySystem>();
        platform::GameObject& reviveObj = world.Create("revive");
        // The revive screen begins hidden, so finding it active later means the controller opened
        // it.
        reviveObj.SetActive(false);
        revive = &reviveObj.AddComponent<Orvane::GoingToDie>();
        gc->goingToDie = revive;
        world.EndLoadBatch();
        world.Frame(0.02f);  // every component starts
    }

    // Time advances in steps of 0.05 s by default, so checks around a deadline need to stand at
    // least about one step away from it.
    void Run(double seconds, float step = 0.05f) { testsupport::RunGameTime(world, seconds, step); }
};

}  // namespace

// An assault mission keeps its own number, while a sniper mission is placed after the twenty
// assault ones: sniper 1 becomes 21 and sniper 10 becomes 30. The cases take both ends of each
// range.
TEST(GameController, RunningNumberPicksTheHandlerAndTheStartEvent) {
    struct Case {
        GameType campaign;
        int no;
        int missionNo;
        const char* event;
    };
    for (const Case& c :
         {Case{GameType::Assualt, 1, 1, "Start_Assulat"}, Case{GameType::Assualt, 20, 20, "Start_Assulat"},
          Case{GameType::Sniper, 1, 21, "Start_Sniper"}, Case{GameType::Sniper, 10, 30, "Start_Sniper"}}) {
        SCOPED_TRACE(c.missionNo);
        Scene s({.campaign = c.campaign, .missionNo = c.no});
        EXPECT_EQ(s.gc->missionNo, c.missionNo);
        EXPECT_EQ(s.gc->missionHandler.get(), s.handlers[static_cast<size_t>(c.missionNo - 1)]);
        // Every handler is checked, not just the chosen one, since two active missions would run
        // side by side.
        for (size_t i = 0; i < s.handlers.size(); ++i)
            EXPECT_EQ(s.handlers[i]->gameObject().activeSelf(), static_cast<int>(i) == c.missionNo - 1) << i;
        ASSERT_FALSE(AdsManager::Events().empty());
        // The event must be the first one logged in each of the four scenes, so the static log has
        // to start empty with every scene. The text is compared exactly, spelling included.
        EXPECT_EQ(AdsManager::Events().front(), c.event);
    }
}

TEST(GameController, MissingHandlerLeavesTheMissionWithoutOneAndStillCloses) {
    // Sniper mission 11 is running number 31, past the 30 handlers of the scene.
    Scene s({.campaign = GameType::Sniper, .missionNo = 11});
    EXPECT_EQ(s.gc->missionNo, 31);
    EXPECT_FALSE(s.gc->missionHandler);
    s.gc->StartGame();
    s.gc->OnMissionFailed();
    // A failure closes after 1.5 s, so 1.6 is just past it.
    s.Run(1.6);
    EXPECT_EQ(s.hud->currentType(), HudType::MissionFail);
    // The default of -1 tells a missing key from a stored zero. Without a handler there are no
    // kills to add, but the total is still written.
    EXPECT_EQ(Prefs::GetInt("EnemyKill", -1), 0);
}

// With missionNo 0 the constructor does not touch the selected mission, so the number 1 comes from
// the default record.
TEST(GameController, NoSelectedMissionPlaysMissionOne) {
    Scene s({.missionNo = 0});
    EXPECT_EQ(s.gc->missionNo, 1);
    EXPECT_EQ(s.gc->missionHandler.get(), s.handlers[0]);
}

TEST(GameController, PlayerAndCameraStartAtTheHandlersStartPoint) {
    Scene s({.missionNo = 2});
    // SetPlayer ran at creation; run it again with a start point to see where things go.
    platform::GameObject& start = s.world.Create("start");
    start.transform().SetPosition({4, 0, -2});
    start.transform().SetLocalRotation(platform::math::Euler(0, 90, 0));
    platform::GameObject& rig = *s.gc->mainCamera;
    platform::Transform& cam = *rig.transform().GetChild(0);
    cam.SetLocalPosition({0, 1.5f, -3});
    // Index 1 is the handler of mission 2, the one this scene runs.
    s.handlers[1]->playerStartTransform = start.transformRef();
    s.handlers[1]->SetPlayer(*s.gc->mainPlayer, rig);
    EXPECT_TRUE(platform::math::Approximately(s.gc->mainPlayer->transform().position(), {4, 0, -2}));
    EXPECT_TRUE(platform::math::Approximately(s.gc->mainPlayer->transform().rotation(),
                                              platform::math::Euler(0, 90, 0)));
    EXPECT_TRUE(platform::math::Approximately(rig.transform().position(), {4, 0, -2}));
    // glm takes w first, so this is the identity. The rig moves to the start point but does not
    // turn; the turn goes into the camera instead.
    EXPECT_TRUE(platform::math::Approximately(rig.transform().localRotation(), glm::quat(1, 0, 0, 0)));
    // The camera keeps the pose it had with the rig turned: behind the player along the start's facing.
    glm::vec3 expected = glm::vec3(4, 0, -2) + platform::math::Euler(0, 90, 0) * glm::vec3(0, 1.5f, -3);
    // Turning (0, 1.5, -3) by 90 degrees about y gives (-3, 1.5, 0), and adding the start point
    // puts the camera at (1, 1.5, -2).
    EXPECT_LT(glm::length(cam.position() - expected), 1e-4f);
    EXPECT_TRUE(platform::math::Approximately(cam.rotation(), platform::math::Euler(0, 90, 0)));
}

TEST(GameController, StartGameRunsTheTutorialOrTheWeaponCheck) {
    struct Case {
        GameType campaign;
        int no;
        std::map<std::string, int> stored;
        bool tutorial;
        // These are read before StartGame is called, so they show what opening the scene writes,
        // not what finishing a tutorial writes.
        std::map<std::string, int> written;  // tutorial keys after the scene opened (-1: absent)
    };
    // A tutorial belongs to mission 1 of a campaign and runs until that campaign's key is stored.
    // The keys are crossed: assault looks at "SniperTutorial", sniper at "AssualtTutorial". An
    // older "Tutorial" key is carried over to "SniperTutorial" when assault mission 1 opens, and
    // left alone for mission 5.
    const std::vector<Case> cases = {
        {GameType::Assualt, 1, {}, true, {{"SniperTutorial", -1}, {"AssualtTutorial", -1}}},
        {GameType::Assualt, 1, {{"SniperTutorial", 1}}, false, {{"AssualtTutorial", -1}}},
        {GameType::Sniper, 1, {}, true, {{"SniperTutorial", -1}, {"AssualtTutorial", -1}}},
        {GameType::Sniper, 1, {{"AssualtTutorial", 1}}, false, {{"SniperTutorial", -1}}},
        {GameType::Sniper, 1, {{"SniperTutorial", 1}}, true, {{"AssualtTutorial", -1}}},  // crossed keys
        {GameType::Assualt, 5, {}, false, {{"SniperTutorial", -1}, {"AssualtTutorial", -1}}},
        {GameType::Assualt, 1, {{"Tutorial", 1}}, false, {{"SniperTutorial", 1}, {"AssualtTutorial", -1}}},
        {GameType::Assualt, 5, {{"Tutorial", 1}}, false, {{"SniperTutorial", -1}, {"AssualtTutorial", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.campaign)) + "/" + std::to_string(c.no) + " stored " +
                     std::to_string(c.stored.size()));
        Scene s({.campaign = c.campaign, .missionNo = c.no, .stored = c.stored});
        for (const auto& [k, v] : c.written) EXPECT_EQ(Prefs::GetInt(k, -1), v) << k;
        // The HUD is put on Intro first, so that finding Player afterwards is the work of
        // StartGame.
        s.hud->ActiveUI(HudType::Intro);
        s.gc->StartGame();
        EXPECT_EQ(s.hud->currentType(), HudType::Player);
        EXPECT_EQ(s.tutorial->IsRunning(), c.tutorial);
        // The two are alternatives: the weapon check runs exactly when the tutorial does not.
        EXPECT_EQ(s.inventory->purchaseChecks(), c.tutorial ? 0 : 1);
    }
}

TEST(GameController, SniperTutorialCompletesUnderItsCrossedKey) {
    // Two steps are needed to show that a step finished out of turn is ignored and that the
    // tutorial is not complete until its last one.
    Scene s({.campaign = GameType::Sniper, .missionNo = 1, .sniperSteps = {Step::Aim, Step::Next}});
    s.gc->StartGame();
    EXPECT_EQ(s.tutorial->currentType, Step::Aim);
    s.gc->TutorialCompleted(Step::Next);  // not the current step: ignored
    EXPECT_EQ(s.tutorial->currentType, Step::Aim);
    s.gc->TutorialCompleted(Step::Aim);
    EXPECT_FALSE(s.gc->IsTutorialCompleted());
    s.gc->TutorialCompleted(Step::Next);
    EXPECT_TRUE(s.gc->IsTutorialCompleted());
    // The key written at the end is the same crossed one that StartGame consults for the sniper
    // campaign, so reading and writing have to change together.
    EXPECT_EQ(Prefs::GetInt("AssualtTutorial", -1), 1);
    EXPECT_FALSE(Prefs::HasKey("SniperTutorial"));
}

TEST(GameController, StartGameActsOncePerScene) {
    for (bool tutorialDone : {false, true}) {
        SCOPED_TRACE(tutorialDone);
        Scene s({.missionNo = 1,
                 .stored = tutorialDone ? std::map<std::string, int>{{"SniperTutorial", 1}}
                                        : std::map<std::string, int>{}});
        s.gc->StartGame();
        // In the first case this moves the tutorial from Controls to Fire, so a restart by the
        // second StartGame would show as a return to Controls. In the other case no tutorial is
        // running.
        s.gc->TutorialCompleted(Step::Controls);
        s.hud->ActiveUI(HudType::Intro);
        s.gc->StartGame();  // a double tap on the briefing card
        EXPECT_EQ(s.hud->currentType(), HudType::Player);
        // The second call still takes the HUD back to Player, but the weapon check must not be
        // repeated, so its count stays at 1 or 0.
        EXPECT_EQ(s.inventory->purchaseChecks(), tutorialDone ? 1 : 0);
        if (!tutorialDone) {
            EXPECT_EQ(s.tutorial->currentType, Step::Fire);  // not restarted
        }
    }
}

TEST(GameController, OnlyTheFirstEndRequestCounts) {
    struct Case {
        bool firstIsSuccess;
        // Success closes after 1.0 s and failure after 1.5 s. Each case sends the opposite request
        // half a second in, while the first is still waiting.
        double closeAfter;  // seconds from the request to the result screen
        HudType result;
    };
    for (const Case& c :
         {Case{true, 1.0, HudType::MissionComplete}, Case{false, 1.5, HudType::MissionFail}}) {
        SCOPED_TRACE(c.firstIsSuccess);
        Scene s({.missionNo = 3});
        c.firstIsSuccess ? s.gc->OnMissionCompleted() : s.gc->OnMissionFailed();
        // The end flag and the paused input take effect within the request itself, before any time
        // passes; only the result screen waits.
        EXPECT_TRUE(s.gc->IsGameEnd);
        EXPECT_TRUE(s.input->isPaused());
        EXPECT_EQ(s.hud->currentType(), HudType::Intro);
        s.Run(0.5);
        c.firstIsSuccess ? s.gc->OnMissionFailed() : s.gc->OnMissionCompleted();
        // Together with the half second above, this stops 0.05 s before the deadline, at 0.95 or
        // 1.45 s. The 0.1 that follows carries it 0.05 past.
        s.Run(c.closeAfter - 0.5 - 0.05);
        EXPECT_EQ(s.hud->currentType(), HudType::Intro);
        s.Run(0.1);
        EXPECT_EQ(s.hud->currentType(), c.result);
        // Three more seconds would be enough for the second request to run its own closing and
        // replace the screen, had it been accepted.
        s.Run(3);
        EXPECT_EQ(s.hud->currentType(), c.result);
    }
}

// Played time is cut to whole seconds before it is added: 59.9 s counts as 59, and on top of a
// stored 100 gives 159, not 160.
TEST(GameController, ClosingAddsKillsAndWholeSecondsBeforeTheWait) {
    struct Case {
        double played;  // seconds between the scene opening and the end request
        int stored;     // "SurvivalTime" before the mission
        int expected;
    };
    for (const Case& c : {Case{59.9, 0, 59}, Case{60.0, 0, 60}, Case{0.4, 0, 0}, Case{59.9, 100, 159}}) {
        SCOPED_TRACE(c.played);
        Scene s({.missionNo = 2, .stored = {{"SurvivalTime", c.stored}, {"EnemyKill", 7}}});
        double opened = s.gc->startTime;
        // The constructor has already run a frame, so the time since startTime is taken off to
        // make the total match the case. Steps of 0.25 s keep a minute of play down to about 240
        // frames.
        s.Run(c.played - (s.world.time().time - opened), 0.25f);
        s.handlers[1]->EnemyKilled();
        s.handlers[1]->EnemyKilled();
        s.gc->OnMissionFailed();
        EXPECT_EQ(Prefs::GetInt("SurvivalTime", -1), c.expected);
        EXPECT_EQ(Prefs::GetInt("EnemyKill", -1), 9);
        // The HUD is still on Intro, so the totals above were stored inside the request. Leaving
        // the game during the wait does not lose them.
        EXPECT_EQ(s.hud->currentType(), HudType::Intro);
    }
}

// Pausing the input is the one closing step that needs an InputControl. Without one it is passed
// over and the routine carries on to the result after its usual second.
TEST(GameController, ClosingWithoutInputControlStillReachesTheResult) {
    Scene s({.missionNo = 2, .withInput = false});
    EXPECT_FALSE(s.gc->inputControl);
    s.gc->OnMissionCompleted();
    s.Run(1.1);
    EXPECT_EQ(s.hud->currentType(), HudType::MissionComplete);
}

TEST(GameController, ReviveScreenOpensOnceAndNeverAfterTheEnd) {
    {
        Scene s({.missionNo = 2});
        // Set to true first, so that the false below shows the flag being cleared when the screen
        // opens.
        s.gc->IsAlertEnemy = true;
        for (int i = 0; i < 5; ++i) s.gc->WaitForMissionEnd();  // called every frame while down
        EXPECT_TRUE(s.revive->gameObject().activeSelf());
        EXPECT_EQ(s.revive->timesOpened(), 1);
        EXPECT_FALSE(s.gc->IsAlertEnemy);
    }
    {
        Scene s({.missionNo = 2});
        // The end has been requested but its result is not on screen yet, so this falls in the gap
        // where a dying player could still ask to be revived.
        s.gc->OnMissionCompleted();
        s.gc->WaitForMissionEnd();
        EXPECT_FALSE(s.revive->gameObject().activeSelf());
        EXPECT_EQ(s.revive->timesOpened(), 0);
    }
}

// The first request comes as the scene opens and the second three seconds later, hence the checks
// at about 2.9 and 3.1 s. The last run shows that it does not turn into a repeating timer.
TEST(GameController, BannerIsAskedForAtStartAndOnceMore) {
    Scene s({.missionNo = 2});
    EXPECT_EQ(AdsManager::BannerRequests(), 1);
    s.Run(2.9);
    EXPECT_EQ(AdsManager::BannerRequests(), 1);
    s.Run(0.2);
    EXPECT_EQ(AdsManager::BannerRequests(), 2);
    s.Run(10);
    EXPECT_EQ(AdsManager::BannerRequests(), 2);
}

TEST(GameController, HelicopterFlagIsWrittenBackAsZeroOrOne) {
    // A missing flag is written as 0, and any stored value is brought down to 0 or 1, so 5 becomes
    // 1.
    struct Case {
        std::map<std::string, int> stored;
        int expected;
    };
    for (const Case& c :
         {Case{{}, 0}, Case{{{"StartHeliMission", 1}}, 1}, Case{{{"StartHeliMission", 5}}, 1}}) {
        Scene s({.missionNo = 2, .stored = c.stored});
        EXPECT_TRUE(Prefs::HasKey("StartHeliMission"));
        EXPECT_EQ(Prefs::GetInt("StartHeliMission", -1), c.expected);
        // This holds with the flag at 0 as well as at 1.
        EXPECT_TRUE(s.gc->IsHeliMissionCompleted());
    }
}

TEST(GameController, WaveIndexReachesListenersWithTheWaveAboutToStart) {
    Scene s({.missionNo = 2});
    std::vector<int> seen;
    // The listener refers to the local vector, so it is removed by the same owner and name before
    // the test ends.
    GameController::WaveIndex().Add(nullptr, "probe", [&seen](int i) { seen.push_back(i); });
    s.gc->OnWaveIndex(4);
    s.handlers[1]->EnemyKilled();  // the empty wave's target (0) is met: the handler asks for wave 1
    GameController::WaveIndex().Remove(nullptr, "probe");
    // The 4 is handed on unchanged, and the 1 comes from the handler by itself. The exact list
    // also rules out an extra or repeated call.
    EXPECT_EQ(seen, (std::vector<int>{4, 1}));
}
