// The devices behind the names: mouse look with sensitivity, controller sticks with dead zones,
// triggers as buttons and hot-plugging, and the on-screen touch stick, look area and buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/VirtualInput.h"
#include "tests/support/InputEvents.h"

using namespace platform;
using namespace testsupport;

namespace {

// In SDL, pushing a stick up and moving the mouse away from the player both give negative values,
// so the two vertical axes set invert to make up positive.
const char* kBindings = R"({
  "axes": [
    {"name": "Horizontal", "keys": [{"positive": "D", "negative": "A"}],
     "gamepadButtons": [{"positive": "dpright", "negative": "dpleft"}],
     "gamepad": [{"axis": "leftx", "deadZone": 0.2}]},
    {"name": "Vertical", "gamepad": [{"axis": "lefty", "deadZone": 0.2, "invert": true}]},
    {"name": "Mouse X", "dead": 0, "mouse": [{"axis": "x", "sensitivity": 0.1}],
     "gamepad": [{"axis": "rightx", "deadZone": 0.1, "sensitivity": 2}]},
    {"name": "Mouse Y", "dead": 0, "mouse": [{"axis": "y", "sensitivity": 0.1, "invert": true}]}
  ],
  "buttons": [
    {"name": "Fire1", "mouse": ["left"], "gamepadAxes": [{"axis": "righttrigger", "threshold": 0.5}]},
    {"name": "Jump", "gamepad": ["a"]}
  ]
})";

}  // namespace

TEST(KeyboardMouse, MouseLookIsThisFramesMotionTimesSensitivity) {
    VirtualInput in(Bindings(kBindings));
    // Motion adds up until BeginFrame: x is (6 + 4) * 0.1 = 1.0, and y is (-3 - 1) * 0.1 = -0.4,
    // which invert turns into 0.4.
    in.HandleEvent(MouseMotion(6, -3));
    in.HandleEvent(MouseMotion(4, -1));
    in.BeginFrame(0.016f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), 0.4f) << "moving the mouse away from the player looks up";
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f) << "no motion, no look";
    // SDL's copies of touches as mouse events belong to the touch controls, not to the mouse.
    in.HandleEvent(MouseMotion(50, 0, SDL_TOUCH_MOUSEID));
    in.HandleEvent(MouseButton(SDL_BUTTON_LEFT, true, SDL_TOUCH_MOUSEID));
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
    EXPECT_FALSE(in.GetButton("Fire1"));
}

TEST(KeyboardMouse, LosingWindowFocusLetsGoOfEverything) {
    VirtualInput in(Bindings(kBindings));
    in.HandleEvent(MouseButton(SDL_BUTTON_LEFT, true));
    in.HandleEvent(Key("D", true));
    in.BeginFrame(0.5f);
    ASSERT_TRUE(in.GetButton("Fire1"));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up or button-up event is sent here, as a window without focus may not get one. The
    // loss of focus has to count as the release, and GetButtonUp reports it like any other.
    in.HandleEvent(focus);
    in.BeginFrame(0.5f);
    EXPECT_TRUE(in.GetButtonUp("Fire1"));
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0.0f);
}

struct StickCase {
    float stick;
    float horizontal;  // leftx, dead zone 0.2
    float vertical;    // lefty, inverted
};

// The travel past the dead zone is stretched over the full range: 0.6 gives (0.6 - 0.2) / (1 -
// 0.2) = 0.5, and -0.6 the same with its sign kept. The value therefore starts from 0 at the edge
// of the dead zone instead of jumping to 0.2, and 0.2 itself still reads 0.
TEST(Gamepad, SticksIgnoreTheirDeadZoneAndRescaleTheRest) {
    for (auto c : {StickCase{0.0f, 0, 0},
                   {0.1f, 0, 0},
                   {0.2f, 0, 0},
                   {0.6f, 0.5f, -0.5f},
                   {1.0f, 1, -1},
                   {-0.6f, -0.5f, 0.5f},
                   {-1.0f, -1, 1}}) {
        VirtualInput in(Bindings(kBindings));
        in.HandleEvent(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, c.stick));
        in.HandleEvent(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, c.stick));
        in.BeginFrame(0.016f);
        EXPECT_NEAR(in.GetAxis("Horizontal"), c.horizontal, 1e-4) << c.stick;
        EXPECT_NEAR(in.GetAxisRaw("Horizontal"), c.horizontal, 1e-4) << c.stick;
        EXPECT_NEAR(in.GetAxis("Vertical"), c.vertical, 1e-4) << c.stick;
    }
}

