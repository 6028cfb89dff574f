// The real screens of data/: the loading scene, the menu and the gameplay HUD build without a single
// data error, every widget the code needs is wired, and the layout keeps the interface rules (touch
// targets of at least 64 px and text of at least 16 px at 1280×720).
#include <gtest/gtest.h>

#include <string>

#include "FrontWorld.h"
#include "game/core/Generic.h"
#include "game/core/Loading.h"
#include "game/core/ScreenFader.h"
#include "game/core/SoundController.h"
#include "game/gameplay/GameController.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/MissionClaimInventory.h"
#include "game/ui/GameBox.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/Indicator.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MissionSelection.h"
#include "game/ui/OffScreenIndicator.h"
#include "game/ui/ProgressUI.h"
#include "platform/app/EngineSystems.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIInputSource.h"
#include "platform/ui/UISystem.h"

using namespace Orvane;

namespace {

// Builds a scene of the game's data in a test world and checks the result, both as it stands and
// while it is being played. SceneWorld parses and instantiates one named scene and can measure its
// buttons and texts; MenuInput adds scripted pointer and keyboard input to the menu scene, so
// tests walk from screen to screen as a player would. Game state is read back through singletons
// such as Generic::Instance() and through Prefs, so the preferences a test depends on are written
// before the frames that start the menu. Input takes effect only when frames run, hence each press
// is followed by some.
struct SceneWorld : fronttest::FrontWorld {
    platform::UISystem* ui = nullptr;
    explicit SceneWorld(const std::string& scene) {
        ui = &world.AddSystem<platform::UISystem>();  // before the scene, as in the game
        platform::SceneDocument doc;
        platform::DataErrors errors;
        // EXPECT and not ASSERT, because the fatal macros return from the function and cannot be
        // used in a constructor. A failed parse is therefore recorded and the constructor carries
        // on. Both loading steps get the same error list, and each entry left in it becomes a
        // failure of its own.
        EXPECT_TRUE(platform::SceneLoader::ParseScene(scene, doc, errors)) << scene;
        platform::SceneLoader::Instantiate(world, doc, errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    }
    // Lays the scene out at the given size and measures it there. The ASSERT inside leaves only
    // this helper, so a button without a RectTransform ends the measuring but not the calling
    // test.
    void CheckInterfaceRules(glm::ivec2 screen) {
        ui->SetScreenSize(screen);
        // The layout has to follow the size change, otherwise the rectangles read below would
        // still belong to the previous screen.
        ui->LayoutAll();
        // Brings measured pixels back to a 720-high screen: at 1920×1080 the factor is 720 / 1080,
        // about 0.667, so a button 96 px high counts as 64. At 1280×720 the factor is 1.
        float toRef = 720.0f / static_cast<float>(screen.y);  // the canvases match height at 16:9
        for (auto* b : world.FindObjectsOfType<platform::Button>()) {
            auto* rt = b->gameObject().GetComponent<platform::RectTransform>();
            ASSERT_TRUE(rt) << b->gameObject().name;
            platform::UIRect r = rt->canvas()->CanvasToScreen(rt->rect());
            // The half pixel below 64 absorbs rounding in the scaling, so a button of exactly 64
            // px does not fail.
            EXPECT_GE(r.w * toRef, 63.5f) << b->gameObject().name << " is too narrow to touch";
            EXPECT_GE(r.h * toRef, 63.5f) << b->gameObject().name << " is too low to touch";
        }
        // Font sizes are compared as stored, without the screen factor, so this result is the same
        // for every screen size.
        for (auto* t : world.FindObjectsOfType<platform::Text>())
            EXPECT_GE(t->fontSize, 16) << t->gameObject().name;
    }
};

TEST(FrontScenes, LoadingSceneIsWired) {
    SceneWorld s("Loading");
    auto* loading = s.world.FindObjectOfType<Loading>();
    // Fatal, since the lines below dereference the pointer; the same pattern guards the other
    // lookups in these tests.
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->LoadingFiller);
    EXPECT_TRUE(loading->LoadingPercentage);
    EXPECT_TRUE(s.world.FindObjectOfType<Generic>()) << "the game state exists from the first scene on";
    s.CheckInterfaceRules({1280, 720});
}

TEST(FrontScenes, MainMenuIsWired) {
    SceneWorld s("MainMenu");
    auto* menu = s.world.FindObjectOfType<MainMenuController>();
    ASSERT_TRUE(menu);
    // Fatal on a wrong count, as the controller addresses screens by their index: one entry added
    // or dropped would shift those after it.
    ASSERT_EQ(menu->screens.size(), 17u) << "one screen per index of the list";
    for (size_t i = 0; i < menu->screens.size(); ++i)
        EXPECT_TRUE(menu->screens[i]._Object) << menu->screens[i].name;
    EXPECT_TRUE(menu->topBar && menu->totalDollarsText && menu->currencyParent && menu->currencyToAdObj &&
                menu->currencyToAdText && menu->welcomeMsgObj && menu->MessageText && menu->soundsImg &&
                menu->sensitivitySlider && menu->graphicsSettingsDropDown && menu->gameBox &&
                menu->mainPlayer && menu->promotionScreen && menu->assaultMissionCount &&
                menu->sniperMissionCount);
    for (const auto& b : menu->buttons) {
        EXPECT_TRUE(b.button && b.button->GetComponent<platform::Button>()) << b.action;
        // The action is looked up by its text, so a button can have a valid object and still do
        // nothing when no handler is known under that name.
        EXPECT_TRUE(menu->HasHandler(b.action)) << b.action;
    }
    auto* sound = s.world.FindObjectOfType<SoundController>();
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->audios.size(), 11u) << "one clip per sound type";
    EXPECT_TRUE(s.world.FindObjectOfType<Generic>());
    for (glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}}) s.CheckInterfaceRules(screen);
}

