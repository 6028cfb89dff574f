#pragma once
// A HUD widget that is also a touch control: its on-screen rectangle becomes a region of the input
// layer's touch source, so the finger works exactly where the player sees the stick, the look area or
// the button, at any window size. The regions are published again whenever the layout moves them.
// `TouchControls` shows the group of touch widgets only where touch is in use (a touch screen, or
// --touch); the HUD states still show and hide the widgets inside it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumTable.h"

namespace platform {

class TouchRegion : public Component {
public:
    enum class Kind { Stick, Look, Button };

    void OnDisable() override;
    void LateUpdate() override;
    void Describe(Fields& f) override;

    Kind kind = Kind::Button;
    std::string button = "Fire1";  // the virtual button a Button region presses
    float reach = 1.5f;            // a stick takes fingers this many times its drawn size around it, >= 1

private:
    static void Publish(World& world);
};

class TouchControls : public Component {
public:
    void Update() override;
    void Describe(Fields& f) override;
    Ref<GameObject> controls;  // the group holding the touch widgets
    // Whether the on-screen controls are wanted: forced on by the program (--touch), or a touch
    // screen is present.
    static void SetForced(bool on);
    static bool Wanted();
};

}  // namespace platform

ORVANE_ENUM_NAMES(platform::TouchRegion::Kind, "TouchRegion.Kind",
                  {{"Stick", 0}, {"Look", 1}, {"Button", 2}});
