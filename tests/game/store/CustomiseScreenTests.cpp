// The character screen's accessory cards and outfit tints, and its customisation view, played with
// pointer clicks and Escape in the headless game: what the turntable commando wears changes at once,
// the next gameplay scene's commando wears the same, and the chosen look comes back after a restart.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "game/core/Generic.h"
#include "game/player/CharacterAsset.h"
#include "game/player/CustomCharacter.h"
#include "game/player/HumanoidBody.h"
#include "game/store/CharacterItem.h"
#include "game/store/CharacterSelection.h"
#include "game/store/CustomCharacterUI.h"
#include "game/ui/MainMenuController.h"
#include "platform/app/App.h"
#include "platform/app/EngineSystems.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIInputSource.h"
#include "platform/ui/UISystem.h"
#include "tests/support/TempDir.h"

using Orvane::MainMenuController;
using Orvane::PlayerType;
using Orvane::Enum::InventoryType;
using Orvane::Inventory::CharacterAsset;
using Orvane::Inventory::CharacterItem;
using Orvane::Inventory::CharacterSelection;
using platform::HumanBone;

namespace {

// The app's configured frame time and the step passed to Frame share this value, so the 12 frames
// after a click are 0.2 seconds of game time.
constexpr float kFrame = 1.0f / 60.0f;

// The headless game on a given profile folder with the menu scene loaded and a scripted pointer.
struct MenuGame {
    std::unique_ptr<platform::App> app;
    // The UI system holds this object's address from SetInputSource on, so it has to outlive the
    // running app. The destructor body shuts the app down while the members still exist.
    platform::ScriptedUIInput input;
    // Borrowed from the world, like `menu` below; the App owns the world they live in.
    platform::UISystem* ui = nullptr;
    MainMenuController* menu = nullptr;

