// The mission's briefing on the HUD: once the opening (the camera's fly-in) is over the HUD shows the
// mission's text, or its objective when it has none ("Eliminate all 6 gangsters"), under the message
// box for about five seconds, fading out; pause and result screens take it away; one per scene.
#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/gameplay/GameController.h"
#include "game/missions/MissionHandler.h"
#include "game/ui/GamePlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/Text.h"
#include "tests/support/CommandoWorld.h"
#include "tests/support/GameplayStart.h"

namespace {

using Orvane::GamePlayUI;
constexpr float kFrame = 1.0f / 60.0f;

// Turns seconds into whole frames, rounding to the nearest: 3.5 s gives 210 frames and 0.8 s gives
// 48. Without the added half, a quotient a hair below a whole number would lose a frame.
void Seconds(platform::World& world, float s) {
    for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) world.Frame(kFrame);
}

// The gameplay scene as the menu opens it for assault mission 2 (no tutorial on the way).
TEST(Briefing, AfterTheFlyInTheObjectiveShowsForAboutFiveSecondsAndFades) {
    platform::World world;
    platform::DataErrors errors;
    testsupport::SetUpCommandoWorld(world, errors);
    Generic& state = testsupport::OpenGameplayStart(world, {});
    // The mission number is set before the scene is instantiated, so the scene's objects already
    // find mission 2 selected when they start.
    state.gameData.detail.selectedMission.No = 2;
    platform::SceneDocument doc;
    ASSERT_TRUE(platform::SceneLoader::ParseScene("Gameplay", doc, errors));
    ASSERT_FALSE(platform::SceneLoader::Instantiate(world, doc, errors).empty());
    // Sent once all objects exist and before the first frame; the controller and the HUD are only
    // looked up after that frame.
    world.NotifySceneLoaded();
    world.Frame(kFrame);
    Orvane::GameController* gc = Orvane::GameController::Instance();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(gc->missionHandler);
    GamePlayUI* hud = GamePlayUI::Current();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->briefingBox) << "the HUD has a briefing widget";

    EXPECT_FALSE(hud->briefingVisible()) << "not during the fly-in";
    float waited = 0;
    // Steps frame by frame and stops at the first one with the briefing visible, so the times
    // below count from its appearance. The limit is 20 simulated seconds, about 1200 frames.
    for (; waited < 20 && !hud->briefingVisible(); waited += kFrame) world.Frame(kFrame);
    ASSERT_TRUE(hud->briefingVisible()) << "no briefing 20 s into the mission";
    EXPECT_EQ(hud->currentType(), GamePlayUI::Type::Player) << "shown once play has begun";
    // The expected sentence is built from the mission's own count, so the test holds when the
    // mission's data changes, as long as there is more than one enemy for the plural wording.
    const int enemies = gc->missionHandler->getMissionEnemies();
    ASSERT_GT(enemies, 1);
    EXPECT_EQ(hud->briefingTitleShown(), "Mission 2");
    EXPECT_EQ(hud->briefingTextShown(), "Eliminate all " + std::to_string(enemies) + " gangsters");
    // Compares the widget's text with what the HUD reports, so the report cannot be right while
    // the screen shows something else.
    EXPECT_EQ(hud->briefingText->text(), hud->briefingTextShown());
    EXPECT_TRUE(hud->briefingBox->activeInHierarchy());

    // The three waits add up: at 3.5 s the text is still at full strength, at 4.5 s it is between
    // full and gone, and at 5.3 s it is off.
    Seconds(world, 3.5f);
    EXPECT_TRUE(hud->briefingVisible());
    EXPECT_FLOAT_EQ(hud->briefingAlpha(), 1) << "fully there for the first four seconds";
    Seconds(world, 1.0f);
    EXPECT_GT(hud->briefingAlpha(), 0);
    EXPECT_LT(hud->briefingAlpha(), 1) << "fading";
    Seconds(world, 0.8f);
    EXPECT_FALSE(hud->briefingVisible());
    EXPECT_FALSE(hud->briefingBox->activeSelf());
}