TEST(Gamepad, TriggersPressButtonsPastTheirThresholdAndAPulledPadLetsGo) {
    VirtualInput in(Bindings(kBindings));
    in.HandleEvent(PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f));
    in.BeginFrame(0.016f);
    EXPECT_FALSE(in.GetButton("Fire1"));
    in.HandleEvent(PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.7f));
    in.HandleEvent(PadButton(1, SDL_CONTROLLER_BUTTON_A, true));
    in.HandleEvent(PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTX, -0.55f));  // a second pad
    in.HandleEvent(PadAxis(1, SDL_CONTROLLER_AXIS_RIGHTX, 0.3f));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonDown("Fire1"));
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    // Pad 2 gives (0.55 - 0.1) / 0.9 = 0.5, times sensitivity 2, so -1.0; pad 1 gives about 0.44.
    // The larger deflection wins whatever its sign, and the two are not added, which would give
    // about -0.56.
    EXPECT_NEAR(in.GetAxis("Mouse X"), -1.0f, 1e-3)
        << "the stick pushed furthest, over both pads, x sensitivity";
    // Removal drops what this pad held and leaves the other pad's state alone, so both buttons
    // read as released in the next frame.
    in.HandleEvent(PadRemoved(1));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonUp("Fire1"));
    EXPECT_TRUE(in.GetButtonUp("Jump"));
    EXPECT_NEAR(in.GetAxis("Mouse X"), -1.0f, 1e-3) << "the other pad is still there";
    // A d-pad drives a digital axis like keys do.
    in.HandleEvent(PadButton(2, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    in.BeginFrame(1.0f);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_EQ(in.GetAxis("Horizontal"), -1.0f);
}

TEST(Gamepad, ARateStickTurnsTheSameInASecondAtAnyFrameRate) {
    // With perSecond the frame time is multiplied in: at 30 frames a second each frame turns 0.5 *
    // 40 / 30 = 0.667, and 30 of them give 20. Without it the total would grow with the frame
    // rate, to 600 at 30 and 2880 at 144.
    const char* rate = R"({"axes": [{"name": "Mouse X", "dead": 0,
        "gamepad": [{"axis": "rightx", "deadZone": 0, "sensitivity": 40, "perSecond": true}]}]})";
    for (int fps : {30, 60, 144}) {
        VirtualInput in(Bindings(rate));
        in.HandleEvent(PadAxis(1, SDL_CONTROLLER_AXIS_RIGHTX, 0.5f));
        float turned = 0;
        for (int i = 0; i < fps; ++i) {
            in.BeginFrame(1.0f / static_cast<float>(fps));
            turned += in.GetAxis("Mouse X");
        }
        EXPECT_NEAR(turned, 20.0f, 0.05f) << fps << " frames a second: half a stick at 40 a second";
    }
}

namespace {

// A 16:9 screen: stick bottom-left, a fire button bottom-right, the rest of the right half looks.
void TouchLayout(VirtualInput& in) {
    in.touch().SetAspect(16.0f / 9.0f);
    // Rectangles are x, y, width and height as fractions of the screen, with y going down. Jump
    // lies inside the stick's rectangle and Fire1 inside the look area, so a finger that lands
    // there has to go to the button first; the tests below rely on that.
    in.touch().SetLayout({TouchStickDef{{0.0f, 0.5f, 0.4f, 0.5f}, "Horizontal", "Vertical", 0.1f, 0.1f}},
                         {TouchLookDef{{0.5f, 0.0f, 0.5f, 1.0f}, "Mouse X", "Mouse Y", 50.0f}},
                         {TouchButtonDef{{0.85f, 0.75f, 0.15f, 0.25f}, "Fire1"},
                          TouchButtonDef{{0.3f, 0.5f, 0.1f, 0.1f}, "Jump"}});
}

}  // namespace

