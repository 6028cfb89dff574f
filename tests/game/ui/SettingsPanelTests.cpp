// The settings panel in a scene of its own, driven as a player would: with the keyboard alone
// (arrows, Enter, a key pressed for the capture, Enter on Swap), with the pointer, and at the
// largest window with the largest UI scale, keeping the house's interface rules.
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/core/PlayerSettings.h"
#include "game/ui/GameSettingsPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInputSource.h"
#include "platform/ui/UISystem.h"
#include "tests/support/InputEvents.h"

using Orvane::GameSettingsPanel;
using Orvane::PlayerSettings;
using platform::BindColumn;

namespace {

// Reads the bindings from the test data file, so the keys expected below, F on Interact, R on
// Reload and Z on Zoom, come from there. A failed load is reported by the expectation but does not
// stop the test.
platform::InputBindings GameBindings() {
    platform::InputBindings b;
    platform::DataErrors errors;
    EXPECT_TRUE(platform::InputBindings::Load(std::string(ORVANE_TEST_DATA_DIR) + "/input.json", b, errors));
    return b;
}

struct PanelScene {
    platform::World world;
    platform::UISystem* ui = nullptr;
    platform::InputSystem* input = nullptr;
    platform::ScriptedUIInput pointer;
    GameSettingsPanel* panel = nullptr;