struct MenuInput {
    SceneWorld s{"MainMenu"};
    platform::ScriptedUIInput input;
    MainMenuController* menu = nullptr;
    // The number of unlocked missions decides what the menu offers. With claimTaken false the
    // Revolver3 key is left as it is, not cleared, so the pop-up appears only if nothing has set
    // it by then.
    explicit MenuInput(int unlocked, bool claimTaken = true) {
        platform::Prefs::SetInt("UnlockedMission", unlocked);
        platform::Prefs::SetInt("GamePromotion", 1);  // no promotion over the screens
        platform::Prefs::SetInt("LootBox_2", 1);
        if (claimTaken) platform::Prefs::SetInt("Revolver3", 1);  // nor the free revolver's pop-up
        s.ui->SetInputSource(&input);
        s.ui->SetScreenSize({1280, 720});
        // The menu gets its first frames only after the preferences, input source and screen size
        // are in place.
        s.Frames(2);
        menu = s.world.FindObjectOfType<MainMenuController>();
    }
    glm::vec2 Centre(const char* id) { return CentreOf(*s.world.FindById(id)); }
    // Converts from canvas units to screen pixels, which is what the scripted pointer is given.
    // The object needs a RectTransform on a canvas, as neither is checked here.
    glm::vec2 CentreOf(platform::GameObject& o) {
        auto* rt = o.GetComponent<platform::RectTransform>();
        return rt->canvas()->CanvasToScreen(rt->rect()).center();
    }
    // The position is taken at the moment of the click, so the target must already have reached
    // its place; the frames afterwards let the next target settle. The id must exist in the scene,
    // because the lookup is dereferenced unchecked.
    void Click(const char* id) {
        input.Click(Centre(id));
        s.Frames(12);  // past the top bar's slide
    }
    // Takes the press as a member function pointer, for example &ScriptedUIInput::Submit, and runs
    // two frames so that the caller sees its effect.
    void Key(void (platform::ScriptedUIInput::*press)()) {
        (input.*press)();
        s.Frames(2);
    }
    bool LoadingShown() { return s.world.FindById("menuLoading")->activeSelf(); }
};

