// The menu's character screen played through its own buttons with pointer clicks, in the headless
// game on a fresh profile: buying and choosing a commando, the turntable model wearing what is shown,
// the next gameplay scene's commando wearing the choice, and a short balance opening the no-cash
// panel without charging anything.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "game/core/Generic.h"
#include "game/player/CharacterAsset.h"
#include "game/player/CustomCharacter.h"
#include "game/store/CharacterSelection.h"
#include "game/ui/MainMenuController.h"
#include "platform/app/App.h"
#include "platform/app/EngineSystems.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInputSource.h"
#include "platform/ui/UISystem.h"
#include "tests/support/TempDir.h"

using Orvane::MainMenuController;
using Orvane::PlayerType;
using Orvane::Inventory::CharacterAsset;
using Orvane::Inventory::CharacterDetail;
using Orvane::Inventory::CharacterSelection;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The headless game on its own profile with the menu scene loaded and a scripted pointer.
struct MenuGame {
    testsupport::TempDir profile{"orvane-character"};
    std::unique_ptr<platform::App> app;
    platform::ScriptedUIInput input;
    platform::UISystem* ui = nullptr;
    MainMenuController* menu = nullptr;
    Generic* generic = nullptr;

    explicit MenuGame(int cash) {
        spdlog::set_level(spdlog::level::warn);
        platform::RegisterEngineTypes(platform::TypeRegistry::Get());
        RegisterGameTypes(platform::TypeRegistry::Get());
        CharacterAsset::ResetRun();
        platform::AppConfig config;
        config.headless = true;
        config.profile = profile.path().string();
        config.frameTime = kFrame;
        app = std::make_unique<platform::App>(config);
        EXPECT_TRUE(app->Init());
        platform::Prefs::SetInt("GamePromotion", 1);  // nothing over the screens
        platform::Prefs::SetInt("LootBox_2", 1);
        platform::DataErrors errors;
        EXPECT_TRUE(app->scenes().LoadScene("MainMenu", &errors));
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        ui = app->world().GetSystem<platform::UISystem>();
        ui->SetInputSource(&input);
        ui->SetScreenSize({1280, 720});
        Frames(2);
        menu = MainMenuController::Instance();
        generic = Generic::Instance();
        if (generic) generic->SetCash(cash - generic->Cash());
    }
    ~MenuGame() { app->Shutdown(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->world().Frame(kFrame);
    }
    platform::GameObject& Find(const char* id) {
        platform::GameObject* o = app->world().FindById(id);
        if (!o) ADD_FAILURE() << "no object " << id;
        return *o;
    }
    void Click(const char* id) {
        platform::GameObject& o = Find(id);
        ASSERT_TRUE(o.activeInHierarchy()) << id << " is not on screen";
        auto* rt = o.GetComponent<platform::RectTransform>();
        input.Click(rt->canvas()->CanvasToScreen(rt->rect()).center());
        Frames(12);  // past the top bar's slide
    }
    std::string TextOf(const char* id) { return Find(id).GetComponent<platform::Text>()->text(); }
    CustomCharacter* Turntable() {
        platform::GameObject* o = app->world().FindById("menuCommando");
        return o ? o->GetComponent<CustomCharacter>() : nullptr;
    }
    // Opens the character screen from its tab and steps to the commando named `name`.
    void ShowCharacter(const std::string& name) {
        Click("tabCharacter");
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->currentIndex, menu->screenIndex.character);
        for (int i = 0; i < 4 && TextOf("charName") != name; ++i) Click("charNext");
        ASSERT_EQ(TextOf("charName"), name);
    }
};

