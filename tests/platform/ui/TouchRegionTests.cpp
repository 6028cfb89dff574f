// Touch regions follow the widgets the player sees: a tap on the drawn fire button presses "Fire1"
// at any window size, a tap beside it does not, and the touch group shows only where touch is used.
#include <gtest/gtest.h>

#include <SDL.h>

#include "UITestWorld.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/TouchRegion.h"
#include "tests/support/InputEvents.h"

using namespace uitest;
using testsupport::Finger;

namespace {

InputBindings FireBinding() {
    return testsupport::Bindings(R"({"axes": [], "buttons": [{"name": "Fire1", "mouse": ["left"]}]})");
}

}  // namespace

TEST(TouchRegion, ATapOnTheDrawnButtonPressesItAtEveryScreenSize) {
    for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(1000, 800)}) {
        UIWorld w(screen);
        auto& input = w.world.AddSystem<InputSystem>(FireBinding());
        GameObject& fire = w.Rect("Fire", {1100, 40, 130, 130});
        fire.AddComponent<TouchRegion>().button = "Fire1";
        w.Frame();  // the layout runs and the region is published

        glm::vec2 centre = w.Screen({1165, 105});
        glm::vec2 beside = w.Screen({1000, 105});
        input.HandleEvent(Finger(SDL_FINGERDOWN, 1, centre.x / screen.x, centre.y / screen.y));
        w.Frame();
        EXPECT_TRUE(input.input().GetButton("Fire1")) << screen.x << "x" << screen.y;
        input.HandleEvent(Finger(SDL_FINGERUP, 1, centre.x / screen.x, centre.y / screen.y));
        input.HandleEvent(Finger(SDL_FINGERDOWN, 2, beside.x / screen.x, beside.y / screen.y));
        w.Frame();
        w.Frame();
        EXPECT_FALSE(input.input().GetButton("Fire1")) << "beside the button";
    }
}

TEST(TouchRegion, TheTouchGroupShowsOnlyWhenTouchIsWanted) {
    UIWorld w;
    GameObject& group = w.Rect("Touch Controls", {0, 0, 1280, 720});
    w.Rect(group, "Stick", {40, 40, 200, 200}).AddComponent<TouchRegion>().kind = TouchRegion::Kind::Stick;
    GameObject& host = w.world.Create("HUD");
    host.AddComponent<TouchControls>().controls = Ref<GameObject>(&group);
    bool touchScreen = TouchControls::Wanted();  // a machine with a touch screen shows it anyway
    TouchControls::SetForced(false);
    w.Frame();
    EXPECT_EQ(group.activeSelf(), touchScreen);
    TouchControls::SetForced(true);
    w.Frame();
    EXPECT_TRUE(group.activeSelf());
    TouchControls::SetForced(false);
}