    // The order matters: the component types are registered before the scene is parsed, and the
    // store, input and UI systems exist before its objects are made. The store is in memory, so
    // changed settings leave no file behind.
    PanelScene() {
        world.MakeCurrent();
        RegisterGameTypes(platform::TypeRegistry::Get());
        world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
        input = &world.AddSystem<platform::InputSystem>(GameBindings());
        ui = &world.AddSystem<platform::UISystem>();
        // The UI keeps the address of the scripted source, and the tests feed it clicks, steps and
        // Enter through Click, Navigate and Submit.
        ui->SetInputSource(&pointer);
        ui->SetScreenSize({1280, 720});
        platform::SceneDocument doc;
        platform::DataErrors errors;
        EXPECT_TRUE(platform::SceneLoader::ParseScene("SettingsTest", doc, errors));
        platform::SceneLoader::Instantiate(world, doc, errors);
        // Parsing and instantiating add to the same list, so one loop reports the errors of both.
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        Frames(2);
        // This is null when the scene holds no panel, so each test asserts it before use.
        panel = world.FindObjectOfType<GameSettingsPanel>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    // Gives an empty string when nothing has the focus, so a lost focus shows as a failed
    // comparison and not as a crash.
    std::string Selected() {
        platform::GameObject* s = ui->events().selected();
        return s ? s->name : "";
    }
    // One step and one frame, so every step is handled before the next is given. A step of (1, 0)
    // goes along the tabs, (0, -1) through the binding rows.
    void Nav(int x, int y) {
        pointer.Navigate(x, y);
        Frames(1);
    }
    void Enter() {
        pointer.Submit();
        Frames(1);
    }
    // Sends a real key event to the input system, which is where a capture listens, unlike Nav and
    // Enter, which go to the UI. Press and release get a frame each, so the press is seen before
    // it is over.
    void Key(const char* name) {
        input->HandleEvent(testsupport::Key(name, true));
        Frames(1);
        input->HandleEvent(testsupport::Key(name, false));
        Frames(1);
    }
    // Converts the rectangle from canvas to screen units, which is what the pointer clicks in.
    glm::vec2 Centre(platform::Component& c) {
        auto* rt = c.gameObject().GetComponent<platform::RectTransform>();
        return rt->canvas()->CanvasToScreen(rt->rect()).center();
    }
    // Reads the stored binding and not the label on the button. The row has to exist, as the
    // result of FindRow is used without a check.
    std::string BindingText(const char* row, BindColumn column) {
        const auto* r = PlayerSettings::Rebinding();
        return r->BoundText(*r->FindRow(row), column);
    }
};

}  // namespace

TEST(SettingsPanel, KeyboardAloneRebindsThroughAConflictAndSwap) {
    PanelScene s;
    ASSERT_TRUE(s.panel);
    EXPECT_EQ(s.Selected(), "Tab Sound") << "the focus starts on the page's tab";
    // Three steps to the right go from the first tab, page 0, to the fourth, which is why page 3
    // is expected below.
    s.Nav(1, 0);
    s.Nav(1, 0);
    s.Nav(1, 0);
    ASSERT_EQ(s.Selected(), "Tab Controls");
    s.Enter();
    ASSERT_EQ(s.panel->page(), 3);
    EXPECT_EQ(s.Selected(), "Fire1 keys") << "the focus goes into the bindings";
    s.Nav(0, -1);
    s.Nav(0, -1);
    ASSERT_EQ(s.Selected(), "Zoom keys");
    s.Enter();
    ASSERT_TRUE(s.panel->capturing());
    EXPECT_NE(s.panel->dialogText().find("Press a key"), std::string::npos) << s.panel->dialogText();
    s.Nav(0, -1);  // arrows and Enter go to the capture, not to the widgets behind it
    EXPECT_TRUE(s.panel->capturing());
    // F belongs to Interact, so the capture ends in a conflict instead of a binding. Z is offered
    // in exchange because it is the key Zoom would give up.
    s.Key("F");
    ASSERT_TRUE(s.panel->conflictShown());
    EXPECT_NE(s.panel->dialogText().find("F is already used by Interact"), std::string::npos)
        << s.panel->dialogText();
    EXPECT_NE(s.panel->dialogText().find("Interact takes Z instead?"), std::string::npos)
        << "the warning says what the holder gets: " << s.panel->dialogText();
    EXPECT_EQ(s.BindingText("Zoom", BindColumn::KeyboardMouse), "Z, Mouse right")
        << "nothing changes before the choice";
    // The focus is already on Swap, so a single Enter accepts the exchange without the pointer.
    EXPECT_EQ(s.Selected(), "Swap");
    s.Enter();
    EXPECT_FALSE(s.panel->conflictShown());
    // The captured key replaces the whole entry: Zoom had Z and the right mouse button and now has
    // F alone.
    EXPECT_EQ(s.BindingText("Zoom", BindColumn::KeyboardMouse), "F");
    EXPECT_EQ(s.BindingText("Interact", BindColumn::KeyboardMouse), "Z")
        << "Aim keeps the shared right button";
    EXPECT_EQ(s.Selected(), "Zoom keys") << "the focus comes back to the binding";
    // The stored binding was checked above; this looks at the text on the button, which has to be
    // refreshed separately.
    auto* shown =
        s.panel->BindingButton(*PlayerSettings::Rebinding()->FindRow("Zoom"), BindColumn::KeyboardMouse)
            ->gameObject()
            .GetComponentInChildren<platform::Text>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), "F");

    // Cancel leaves everything as it was; Escape ends a capture.
    s.Enter();
    // R is held by Reload, so this raises a second conflict, this time to be refused.
    s.Key("R");
    ASSERT_TRUE(s.panel->conflictShown());
    s.Nav(1, 0);
    ASSERT_EQ(s.Selected(), "Cancel");
    s.Enter();
    EXPECT_EQ(s.BindingText("Zoom", BindColumn::KeyboardMouse), "F");
    EXPECT_EQ(s.BindingText("Reload", BindColumn::KeyboardMouse), "R");
    s.Enter();
    // Escape is sent as a key like any other, but it ends the capture instead of being bound.
    s.Key("Escape");
    EXPECT_FALSE(s.panel->capturing());
    EXPECT_EQ(s.BindingText("Zoom", BindColumn::KeyboardMouse), "F");
}

