#pragma once
// One firearm as its holder sees it: which item kind it is, where it sits for hip, aim, blind fire,
// cover and reload, what it spawns on a shot (the flash, or the rocket launcher's rocket), its scope
// overlay and the camera offsets and field of view it asks for. The weapon control moves it between
// the placements; the input control shows the scope through Zoom. At its first start in a mission it
// takes the purchased upgrades of its catalogue record (SetDetail).
#include <string>

#include <glm/vec3.hpp>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class WeaponInfo;

class WeaponDetail : public platform::Component {
public:
    // The WeaponInfo on the same object (looked up once), and this weapon's transform.
    WeaponInfo* weaponInfo();
    platform::Transform& MyTransform();
    // Shows (true) or hides the scope overlay when the weapon has one; otherwise nothing.
    void Zoom(bool value);
    // Applies the catalogue record's current upgrade values (clip size, fire rate, damage) to the
    // weapon, each only when the record has that track, and fills the clip. Runs once, at the first
    // start; a later switch back to this weapon keeps whatever the clip holds.
    void SetDetail();
    bool detailApplied() const { return detailApplied_; }

    void Start() override;
    void Describe(platform::Fields& f) override;

    Orvane::Enum::InventoryType ivType = Orvane::Enum::InventoryType::Pistol;
    platform::Ref<platform::Transform> PlaceHipTransform;
    platform::Ref<platform::Transform> PlaceAimRHSTransform, PlaceAimLHSTransform;
    platform::Ref<platform::Transform> PlaceBlindFireTransform, PlaceBlindFireLHSTransform;
    platform::Ref<platform::Transform> ReloadHandTransform;
    platform::Ref<platform::Transform> PlaceCoverTransform;
    std::string MuzzleFlash;  // template spawned at each shot (the rocket launcher's: the rocket)
    bool IsPistol = false;    // one-handed
    bool HasUIScope = false;
    float ZoomFOV = 50;                         // degrees, camera field of view when zoomed
    glm::vec3 AimOffset{0.75f, 0.1f, -1.8f};    // metres, camera parent offset while aiming
    glm::vec3 ZoomOffset{0.45f, 0.05f, -0.9f};  // metres, camera parent offset while zoomed
    // The scope overlay; the HUD's object with the scene id "UIScope" when unset.
    platform::Ref<platform::GameObject> UIScope;
    static constexpr const char* kScopeId = "UIScope";

private:
    platform::Ref<WeaponInfo> _weaponInfo;
    bool detailApplied_ = false;
};