// A HUD in a bare world with the facts the controller would publish.
struct BareHud {
    platform::World world;
    Generic* state = nullptr;
    GamePlayUI* hud = nullptr;
    // Fills in the selected mission and the session by hand, creates the HUD after that, and gives
    // it a tally of 0 out of 6 kills. The 6 is the number the objective text picks up.
    BareHud(int missionNo, const std::string& detail) {
        RegisterGameTypes(platform::TypeRegistry::Get());
        state = &testsupport::OpenGameplayStart(world, {});
        state->gameData.detail.selectedMission.No = missionNo;
        state->gameData.detail.selectedMission.Detail = detail;
        Orvane::GameSession& session = Orvane::GameSession::Current();
        session.running = true;
        session.hasMission = true;
        session.missionNo = missionNo;
        hud = &world.Create("hud").AddComponent<GamePlayUI>();
        hud->ShowEnemyKill(0, 6);
        world.Frame(kFrame);
    }
    // Raises the signal that ends the opening, without any camera flight having to run.
    void OpeningOver() { Orvane::GameSession::Current().openingOver.Raise(); }
};

TEST(Briefing, TheMissionsOwnTextWinsOverTheObjective) {
    struct Case {
        std::string detail, shown;
    };
    // The mission's text is trimmed before it is shown, and one made of white space alone counts
    // as none, so the objective takes its place.
    for (const Case& c : {Case{"  Clear the alley market  ", "Clear the alley market"},
                          Case{"", "Eliminate all 6 gangsters"}, Case{" \n ", "Eliminate all 6 gangsters"}}) {
        // Each case needs a new HUD, since a HUD shows its briefing only once.
        BareHud b(4, c.detail);
        b.OpeningOver();
        EXPECT_TRUE(b.hud->briefingVisible());
        EXPECT_EQ(b.hud->briefingTextShown(), c.shown);
        EXPECT_EQ(b.hud->briefingTitleShown(), "Mission 4");
    }
}

TEST(Briefing, OnePerSceneAndPauseOrTheEndScreensTakeItAway) {
    for (const GamePlayUI::Type screen :
         {GamePlayUI::Type::GamePaused, GamePlayUI::Type::MissionComplete, GamePlayUI::Type::Intro}) {
        BareHud b(3, "");
        b.OpeningOver();
        ASSERT_TRUE(b.hud->briefingVisible());
        // Switching to the Player screen is the control: a screen change as such does not remove
        // the briefing, only the screens in the list do.
        b.hud->ActiveUI(GamePlayUI::Type::Player);
        EXPECT_TRUE(b.hud->briefingVisible()) << "on-foot play keeps it";
        b.hud->ActiveUI(screen);
        EXPECT_FALSE(b.hud->briefingVisible());
        // Play is resumed first, so that if the briefing stays away it is because it was already
        // shown and not because another screen is up.
        b.hud->ActiveUI(GamePlayUI::Type::Player);
        // A second end of the opening (a double tap on the card) shows nothing again.
        b.OpeningOver();
        EXPECT_FALSE(b.hud->briefingVisible());
        // Six seconds is longer than the whole display time, so a briefing that started late would
        // be caught as well.
        Seconds(b.world, 6);
        EXPECT_FALSE(b.hud->briefingVisible());
    }
}

TEST(Briefing, NothingToSayWithoutAMissionOrAnObjective) {
    // With no text and a total of 0 enemies there is neither a mission text nor an objective to
    // fall back on.
    BareHud noEnemies(5, "");
    noEnemies.hud->ShowEnemyKill(0, 0);
    noEnemies.OpeningOver();
    EXPECT_FALSE(noEnemies.hud->briefingVisible());

    BareHud yard(1, "Shoot the targets");
    // The constructor sets hasMission to true, so it is cleared afterwards. The text is there, but
    // without a mission it must not be shown.
    Orvane::GameSession::Current().hasMission = false;
    yard.OpeningOver();
    EXPECT_FALSE(yard.hud->briefingVisible());
}

}  // namespace
