#pragma once
// The commando's weapon read-out on the HUD, kept current every frame: the rounds left in the clip (`Ammo`)
// and the spare clips (`Magazine`) of the current weapon's data, its name and icon, the crosshair (hidden
// only while a scope overlay shows, whose reticle takes its place) opened by the weapon's current spray, and
// the health bar (ShowHealth, from Health). It sits on the player character; the HUD's widgets are found by
// their scene ids when not set, so the read-out works whichever HUD the scene carries. With no weapon data
// the ammunition panel hides; both hide outside on-foot play (opening, pause, result). A scene without the
// game state (the training yard opened on its own) takes the weapon names and icons from a read-only copy of
// the catalogue file, tied to no store.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform
namespace Orvane {
class ProgressUI;
}
namespace Orvane::Inventory {
class InventoryDetail;
}
class AnimStates;
class WeaponControl;

class UIControl : public platform::Component {
public:
    // Shows `health` of `maxHealth` on the health bar.
    void ShowHealth(float health, float maxHealth);
    // Canvas units from the crosshair's centre to each arm for a spray of `degrees`.
    float CrosshairGap(float sprayDegrees) const { return crosshairGap + sprayDegrees * gapPerDegree; }

    void Start() override;
    void Update() override;
    // After the weapon took this frame's shot, so the count follows every shot at once.
    int ExecutionOrder() const override { return 30; }
    void Describe(platform::Fields& f) override;

    platform::Ref<AnimStates> AS_Script;
    platform::Ref<WeaponControl> WPC;
    platform::Ref<platform::GameObject> Crosshair;  // shown unless zoomed through a scope
    platform::Ref<platform::Text> Ammo, Magazine;
    platform::Ref<Orvane::ProgressUI> healthUI;
    platform::Ref<platform::GameObject> ammoPanel;  // hidden with no weapon data
    platform::Ref<platform::Text> weaponName;
    platform::Ref<platform::Image> weaponIcon;
    // The crosshair's four arms (up, down, left, right), moved out as the spray grows.
    platform::Ref<platform::RectTransform> armUp, armDown, armLeft, armRight;
    float crosshairGap = 9;  // canvas units from the centre to each arm at rest, >= 0
    float gapPerDegree = 6;  // canvas units the arms open per degree of spray, >= 0
    float maxGap = 60;       // canvas units, the widest the crosshair opens
    float ammoPanelX = -24;  // canvas units from the right edge
    float touchShift = 300;  // canvas units from the right edge while touch controls show, >= 0

private:
    void FindWidgets();
    void ShowSpray(float sprayDegrees);

    std::string shownIcon_;
    // The catalogue file's records, for names only; never attached to a store, so never saved.
    std::shared_ptr<Orvane::Inventory::InventoryDetail> namesOnly_;
    bool namesTried_ = false;
};
