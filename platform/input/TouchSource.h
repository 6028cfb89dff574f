#pragma once
// On-screen controls for touch screens, as regions of the screen that feed the same named axes and
// buttons as the keyboard: a movement stick, a look area that turns finger motion into look
// deltas, and buttons. A finger belongs to the region it first touched until it lifts. Regions are
// in normalised screen units (0..1, y down, as SDL reports touches); the UI draws them from
// sticks()/buttons(). Owned by VirtualInput.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace platform {

struct TouchRect {
    float x = 0, y = 0, w = 0, h = 0;  // normalised screen units, y down
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct TouchStickDef {
    TouchRect area;  // where a finger may land to take the stick
    std::string axisX = "Horizontal";
    std::string axisY = "Vertical";  // up the screen is positive
    float radius = 0.08f;            // full deflection, fraction of the screen height, > 0
    float deadZone = 0.1f;           // 0..0.95 of the radius
};

struct TouchLookDef {
    TouchRect area;
    std::string axisX = "Mouse X";
    std::string axisY = "Mouse Y";  // up the screen is positive
    float sensitivity = 50.0f;      // axis units per screen height of finger travel
};

struct TouchButtonDef {
    TouchRect area;
    std::string button;  // virtual button name ("Fire1", "Jump", ...)
};

class TouchSource {
public:
    struct StickView {
        bool active = false;
        float centreX = 0, centreY = 0;  // where the finger landed
        float valueX = 0, valueY = 0;    // -1..1, as fed to the axes
    };

    void SetLayout(std::vector<TouchStickDef> sticks, std::vector<TouchLookDef> looks,
                   std::vector<TouchButtonDef> buttons);
    void SetAspect(float widthOverHeight);  // of the window, so the stick is round on screen
    void HandleEvent(const SDL_Event& e);
    void BeginFrame();
    void ReleaseAll();

    // The frame's view
    bool button(std::string_view name) const;  // held or tapped this frame
    // Combined contribution to an axis; false when no touch control feeds it this frame.
    bool axis(std::string_view name, float& value) const;
    const std::vector<TouchStickDef>& stickDefs() const { return sticks_; }
    const std::vector<TouchButtonDef>& buttonDefs() const { return buttons_; }
    StickView stick(size_t index) const;
    bool buttonHeld(size_t index) const;

private:
    enum class Kind { Stick, Look, Button };
    struct Finger {
        Kind kind;
        size_t index;
        float x, y;  // current position
    };
    struct StickState {
        bool active = false;
        int64_t finger = 0;
        float cx = 0, cy = 0, x = 0, y = 0;
    };

    void Down(int64_t id, float x, float y);
    void Move(int64_t id, float x, float y, float dx, float dy);
    void Up(int64_t id);
    void StickValue(size_t i, float& vx, float& vy) const;

    std::vector<TouchStickDef> sticks_;
    std::vector<TouchLookDef> looks_;
    std::vector<TouchButtonDef> buttons_;
    float aspect_ = 16.0f / 9.0f;
    std::map<int64_t, Finger> fingers_;
    std::vector<StickState> stickStates_;
    std::vector<int> buttonHeld_;     // fingers on each button
    std::vector<bool> buttonTapped_;  // touched during this batch
    std::vector<bool> frameButtons_;
    std::vector<float> lookDx_, lookDy_, frameLookDx_, frameLookDy_;
    std::vector<float> frameStickX_, frameStickY_;
};

}  // namespace platform