TEST(FrontScenes, MenuAnswersThePointer) {
    MenuInput m(3);
    ASSERT_TRUE(m.menu);
    EXPECT_EQ(m.menu->currentIndex, m.menu->screenIndex.menu);
    m.Click("menuCampaign");
    EXPECT_EQ(m.menu->currentIndex, m.menu->screenIndex.modeSelection);
    // Three unlocked missions are shown padded to two digits, out of 20.
    EXPECT_EQ(m.menu->assaultMissionCount->text(), "03 / 20");
    m.Click("modeAssault");
    EXPECT_EQ(m.menu->currentIndex, m.menu->screenIndex.inventory);
    m.Click("invPlay");
    EXPECT_EQ(m.menu->currentIndex, m.menu->screenIndex.assualtMission);
    EXPECT_FALSE(m.LoadingShown());
    auto* list = MissionSelection::Instance();
    ASSERT_TRUE(list && list->playButton);
    // Clicked through the list's own reference instead of an id, and followed by only two frames,
    // so the loading panel is checked soon after the press.
    m.input.Click(m.CentreOf(*list->playButton));
    m.s.Frames(2);
    Generic* generic = Generic::Instance();
    ASSERT_TRUE(generic);
    EXPECT_EQ(generic->gameData.gameType, Enum::GameType::Assualt);
    EXPECT_EQ(generic->gameData.SelectedMission().No, 3)
        << "the newest unlocked mission unless another is picked";
    EXPECT_TRUE(m.LoadingShown()) << "the loading panel covers the menu";
}

TEST(FrontScenes, MenuIsPlayedWithTheKeyboardAlone) {
    MenuInput m(5);
    ASSERT_TRUE(m.menu);
    // Asks the event system anew on each call, because the focus moves during the test.
    auto selected = [&] { return m.s.ui->events().selected(); };
    ASSERT_TRUE(selected()) << "a control has the focus from the start";
    EXPECT_EQ(selected()->name, "menuPlay");
    // The welcome cash (offered when the daily bonus closes) takes the focus and gives it back.
    m.menu->OnDailyBonusButtonClick();
    m.menu->OnBackToMainMenu();
    ASSERT_TRUE(m.menu->welcomeMsgObj->activeSelf());
    m.Key(&platform::ScriptedUIInput::Submit);
    EXPECT_FALSE(m.menu->welcomeMsgObj->activeSelf());
    ASSERT_TRUE(selected());
    EXPECT_EQ(selected()->name, "menuPlay");
    m.Key(&platform::ScriptedUIInput::Cancel);
    EXPECT_EQ(m.menu->currentIndex, m.menu->screenIndex.exit) << "Escape on the menu offers to quit";
    m.Key(&platform::ScriptedUIInput::Cancel);
    EXPECT_EQ(m.menu->currentIndex, m.menu->screenIndex.menu);
    // Statistics' own back button answers Escape: one Escape is one step back, not two.
    m.menu->OnStatsButtonClick();
    // The screen was opened by a direct call, so it gets frames of its own before the key arrives.
    m.s.Frames(2);
    m.Key(&platform::ScriptedUIInput::Cancel);
    EXPECT_EQ(m.menu->currentIndex, m.menu->screenIndex.menu);
    // Works only because going back returned the focus to menuPlay; Submit acts on whatever is
    // selected.
    m.Key(&platform::ScriptedUIInput::Submit);  // PLAY: the inventory
    EXPECT_EQ(m.menu->currentIndex, m.menu->screenIndex.inventory);
    m.Key(&platform::ScriptedUIInput::Submit);  // next: the mission list
    EXPECT_EQ(m.menu->currentIndex, m.menu->screenIndex.assualtMission);
    m.Key(&platform::ScriptedUIInput::Submit);  // the newest mission has the focus: it starts
    Generic* generic = Generic::Instance();
    ASSERT_TRUE(generic);
    EXPECT_EQ(generic->gameData.SelectedMission().No, 5);
    EXPECT_TRUE(m.LoadingShown());
}