TEST(SettingsPanel, ThePointerChangesVolumesAndResetsTheBindings) {
    PanelScene s;
    ASSERT_TRUE(s.panel);
    platform::Slider* master = s.panel->SliderNamed("Master volume");
    ASSERT_TRUE(master);
    auto* rt = master->gameObject().GetComponent<platform::RectTransform>();
    const platform::UIRect r = rt->canvas()->CanvasToScreen(rt->rect());
    // A click a quarter of the way along the slider must give a volume near 0.25, in the settings
    // themselves and not just on the handle.
    s.pointer.Click({r.x + r.w * 0.25f, r.y + r.h * 0.5f});
    s.Frames(1);
    EXPECT_NEAR(PlayerSettings::Get().masterVolume, 0.25f, 0.03f);

    // Reload is moved to K in code, so the reset has something to undo; without it the last check
    // would hold even if the button did nothing.
    ASSERT_TRUE(
        PlayerSettings::Rebind(*PlayerSettings::Rebinding()->FindRow("Reload"),
                               {platform::InputRef::Kind::Key, platform::InputBindings::KeyFromName("K")}));
    // The reset button is on the bindings page, so that page has to be open before its position
    // means anything to a click.
    s.pointer.Click(s.Centre(*s.panel->ButtonNamed("Tab Controls")));
    s.Frames(1);
    ASSERT_EQ(s.panel->page(), 3);
    platform::Button* reset = s.panel->ButtonNamed("Reset to defaults");
    ASSERT_TRUE(reset);
    s.pointer.Click(s.Centre(*reset));
    s.Frames(1);
    EXPECT_EQ(s.BindingText("Reload", BindColumn::KeyboardMouse), "R");
}

TEST(SettingsPanel, KeepsTheHouseRulesFrom720pTo2160pAtEveryUIScale) {
    PanelScene s;
    ASSERT_TRUE(s.panel);
    for (int page = 0; page < s.panel->pageCount(); ++page) {
        s.panel->ShowPage(page);
        for (glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{3840, 2160}})
            for (float scale : {1.0f, platform::UISystem::kMaxUIScale}) {
                s.ui->SetScreenSize(screen);
                s.ui->SetUIScale(scale);
                // Lays everything out at once after the size and the scale have changed; the
                // rectangles read below would otherwise belong to the setting before.
                s.ui->LayoutAll();
                // Brings pixel heights back to a 720-line window. At 2160 lines the factor is 1/3,
                // so a button 192 px high counts as 64.
                const float toRef = 720.0f / static_cast<float>(screen.y);
                for (auto* b : s.world.FindObjectsOfType<platform::Button>()) {
                    // Buttons of pages that are not shown are passed over, as they cannot be
                    // touched.
                    if (!b->isActiveAndEnabled()) continue;
                    auto* rt = b->gameObject().GetComponent<platform::RectTransform>();
                    const platform::UIRect px = rt->canvas()->CanvasToScreen(rt->rect());
                    // The touch size at the default scale; a larger scale grows the text, and the rows
                    // share the window's height, so they stay a comfortable pointer target.
                    EXPECT_GE(px.h * toRef, scale == 1.0f ? 63.5f : 44.0f)
                        << b->gameObject().name << " is too low to touch, page " << page << ", scale "
                        << scale;
                    // Inside the window: nothing is cut off at the edges.
                    EXPECT_GE(px.x, -0.5f) << b->gameObject().name;
                    EXPECT_GE(px.y, -0.5f) << b->gameObject().name;
                    EXPECT_LE(px.x + px.w, screen.x + 0.5f) << b->gameObject().name;
                    EXPECT_LE(px.y + px.h, screen.y + 0.5f) << b->gameObject().name;
                }
                // The screen height stands on both sides, so the rule is a font size times scale
                // of at least 16 in 720-line units; at 2160 lines that is 48 px. Texts are not
                // filtered by whether they are shown.
                for (auto* t : s.world.FindObjectsOfType<platform::Text>())
                    EXPECT_GE(t->fontSize * scale * screen.y / 720.0f, 16 * screen.y / 720.0f)
                        << t->gameObject().name << " is too small to read";
            }
    }
}

