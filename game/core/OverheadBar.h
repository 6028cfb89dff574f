#pragma once
// A character's overhead health bar as the weapons see it: the player's aim switches the bar of the
// enemy under the crosshair on and the previous one off. The enemy's bar component derives from this
// (beside platform::Component) so the weapon code can reach it without knowing the enemy's folder.
namespace Orvane {

class OverheadBar {
public:
    virtual ~OverheadBar() = default;
    virtual void TurnONGUI(bool on) = 0;
};

}  // namespace Orvane