TEST(Touch, StickTakesTheFingerThatLandsInItAndFeedsTheMoveAxes) {
    VirtualInput in(Bindings(kBindings));
    TouchLayout(in);
    in.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.2f, 0.8f));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.touch().stick(0).active);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f) << "landing sets the centre";
    // Full deflection is 0.1 of the screen height: 0.1 * 9/16 of its width to the right.
    in.HandleEvent(Finger(SDL_FINGERMOTION, 1, 0.2f + 0.1f * 9 / 16, 0.8f));
    in.BeginFrame(0.016f);
    EXPECT_NEAR(in.GetAxis("Horizontal"), 1.0f, 1e-4);
    EXPECT_NEAR(in.GetAxis("Vertical"), 0.0f, 1e-4);
    // Halfway up the screen's height travel: rescaled past the 0.1 dead zone.
    in.HandleEvent(Finger(SDL_FINGERMOTION, 1, 0.2f, 0.8f - 0.05f));
    in.BeginFrame(0.016f);
    // The finger is 0.05 of the height from the centre, half of the 0.1 travel, and past the dead
    // zone that is 0.4 / 0.9 = 0.444.
    EXPECT_NEAR(in.GetAxis("Vertical"), (0.5f - 0.1f) / 0.9f, 1e-3);
    EXPECT_NEAR(in.GetAxis("Horizontal"), 0.0f, 1e-4);
    // Dragging over the Jump button does not press it: the finger belongs to the stick.
    in.HandleEvent(Finger(SDL_FINGERMOTION, 1, 0.35f, 0.55f));
    in.BeginFrame(0.016f);
    EXPECT_FALSE(in.GetButton("Jump"));
    // From the centre the finger is 0.15 * 16 / 9 = 0.267 heights to the right and 0.25 up, a
    // distance of about 0.37 against a travel of 0.1, so the length is cut to 1.
    EXPECT_NEAR(std::hypot(in.GetAxis("Horizontal"), in.GetAxis("Vertical")), 1.0f, 1e-3)
        << "clamped to the rim";
    in.HandleEvent(Finger(SDL_FINGERUP, 1, 0.35f, 0.55f));
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(in.touch().stick(0).active);
}

TEST(Touch, ButtonsAndTheLookAreaWorkWithTwoFingersAtOnce) {
    VirtualInput in(Bindings(kBindings));
    TouchLayout(in);
    in.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.9f, 0.9f));  // fire
    in.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.6f, 0.3f));  // look
    // The last two arguments are the finger's movement: 0.01 times the look area's 50 gives 0.5 on
    // both axes. The 0.1 mouse sensitivity in the bindings plays no part in it.
    in.HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.61f, 0.29f, 0.01f, -0.01f));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonDown("Fire1"));
    EXPECT_NEAR(in.GetAxis("Mouse X"), 0.5f, 1e-4);
    EXPECT_NEAR(in.GetAxis("Mouse Y"), 0.5f, 1e-4) << "dragging up looks up";
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButton("Fire1"));
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
    in.HandleEvent(Finger(SDL_FINGERUP, 7, 0.9f, 0.9f));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonUp("Fire1"));
    // A tap shorter than a frame on a button presses it once.
    in.HandleEvent(Finger(SDL_FINGERDOWN, 9, 0.35f, 0.55f));
    in.HandleEvent(Finger(SDL_FINGERUP, 9, 0.35f, 0.55f));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    // Both events came before the previous frame, yet the release is held back to this one, so the
    // game sees a press and then a release.
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonUp("Jump"));
}
