// The commando's controls on the real HUD: the health-pack button with its count, the touch buttons
// feeding the virtual buttons the keys feed, the look area turning the camera rig through UI_Aim, and
// a layout in which no control covers another at the usual screen sizes. Fingers arrive as they do
// from the window: once to the input layer's touch source, once to the UI's event system.
#include <gtest/gtest.h>

#include <algorithm>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PlayerWorld.h"
#include "game/core/Generic.h"
#include "game/gameplay/GameController.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/player/CameraRig.h"
#include "game/player/Health.h"
#include "game/player/InputControl.h"
#include "game/ui/GamePlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchRegion.h"
#include "platform/ui/UIInputSource.h"
#include "platform/ui/UISystem.h"

using Orvane::Enum::InventoryType;

namespace {

// The commando and camera rig of the player tests, with the game state, the gameplay controller and
// the HUD template as the gameplay scene holds them, on a screen of the given size.
struct HudWorld {
    explicit HudWorld(glm::ivec2 screenSize = {1280, 720}) : screen(screenSize) {
        platform::TouchControls::SetForced(true);
        platform::World& world = w.world;
        world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
        ui = &world.AddSystem<platform::UISystem>();
        ui->SetScreenSize(screen);
        ui->SetInputSource(&pointers);
        generic = &world.Create("state").AddComponent<Generic>();
        controller = &world.Create("controller").AddComponent<Orvane::GameController>();
        platform::DataErrors errors;
        world.BeginLoadBatch();
        platform::GameObject* root =
            platform::SceneLoader::InstantiateTemplate(world, "ui/HUD", nullptr, errors);
        world.EndLoadBatch();
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        if (root) hud = root->GetComponent<Orvane::GamePlayUI>();
        w.Frames(1);
        if (hud) hud->ActiveUI(Orvane::GamePlayUI::Type::Player);  // the mission has started
        w.Frames(1);
    }
    ~HudWorld() { platform::TouchControls::SetForced(false); }

    platform::GameObject* Widget(const char* id) const { return w.world.FindById(id); }
    platform::RectTransform* RectOf(const platform::GameObject* o) const {
        return o ? o->GetComponent<platform::RectTransform>() : nullptr;
    }
    // The centre of a widget in screen pixels.
    glm::vec2 Centre(const char* id) {
        platform::RectTransform* rt = RectOf(Widget(id));
        if (!rt || !rt->canvas()) {
            ADD_FAILURE() << "no laid-out widget " << id;
            return glm::vec2(0);
        }
        return rt->canvas()->CanvasToScreen(rt->rect()).center();
    }
    std::string CountText() {
        platform::GameObject* o = Widget("healthPackCount");
        platform::Text* t = o ? o->GetComponent<platform::Text>() : nullptr;
        return t ? t->text() : "<no count text>";
    }
    Orvane::Inventory::Details* Packs() { return generic->ivDetail->getCurrentDetail(InventoryType::Health); }

    void FingerDown(int finger, glm::vec2 px) {
        Touch(SDL_FINGERDOWN, finger, px, glm::vec2(0));
        pointers.Down(px, finger);
        fingers[finger] = px;
    }
    void FingerMoveBy(int finger, glm::vec2 delta) {
        const glm::vec2 px = fingers[finger] + delta;
        Touch(SDL_FINGERMOTION, finger, px, delta);
        pointers.Move(px, finger);
        fingers[finger] = px;
    }
    void FingerUp(int finger) {
        Touch(SDL_FINGERUP, finger, fingers[finger], glm::vec2(0));
        pointers.Up(fingers[finger], finger);
        pointers.Leave(finger);
    }

    PlayerWorld w;
    glm::ivec2 screen;
    platform::UISystem* ui = nullptr;
    platform::ScriptedUIInput pointers;
    Generic* generic = nullptr;
    Orvane::GameController* controller = nullptr;
    Orvane::GamePlayUI* hud = nullptr;
    glm::vec2 fingers[4]{};

private:
    void Touch(Uint32 type, int finger, glm::vec2 px, glm::vec2 delta) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = px.x / static_cast<float>(screen.x);
        e.tfinger.y = px.y / static_cast<float>(screen.y);
        e.tfinger.dx = delta.x / static_cast<float>(screen.x);
        e.tfinger.dy = delta.y / static_cast<float>(screen.y);
        w.world.GetSystem<platform::InputSystem>()->HandleEvent(e);
    }
};

struct Offers {
    explicit Offers(platform::World& w) : owner(&w.Create("offers")) {
        InputControl::InstantPurchaseRequested().Add(owner, "log", [this](InventoryType t, bool, bool pause) {
            types.push_back(t);
            paused.push_back(pause);
        });
    }
    ~Offers() { InputControl::InstantPurchaseRequested().RemoveAll(owner); }
    platform::GameObject* owner;
    std::vector<InventoryType> types;
    std::vector<bool> paused;
};