TEST(FrontScenes, GameplayHudIsWiredAndSwitchesStates) {
    SceneWorld s("Gameplay");
    auto* gc = GameController::Instance();
    ASSERT_TRUE(gc);
    GamePlayUI* hud = gc->gameplayUI.get();
    ASSERT_TRUE(hud) << "the HUD registers itself with the controller";
    EXPECT_TRUE(hud->msgBox && hud->msgTitle && hud->msgText && hud->TimerObject && hud->timerText_);
    EXPECT_TRUE(hud->enemyKill && hud->enemyKill->count && hud->enemyKill->filler);
    EXPECT_TRUE(hud->pauseButton && hud->genericButton && hud->controlsDialog && hud->reloading &&
                hud->reloadHints);
    ASSERT_TRUE(gc->gameBox);
    EXPECT_TRUE(gc->gameBox->TopBarTitle && gc->gameBox->exitButton && gc->gameBox->positiveButton);
    EXPECT_TRUE(gc->offScreenIndicator);
    EXPECT_TRUE(s.world.FindById("marker")->GetComponent<Indicator>());
    EXPECT_TRUE(s.world.FindObjectOfType<ScreenFader>());
    // Goes through the state values 0 to 7 and searches the whole list for each, so the order of
    // the groups does not matter and several may share a state.
    for (int t = 0; t <= 7; ++t) {
        bool named = false;
        for (const auto& g : hud->_UIList) named = named || static_cast<int>(g.type) == t;
        EXPECT_TRUE(named) << "no widget group for HUD state " << t;
    }
    // Switches there and back, checking one widget that must appear and one that must vanish each
    // time; a switch that only turned things on would fail.
    hud->ActiveUI(GamePlayUI::Type::GamePaused);
    EXPECT_TRUE(s.world.FindById("pausePanel")->activeSelf());
    EXPECT_FALSE(s.world.FindById("stick")->activeSelf());
    hud->ActiveUI(GamePlayUI::Type::Player);
    EXPECT_FALSE(s.world.FindById("pausePanel")->activeSelf());
    EXPECT_TRUE(s.world.FindById("stick")->activeSelf());
    // The text must come back exactly as passed, spelling included, so both literals have to be
    // changed together.
    hud->ShowMessage("Sniper", "Kill sniper Enemy Befor you reach at target point", true);
    EXPECT_EQ(hud->msgText->text(), "Kill sniper Enemy Befor you reach at target point");
    // Opened before the measuring, so the layout is checked with the box filled in.
    gc->gameBox->Show({"", "Bomb", "Plant the bomb", "OK", "", ""});
    for (glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}}) s.CheckInterfaceRules(screen);
}

}  // namespace

// The free item of a mission count greets the player on every menu start until it is claimed: Escape
// puts it off, the claim button owns the record for nothing, and it is never offered again.
TEST(FrontScenes, TheMissionClaimIsOfferedUntilClaimedAndCostsNothing) {
    MenuInput m(3, false);
    // Kept for the whole test: the purchased flag is read through this same pointer before and
    // after the claim.
    const Inventory::Details* revolver =
        Generic::Instance()->ivDetail->getCurrentDetail(Enum::InventoryType::Revolver);
    auto* claim = m.s.world.FindObjectOfType<Inventory::MissionClaimInventory>();
    ASSERT_TRUE(revolver && claim && m.menu->claimIV.get() == claim);
    ASSERT_TRUE(claim->IsShown());
    EXPECT_EQ(claim->name->text(), "Revolver");
    EXPECT_EQ(m.s.ui->events().selected(), claim->claimButton.get()) << "the pop-up has the focus";
    int rows = 0;
    // Counts active children only, so hidden rows in the group do not add to the number of upgrade
    // tracks.
    for (auto* t : claim->upgradeGroup->children()) rows += t->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(rows, static_cast<int>(revolver->upgradeList.size())) << "one row per upgrade track";

    m.Key(&platform::ScriptedUIInput::Cancel);
    EXPECT_FALSE(claim->IsShown());
    EXPECT_EQ(m.menu->currentIndex, m.menu->screenIndex.menu) << "Escape closed only the pop-up";
    // Putting the offer off must leave both the record in memory and the saved key untouched, or
    // the next check would not offer it again.
    EXPECT_FALSE(revolver->purchased);
    EXPECT_EQ(platform::Prefs::GetInt("Revolver3", 0), 0);

    m.menu->CheckClaim();  // as the next start of the menu does
    ASSERT_TRUE(claim->IsShown()) << "offered again";
    // Read just before the claim, so the comparison afterwards covers the claim alone.
    const int cash = Generic::Instance()->Cash();
    m.Click("claimButton");
    EXPECT_FALSE(claim->IsShown());
    EXPECT_TRUE(revolver->purchased);
    EXPECT_EQ(platform::Prefs::GetInt("Revolver3", 0), 1);
    EXPECT_EQ(Generic::Instance()->Cash(), cash) << "free";
    m.menu->CheckClaim();
    EXPECT_FALSE(claim->IsShown()) << "never again once claimed";

    // A second menu in a world of its own, with four missions unlocked instead of three. The
    // pop-up is looked up in that world, since claim belongs to the first one.
    MenuInput later(4, false);
    EXPECT_FALSE(later.s.world.FindObjectOfType<Inventory::MissionClaimInventory>()->IsShown())
        << "only at its own mission count";
}
