// The commando's controls on the real HUD: the health-pack button with its count, the touch buttons
// feeding the virtual buttons the keys feed, the look area turning the camera rig through UI_Aim, and
// a layout in which no control covers another at the usual screen sizes. Fingers arrive as they do
// from the window: once to the input layer's touch source, once to the UI's event system.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PlayerWorld.h"
#include "game/core/GameController.h"
#include "game/core/Generic.h"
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
        if (root)
            hud = root->GetComponent<Orvane::GamePlayUI>();
        w.Frames(1);
        if (hud)
            hud->ActiveUI(Orvane::GamePlayUI::Type::Player);  // the mission has started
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
        InputControl::InstantPurchaseRequested.Add(owner, "log", [this](InventoryType t, bool, bool pause) {
            types.push_back(t);
            paused.push_back(pause);
        });
    }
    ~Offers() { InputControl::InstantPurchaseRequested.RemoveAll(owner); }
    platform::GameObject* owner;
    std::vector<InventoryType> types;
    std::vector<bool> paused;
};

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