    // The order matters. Types are registered before Init, the two preferences are stored before
    // the menu scene loads and could read them, and the scripted input is in place before the
    // first frame runs. The checks are EXPECT because a constructor cannot use the ASSERT forms,
    // which return a value-less result from their function.
    explicit MenuGame(const std::filesystem::path& profile) {
        spdlog::set_level(spdlog::level::warn);
        // Runs again for the second MenuGame of the restart test, in the same process and on the
        // same registry, so registering types twice has to be harmless.
        platform::RegisterEngineTypes(platform::TypeRegistry::Get());
        RegisterGameTypes(platform::TypeRegistry::Get());
        platform::AppConfig config;
        config.headless = true;
        config.profile = profile.string();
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
        // Taken after two frames, once the scene's objects have had a chance to start. It may
        // still be null, which is why the tests assert on it before using it.
        menu = MainMenuController::Instance();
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
    // Sends a pointer click at the middle of the object's rectangle, converted from canvas to
    // screen coordinates, instead of calling its handler. The object must therefore be reachable
    // on screen at its laid-out place. A failed ASSERT here returns from Click alone; the test
    // that called it carries on.
    void Click(platform::GameObject& o) {
        ASSERT_TRUE(o.activeInHierarchy()) << o.name << " is not on screen";
        auto* rt = o.GetComponent<platform::RectTransform>();
        input.Click(rt->canvas()->CanvasToScreen(rt->rect()).center());
        Frames(12);  // past the top bar's slide
    }
    void Click(const char* id) { Click(Find(id)); }
    void Escape() {
        input.Cancel();
        Frames(2);
    }
    CustomCharacter& Turntable() { return *Find("menuCommando").GetComponent<CustomCharacter>(); }
    CustomCharacterUI& View() { return *Find("custView").GetComponent<CustomCharacterUI>(); }
    // Looks the view up anew on every call and returns the first group of that type. After a
    // failure it hands back the first group so that the reference still names something and the
    // test can report the rest.
    CustomCharacterUI::Group& GroupOf(CustomCharacterUI::GroupType type) {
        for (auto& g : View().customization.groups)
            if (g.type == type) return g;
        ADD_FAILURE() << "no group " << static_cast<int>(type);
        return View().customization.groups.front();
    }
    // Clicks the card of the open group whose index is `id`.
    void ClickCard(CustomCharacterUI::GroupType type, int id) {
        // Matches the card's own id, not its place in the list, and skips empty entries. Ids count
        // from zero while the asset names count from one: card 1 of the faces gives "Face2". The
        // card's tab must already be open, or Click fails its on-screen check.
        for (auto& card : GroupOf(type).UIList)
            if (card && card->id == id) return Click(card->gameObject());
        ADD_FAILURE() << "no card " << id;
    }
    // The gameplay scene as the next mission loads it, and its commando's look.
    CustomCharacter* GameplayCommando() {
        platform::DataErrors errors;
        EXPECT_TRUE(app->scenes().LoadScene("Gameplay", &errors));
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        Frames(2);
        // Two passes by preference: first a commando that follows the player's choices and is
        // tagged "Player", then one that follows them without the tag. A commando that does not
        // follow the choices is never returned, since its look would prove nothing.
        for (CustomCharacter* c : app->world().FindObjectsOfType<CustomCharacter>())
            if (c->followPlayerType && c->gameObject().CompareTag("Player")) return c;
        for (CustomCharacter* c : app->world().FindObjectsOfType<CustomCharacter>())
            if (c->followPlayerType) return c;
        ADD_FAILURE() << "no customisable commando in the gameplay scene";
        return nullptr;
    }
};

// Reads the colour from the part's renderer, so it checks what is drawn and not just the material
// name. Alpha is dropped. A missing body, part or renderer gives -1 in each channel, outside the
// normal colour range, so the comparison fails without a crash.
glm::vec3 ColourOfPart(const CustomCharacter& look, HumanBone bone) {
    const platform::GameObject* o = look.body() ? look.body()->Part(bone) : nullptr;
    const auto* r = o ? o->GetComponent<platform::MeshRenderer>() : nullptr;
    return r ? glm::vec3(r->material.baseColour) : glm::vec3(-1);
}

// An empty reference counts as not shown, and so does an object that is active itself under an
// inactive parent. Checks that care about the object's own switch use activeSelf instead.
bool Shown(const platform::Ref<platform::GameObject>& o) { return o && o->activeInHierarchy(); }

using GT = CustomCharacterUI::GroupType;

TEST(CustomiseScreen, CardsAndColoursDressTheTurntableAtOnceTheNextMissionAndTheGameAfterARestart) {
    // Declared outside the inner block because both games use the folder: it has to outlive the
    // first and still hold its stored keys when the second opens it.
    testsupport::TempDir profile("orvane-customise");
    CharacterAsset::ResetRun();
    {
        // The block ends this game, and its destructor shuts the app down, before the second one
        // opens the same profile.
        MenuGame g(profile.path());
        ASSERT_TRUE(g.menu);
        g.Click("tabCharacter");
        ASSERT_EQ(g.menu->currentIndex, g.menu->screenIndex.character);
        g.Click("charCustomise");
        ASSERT_TRUE(g.Find("custView").activeInHierarchy());
        EXPECT_FALSE(g.Find("charContent").activeSelf()) << "the view covers the character card";

        // It opens on the faces, with the worn face (the fifth on a fresh profile) marked and focused.
        CustomCharacterUI::Group& faces = g.GroupOf(GT::Face);
        // ASSERT, because the test indexes card 4 further down.
        ASSERT_EQ(faces.UIList.size(), 9u);
        for (auto& card : faces.UIList) EXPECT_TRUE(card->gameObject().activeInHierarchy());
        for (auto& card : g.GroupOf(GT::Top).UIList) EXPECT_FALSE(card->gameObject().activeInHierarchy());
        ASSERT_TRUE(faces.currentItem);
        EXPECT_EQ(faces.currentItem->id, 4);
        EXPECT_TRUE(faces.currentItem->Highlighted());
        // The focus is on the card's own object, so keyboard or pad navigation starts from the
        // worn face.
        EXPECT_EQ(g.ui->events().selected(), &faces.currentItem->gameObject());

        // The same turntable commando is read through this reference for the rest of the menu
        // part; it is not used again once the gameplay scene loads.
        CustomCharacter& look = g.Turntable();
        g.ClickCard(GT::Face, 1);
        EXPECT_EQ(look.currentFace->name, "Face2");
        // The stored index counts from zero like the card id. The default of -1 tells a missing
        // key from a stored first face.
        EXPECT_EQ(platform::Prefs::GetInt("FaceIndex", -1), 1);
        EXPECT_EQ(faces.currentItem->id, 1);
        EXPECT_FALSE(faces.UIList[4]->Highlighted()) << "one card marked per group";

        // Colours do nothing to a face.
        g.Click("custColour7");
        EXPECT_EQ(look.currentTopMat, "T3Black");
        EXPECT_EQ(look.currentBottomMat, "B1Black");
        // Asks for the key itself, because a stored default colour would look the same on the
        // model and still be a wrong write.
        EXPECT_FALSE(platform::Prefs::HasKey("TopColorIndex"));

        g.Click("custTabTop");
        EXPECT_FALSE(faces.UIList[0]->gameObject().activeInHierarchy());
        g.ClickCard(GT::Top, 3);
        EXPECT_EQ(look.currentTop->name, "Top4");
        // Model and material are separate choices: the top is now the fourth, while the material
        // name still carries the T3 it started with.
        EXPECT_EQ(look.currentTopMat, "T3Black") << "a new top keeps its material until a colour is chosen";
        g.Click("custColour7");
        // The name joins the chosen top and the colour: card 3 gives T4 and colour 7 gives Red.
        // The bottom follows the same pattern below, where card 2 and colour 1 give B3Blue.
        EXPECT_EQ(look.currentTopMat, "T4Red");
        EXPECT_EQ(ColourOfPart(look, HumanBone::Chest), CustomCharacter::ColourOf(7));

        g.Click("custTabBottom");
        g.ClickCard(GT::Bottom, 2);
        g.Click("custColour1");
        EXPECT_EQ(look.currentBottomMat, "B3Blue");
        EXPECT_EQ(look.currentTopMat, "T4Red") << "a bottom colour leaves the top alone";

        g.Click("custTabExtra");
        g.ClickCard(GT::Attachment, 0);
        // Pointers to the references, so the loop reads the commando's own members without copying
        // them. Attachment 0 is the choice that shows none of these six.
        for (auto* part : {&look.Cape, &look.Holster, &look.Scurf, &look.AmmoBand, &look.Bag, &look.Gloves})
            EXPECT_FALSE(Shown(*part)) << (*part)->name;
        g.Click("custColour3");
        EXPECT_EQ(look.currentTopMat, "T4Red") << "colours do nothing to an attachment";

        // Escape closes the view only; the character card and its customise button come back.
        g.Escape();
        EXPECT_FALSE(g.Find("custView").activeSelf());
        EXPECT_TRUE(g.Find("charContent").activeSelf());
        EXPECT_EQ(g.menu->currentIndex, g.menu->screenIndex.character);
        // The focus returns to the button that opened the view, so a player without a pointer is
        // not left with nothing selected.
        EXPECT_EQ(g.ui->events().selected(), &g.Find("charCustomise"));

        // Loads another scene in the same running game. This shows that the look crosses a scene
        // change; the restart below shows separately that it is on disk.
        CustomCharacter* commando = g.GameplayCommando();
        ASSERT_NE(commando, nullptr);
        EXPECT_EQ(commando->currentFace->name, "Face2");
        EXPECT_EQ(commando->currentTop->name, "Top4");
        EXPECT_EQ(commando->currentTopMat, "T4Red");
        EXPECT_EQ(commando->currentBottom->name, "Bottom3");
        EXPECT_EQ(commando->currentBottomMat, "B3Blue");
        // The chest carries the top's colour and the upper leg the bottom's. Two different
        // colours, 7 and 1, would reveal a swap between them.
        EXPECT_EQ(ColourOfPart(*commando, HumanBone::Chest), CustomCharacter::ColourOf(7));
        EXPECT_EQ(ColourOfPart(*commando, HumanBone::LeftUpperLeg), CustomCharacter::ColourOf(1));
        EXPECT_FALSE(Shown(commando->Scurf));
        EXPECT_FALSE(Shown(commando->CurrentAttachment));
    }
    // A restart: the menu's commando is made from the stored keys alone.
    MenuGame again(profile.path());
    // Read straight after the menu scene has started. No card or tab is clicked in this game, so
    // the look cannot come from opening the customise view.
    CustomCharacter& look = again.Turntable();
    EXPECT_EQ(look.currentFace->name, "Face2");
    EXPECT_EQ(look.currentTop->name, "Top4");
    EXPECT_EQ(look.currentTopMat, "T4Red");
    EXPECT_EQ(look.currentBottomMat, "B3Blue");
    EXPECT_EQ(look.SelectedAttachment, 0);
    EXPECT_FALSE(Shown(look.Scurf));
}

TEST(CharacterScreen, AccessoryCardsWearOnTheTurntableExcludeTheirPairAndReachTheMission) {
    testsupport::TempDir profile("orvane-accessories");
    CharacterAsset::ResetRun();
    MenuGame g(profile.path());
    ASSERT_TRUE(g.menu);
    g.Click("tabCharacter");
    // Fetched after the character tab is opened, and checked for null before any card is asked
    // for.
    CharacterSelection* screen = CharacterSelection::Instance();
    ASSERT_NE(screen, nullptr);
    // Reached through a static call, so it belongs to the process and not to a scene. The test
    // reads its selection and tint later to see that the clicks changed the shared record as well
    // as the turntable.
    auto& rook = CharacterAsset::For(PlayerType::Simple);
    CustomCharacter& look = g.Turntable();

    // The shown commando's cards, all off on the first visit of the run, each with a picture.
    for (const auto& offered : rook.inventories) {
        CharacterItem* card = screen->CardOf(offered.type);
        // Stops the test at the first accessory without a card, because the next lines dereference
        // it.
        ASSERT_NE(card, nullptr) << offered.name;
        EXPECT_TRUE(card->gameObject().activeInHierarchy());
        EXPECT_FALSE(card->isApply);
        EXPECT_TRUE(platform::DataPaths::Picture(offered.icon).has_value()) << offered.icon;
    }
    // These two stay bound to the first commando's cards, also while another commando is shown.
    // That is what makes the hidden and same-card checks below possible.
    CharacterItem& kit = *screen->CardOf(InventoryType::DefuseKit);
    CharacterItem& medical = *screen->CardOf(InventoryType::Health);
    g.Click(kit.gameObject());
    EXPECT_TRUE(kit.isApply);
    // A card has two faces, `remove` while the accessory is worn and `apply` while it is not. Both
    // are checked, here and after the pouch replaces the kit.
    EXPECT_TRUE(Shown(kit.remove)) << "the card shows its worn face";
    EXPECT_TRUE(
        Shown(platform::Ref<platform::GameObject>(look.AccessoryPart(int(InventoryType::DefuseKit)))));

    // The medical pouch hangs where the kit does: wearing it takes the kit off, card and model.
    g.Click(medical.gameObject());
    EXPECT_TRUE(medical.isApply);
    EXPECT_FALSE(kit.isApply);
    EXPECT_TRUE(Shown(kit.apply));
    // Compares the whole list, so a kit left in beside the pouch would fail even if its card and
    // model were already off.
    EXPECT_EQ(rook.selectedInventory, std::vector<InventoryType>{InventoryType::Health});
    EXPECT_FALSE(look.AccessoryPart(int(InventoryType::DefuseKit))->activeSelf());
    EXPECT_TRUE(look.AccessoryPart(int(InventoryType::Health))->activeSelf());
    // The knife does not clash with the pouch, so from here two accessories are worn and both must
    // come back and reach the mission.
    g.Click(screen->CardOf(InventoryType::Knife)->gameObject());

    // Another commando has cards of its own; coming back shows the same worn state. Sunglasses
    // belong to the commando that wears them and do not stay on the next one.
    g.Click("charNext");
    // The first commando's card still exists but is hidden; CardOf now answers for the commando on
    // show and finds a different Health card, which is off.
    EXPECT_FALSE(medical.gameObject().activeInHierarchy());
    ASSERT_NE(screen->CardOf(InventoryType::Health), nullptr);
    EXPECT_FALSE(screen->CardOf(InventoryType::Health)->isApply);
    // There is one turntable model and it is dressed anew for each commando, so the first one's
    // pouch has to be taken off it.
    EXPECT_FALSE(look.AccessoryPart(int(InventoryType::Health))->activeSelf());
    EXPECT_TRUE(look.SunGlassOn);
    for (auto& o : look.SunGlass) EXPECT_TRUE(o->activeSelf());
    g.Click("charPrev");
    // Compares addresses: coming back shows the very same card and does not build another, so
    // references held to cards stay good.
    EXPECT_EQ(screen->CardOf(InventoryType::Health), &medical);
    EXPECT_TRUE(medical.isApply && medical.gameObject().activeInHierarchy());
    EXPECT_TRUE(screen->CardOf(InventoryType::Knife)->isApply);
    EXPECT_FALSE(kit.isApply);
    EXPECT_FALSE(look.SunGlassOn);
    for (auto& o : look.SunGlass) EXPECT_FALSE(o->activeSelf());

    // Past either end of the roster nothing changes.
    const int shown = screen->tempIndex;
    // The size is the first index past the end and -1 the first before the start, the two nearest
    // values that have to be refused.
    screen->SetPlayer(static_cast<int>(CharacterAsset::All().size()));
    screen->SetPlayer(-1);
    EXPECT_EQ(screen->tempIndex, shown);
    EXPECT_TRUE(medical.gameObject().activeInHierarchy());

    // The outfit tint; an id outside the tints changes nothing.
    const glm::vec3 tint = CharacterAsset::OutfitTints()[2];
    g.Click("charTint2");
    EXPECT_EQ(look.VestColour(), tint);
    // Tried after tint 2 is worn, so a refused id that reset the colour, and not just one that
    // changed it, would be seen.
    screen->SetColor(static_cast<int>(CharacterAsset::OutfitTints().size()));
    screen->SetColor(-1);
    EXPECT_EQ(look.VestColour(), tint);
    EXPECT_EQ(rook.tint, 2);

    CustomCharacter* commando = g.GameplayCommando();
    ASSERT_NE(commando, nullptr);
    // The mission takes the commando last shown on the turntable, which is the first again after
    // going forward and back.
    EXPECT_EQ(commando->dressedAs, PlayerType::Simple);
    EXPECT_TRUE(commando->AccessoryPart(int(InventoryType::Health))->activeSelf());
    EXPECT_TRUE(commando->AccessoryPart(int(InventoryType::Knife))->activeSelf());
    EXPECT_FALSE(commando->AccessoryPart(int(InventoryType::DefuseKit))->activeSelf());
    EXPECT_EQ(commando->VestColour(), tint);
}

}  // namespace