float YawTurned(float from, float to) { return std::fmod(to - from + 540.0f, 360.0f) - 180.0f; }

}  // namespace

TEST(HudControls, TheHealthPackButtonShowsTheCountAndAClickUsesAPackAsKeyHDoes) {
    struct Case {
        const char* name;
        bool byKey;  // key H, else a tap on the HUD button
        float health, packs;
        const char* message;  // null: no message, the health offer opens
        float healthAfter, packsAfter;
        const char* before;
        const char* after;
    };
    // The commando's template puts 50 hit points in a pack, out of 100.
    const Case cases[] = {
        {"tap, enough missing", false, 40, 2, "One Health Pack Add", 90, 1, "02", "01"},
        {"key, enough missing", true, 40, 2, "One Health Pack Add", 90, 1, "02", "01"},
        {"tap, would overfill", false, 80, 2, "Health Pack Greater than Consume Health", 80, 2, "02", "02"},
        {"key, would overfill", true, 80, 2, "Health Pack Greater than Consume Health", 80, 2, "02", "02"},
        {"a fraction rounds and is kept", false, 50, 3.7f, "One Health Pack Add", 100, 2.7f, "04", "03"},
        {"tap, none left", false, 40, 0, nullptr, 40, 0, "00", "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudWorld h;
        ASSERT_TRUE(h.hud);
        ASSERT_TRUE(h.w.input->HealthPackButton) << "the commando found the HUD's button";
        Offers offers(h.w.world);
        ASSERT_TRUE(h.Packs());
        h.w.health->maxHealth = 100;
        h.w.health->health = c.health;
        h.w.input->SetHealthPackAmount(c.packs);
        EXPECT_EQ(h.CountText(), c.before);

        if (c.byKey) {
            auto s = std::make_shared<platform::ScriptedInput>();
            s->Tap(0, "Health");
            h.w.Play(s);
        } else {
            const glm::vec2 p = h.Centre("healthPackButton");
            h.pointers.Click(p, 0);
        }
        h.w.Frames(2);

        EXPECT_FLOAT_EQ(h.w.health->health, c.healthAfter);
        EXPECT_NEAR(h.Packs()->amount, c.packsAfter, 1e-5f);
        EXPECT_EQ(h.CountText(), c.after);
        EXPECT_EQ(h.hud->messageVisible(), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(h.hud->messageTitle(), "Health Pack");
            EXPECT_EQ(h.hud->messageText(), c.message);
            EXPECT_TRUE(offers.types.empty());
        } else {
            ASSERT_EQ(offers.types.size(), 1u);
            EXPECT_EQ(offers.types[0], InventoryType::Health);
            EXPECT_TRUE(offers.paused[0]);
        }
    }
}

TEST(HudControls, EachTouchButtonPressesTheVirtualButtonItsKeyPresses) {
    struct Case {
        const char* widget;
        const char* button;
    };
    const Case cases[] = {
        {"fireButton", "Fire1"},
        {"jumpButton", "Jump"},
        {"zoomButton", "Zoom"},
        {"meleeButton", "Melee"},
        {"nextWeaponButton", "NextWeapon"},
        {"runButton", "ToggleMovement"},
        {"shoulderButton", "ShoulderChange"},
    };
    for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
        HudWorld h(screen);
        platform::VirtualInput& input = h.w.world.GetSystem<platform::InputSystem>()->input();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.widget << " at " << screen.x << "x" << screen.y);
            const float yaw = h.w.cameraRig->yaw();
            h.FingerDown(1, h.Centre(c.widget));
            h.w.Frames(1);
            EXPECT_TRUE(input.GetButton(c.button));
            // A thumb rocking on a button does not drag the look area beneath it.
            h.FingerMoveBy(1, glm::vec2(-20, -15));
            h.w.Frames(1);
            EXPECT_TRUE(input.GetButton(c.button));
            h.FingerUp(1);
            h.w.Frames(2);
            EXPECT_FALSE(input.GetButton(c.button));
            EXPECT_NEAR(YawTurned(yaw, h.w.cameraRig->yaw()), 0, 1e-4f);
        }
    }
}