TEST(SettingsPanel, ThePauseScreenOpensItAndGetsTheFocusBack) {
    PanelScene s;
    platform::GameObject* canvas = s.world.FindById("settingsCanvas");
    ASSERT_TRUE(canvas);
    platform::DataErrors errors;
    // The pause screen is put under the canvas of the settings scene, so the world now holds two
    // settings panels: the scene's own and the one inside the pause screen.
    platform::GameObject* pause =
        platform::SceneLoader::InstantiateTemplate(s.world, "ui/Paused", &canvas->transform(), errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(pause);
    s.Frames(2);
    platform::GameObject* more = s.world.FindById("pauseSettingsButton");
    platform::GameObject* over = s.world.FindById("pauseSettingsPanel");
    ASSERT_TRUE(more && over);
    EXPECT_FALSE(over->activeSelf());
    // The focus is set directly, because this test is about what Enter does on the button and not
    // about the way to it.
    s.ui->events().SetSelected(more);
    s.Enter();
    ASSERT_TRUE(over->activeSelf()) << "Enter on More settings opens the panel";
    s.Frames(1);  // it builds its pages once laid out
    // Taken from the opened object, since s.panel is still the scene's own panel.
    auto* panel = over->GetComponent<GameSettingsPanel>();
    ASSERT_TRUE(panel);
    platform::Button* close = panel->ButtonNamed("Close");
    ASSERT_TRUE(close) << "over the pause screen the panel has its own way out";
    s.pointer.Click(s.Centre(*close));
    s.Frames(1);
    EXPECT_FALSE(over->activeSelf());
    EXPECT_EQ(s.Selected(), "More Settings Button") << "the focus goes back to the button that opened it";
}

TEST(SettingsPanel, InASmallSlotItIsAButtonThatOpensTheFullPanel) {
    PanelScene s;
    platform::GameObject* canvas = s.world.FindById("settingsCanvas");
    ASSERT_TRUE(canvas);
    platform::DataErrors errors;
    platform::GameObject* slot = platform::SceneLoader::InstantiateTemplate(s.world, "ui/menu/GameSettings",
                                                                            &canvas->transform(), errors);
    ASSERT_TRUE(slot);
    auto* rt = slot->GetComponent<platform::RectTransform>();
    // The slot is given its size before the first frame, because the panel decides from the room
    // it finds whether to build its pages or a single button.
    rt->anchorMin = rt->anchorMax = glm::vec2(0.5f);
    rt->sizeDelta = {600, 80};  // the menu's settings screen gives it a line
    s.Frames(2);
    auto* small = slot->GetComponent<GameSettingsPanel>();
    ASSERT_TRUE(small);
    platform::Button* more = small->ButtonNamed("More settings");
    ASSERT_TRUE(more) << "a line is room for a button, not for the pages";
    // The tabs must be missing here; finding one would mean that the pages were squeezed into the
    // line.
    EXPECT_FALSE(small->ButtonNamed("Tab Sound"));
    s.pointer.Click(s.Centre(*more));
    s.Frames(2);
    // The full panel is an object of its own, looked up by name after the click, while the slot
    // keeps its button.
    platform::GameObject* full = s.world.Find("Game Settings (full)");
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->activeSelf());
    auto* panel = full->GetComponent<GameSettingsPanel>();
    // Both buttons are asserted before use: the tab shows that the pages were built, and Close is
    // what the next click needs.
    ASSERT_TRUE(panel && panel->ButtonNamed("Tab Controls") && panel->ButtonNamed("Close"));
    s.pointer.Click(s.Centre(*panel->ButtonNamed("Close")));
    s.Frames(1);
    EXPECT_FALSE(full->activeSelf());
}