TEST(CharacterScreen, BuyingAndSelectingThroughItsButtonsDressesTheTurntableAndTheNextMission) {
    MenuGame g(2000);
    ASSERT_TRUE(g.menu && g.generic);
    ASSERT_EQ(g.generic->gameData.playerType, PlayerType::Simple);
    const CharacterDetail& viper = CharacterAsset::For(PlayerType::Gangster);
    g.ShowCharacter("Viper");
    // The shown commando: its record on the card and its look on the turntable at once.
    EXPECT_EQ(g.TextOf("charPrice"), "PRICE " + std::to_string(viper.price));
    EXPECT_EQ(g.TextOf("charSelectLabel"), CharacterSelection::kBuy);
    EXPECT_FLOAT_EQ(g.Find("charSpeedBar").GetComponent<platform::Image>()->fillAmount(),
                    viper.speed / 100.0f);
    EXPECT_FLOAT_EQ(g.Find("charShieldBar").GetComponent<platform::Image>()->fillAmount(),
                    viper.shield / 100.0f);
    ASSERT_TRUE(g.Turntable());
    EXPECT_EQ(g.Turntable()->dressedAs, PlayerType::Gangster);

    g.Click("charSelect");  // buys
    EXPECT_EQ(g.generic->Cash(), 2000 - viper.price);
    EXPECT_TRUE(CharacterAsset::Owned(viper));
    EXPECT_EQ(g.TextOf("charPrice"), CharacterSelection::kOwned);
    EXPECT_EQ(g.TextOf("charSelectLabel"), CharacterSelection::kSelect);
    EXPECT_EQ(g.generic->gameData.playerType, PlayerType::Simple) << "buying is not choosing";
    EXPECT_EQ(g.menu->currentIndex, g.menu->screenIndex.character);

    g.Click("charSelect");  // chooses
    EXPECT_EQ(g.generic->gameData.playerType, PlayerType::Gangster);
    EXPECT_EQ(g.generic->Cash(), 2000 - viper.price) << "choosing an owned commando is free";
    EXPECT_EQ(g.menu->currentIndex, g.menu->screenIndex.inventory);
    EXPECT_EQ(g.Turntable()->dressedAs, PlayerType::Gangster) << "the menu model keeps the choice";

    // Browsing without choosing leaves the choice and the turntable as they were.
    g.ShowCharacter("Sarge");
    EXPECT_EQ(g.Turntable()->dressedAs, PlayerType::Commando);
    g.Click("scrCharacterBack");
    EXPECT_EQ(g.generic->gameData.playerType, PlayerType::Gangster);
    EXPECT_EQ(g.Turntable()->dressedAs, PlayerType::Gangster);

    // The next mission's commando wears the choice.
    platform::DataErrors errors;
    ASSERT_TRUE(g.app->scenes().LoadScene("Gameplay", &errors));
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    g.Frames(2);
    int commandos = 0;
    for (CustomCharacter* c : g.app->world().FindObjectsOfType<CustomCharacter>()) {
        if (!c->followPlayerType) continue;
        ++commandos;
        EXPECT_EQ(c->dressedAs, PlayerType::Gangster) << c->gameObject().name;
        EXPECT_EQ(c->VestColour(), viper.vest) << c->gameObject().name;
    }
    EXPECT_GE(commandos, 1) << "the gameplay scene has a commando that follows the choice";
}

TEST(CharacterScreen, AShortBalanceOpensTheNoCashPanelChargesNothingAndEscapeClosesIt) {
    MenuGame g(1000);
    ASSERT_TRUE(g.menu && g.generic);
    const CharacterDetail& ghost = CharacterAsset::For(PlayerType::Ranger);
    g.ShowCharacter("Ghost");
    g.Click("charSelect");
    EXPECT_TRUE(g.Find("charNoCash").activeSelf());
    EXPECT_FALSE(g.Find("charContent").activeSelf()) << "the panel covers the card";
    EXPECT_EQ(g.generic->Cash(), 1000);
    EXPECT_FALSE(CharacterAsset::Owned(ghost));
    EXPECT_EQ(g.generic->gameData.playerType, PlayerType::Simple);
    EXPECT_EQ(g.ui->events().selected(), &g.Find("charNoCashBack")) << "the panel takes the focus";

    // Escape closes the panel only; a second one backs out of the screen.
    g.input.Cancel();
    g.Frames(2);
    EXPECT_FALSE(g.Find("charNoCash").activeSelf());
    EXPECT_TRUE(g.Find("charContent").activeSelf());
    EXPECT_EQ(g.menu->currentIndex, g.menu->screenIndex.character);
    EXPECT_EQ(g.ui->events().selected(), &g.Find("charSelect"));
    g.input.Cancel();
    g.Frames(2);
    EXPECT_EQ(g.menu->currentIndex, g.menu->screenIndex.menu);

    // The panel's own back button also gives the card back.
    g.ShowCharacter("Ghost");
    g.Click("charSelect");
    ASSERT_TRUE(g.Find("charNoCash").activeSelf());
    g.Click("charNoCashBack");
    EXPECT_FALSE(g.Find("charNoCash").activeSelf());
    EXPECT_TRUE(g.Find("charContent").activeSelf());
    EXPECT_EQ(g.generic->Cash(), 1000);
}

}  // namespace