TEST(HudControls, DraggingOnTheLookAreaTurnsTheRigATenthOfThePixelsTimesSensitivity) {
    struct Case {
        glm::ivec2 screen;
        float step;  // pixels to the right per frame, above the drag threshold
        int frames;
        float sensitivity;
        float degrees;  // expected turn
    };
    const Case cases[] = {
        {{1280, 720}, 25, 4, 5, 50},    // 100 px at sensitivity 5 → 50°
        {{1920, 1080}, 25, 4, 5, 50},   // the same pixels at any window size
        {{1280, 720}, -20, 5, 5, -50},  // to the left
        {{1280, 720}, 25, 4, 1, 10},    // the stored sensitivity a new player starts with
        {{1280, 720}, 40, 6, 1.5f, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " x" << c.frames << " at " << c.screen.x
                                        << ", sensitivity " << c.sensitivity);
        HudWorld h(c.screen);
        h.w.cameraRig->SetSensitiviy(c.sensitivity);
        const float yaw = h.w.cameraRig->yaw();
        // In the look area, clear of every button: three fifths across, half way up.
        const glm::vec2 start(c.screen.x * 0.62f, c.screen.y * 0.45f);
        h.FingerDown(0, start);
        h.w.Frames(1);
        for (int i = 0; i < c.frames; ++i) {
            h.FingerMoveBy(0, glm::vec2(c.step, 0));
            h.w.Frames(1);
        }
        h.w.Frames(30);  // the finger rests: the view stays
        h.FingerUp(0);
        h.w.Frames(30);
        EXPECT_NEAR(YawTurned(yaw, h.w.cameraRig->yaw()), c.degrees, 1e-3f);
    }
}

// In cover the camera keeps the shoulder it is given (out of cover it is forced right every frame), so
// the dialog's choice is seen there. Each choice starts from the other shoulder.
TEST(HudControls, TheShoulderDialogPutsTheCameraOverTheChosenShoulder) {
    struct Case {
        const char* button;
        CameraRig::Shoulder before, after;
    };
    for (Case c : {Case{"shoulderLeft", CameraRig::Shoulder::Right, CameraRig::Shoulder::Left},
                   Case{"shoulderRight", CameraRig::Shoulder::Left, CameraRig::Shoulder::Right}}) {
        SCOPED_TRACE(c.button);
        HudWorld h;
        ASSERT_TRUE(h.hud);
        h.controller->inputControl = h.w.input;  // in the scene the controller is there before the commando
        h.w.CoverWall(0.35f, 1.0f, 12.0f);
        ASSERT_TRUE(h.w.TakeCover());
        h.w.cameraRig->shoulder = c.before;
        platform::GameObject* dialog = h.Widget("controlsDialog");
        ASSERT_TRUE(dialog);
        dialog->SetActive(true);
        h.w.Frames(1);
        h.pointers.Click(h.Centre(c.button), 0);
        h.w.Frames(2);
        EXPECT_FALSE(dialog->activeSelf());
        EXPECT_EQ(h.w.cameraRig->shoulder, c.after);
    }
}

TEST(HudControls, OnFootWidgetsNeitherOverlapNorLeaveTheScreen) {
    for (glm::ivec2 screen :
         {glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(1024, 768), glm::ivec2(2340, 1080)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        HudWorld h(screen);
        ASSERT_TRUE(h.hud);
        // What on-foot play shows, and what the HUD may show over it.
        std::vector<platform::GameObject*> widgets;
        for (const auto& g : h.hud->_UIList)
            if (g.type == Orvane::GamePlayUI::Type::Player)
                for (const auto& o : g.activeList)
                    if (o && o->id != "lookArea") widgets.push_back(o.get());
        for (const char* id : {"killPanel", "timer", "msgBox", "reloading", "reloadHint", "genericButton"}) {
            platform::GameObject* o = h.Widget(id);
            ASSERT_TRUE(o) << id;
            o->SetActive(true);
            // The kill counter is part of on-foot play as well: listed once.
            if (std::find(widgets.begin(), widgets.end(), o) == widgets.end()) widgets.push_back(o);
        }
        h.w.Frames(1);
        ASSERT_GE(widgets.size(), 12u);
        for (size_t i = 0; i < widgets.size(); ++i) {
            platform::RectTransform* a = h.RectOf(widgets[i]);
            ASSERT_TRUE(a && a->laidOut()) << widgets[i]->id;
            const platform::UIRect r = a->rect();
            const glm::vec2 size = a->canvas()->size();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= size.x && r.y + r.h <= size.y)
                << widgets[i]->id << " leaves the screen";
            if (widgets[i]->GetComponent<platform::TouchRegion>()) {
                EXPECT_GE(std::min(r.w, r.h), 64) << widgets[i]->id << " is too small for a thumb";
            }
            for (size_t j = i + 1; j < widgets.size(); ++j) {
                const platform::UIRect o = h.RectOf(widgets[j])->rect();
                const bool apart =
                    r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
                EXPECT_TRUE(apart) << widgets[i]->id << " overlaps " << widgets[j]->id;
            }
        }
    }
}
