#pragma once
// The ammunition, fire rate, damage, spray, recoil, aiming point and reload cycle of one firearm,
// shared by the player's weapons (driven by WeaponControl) and the enemies' (driven by their brain).
// Its user decides the rules: a GunUser with an InputControl is the player (spare clips never run
// out, reloads show on the HUD), any other user is an enemy (spray five times wider, spare clips run
// out). Every physics step it turns the muzzle towards the aiming point: for the player the point
// under the screen centre, switching the health bar of the enemy under it on.
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class AudioSource;
class GameObject;
class Transform;
}  // namespace platform
class WeaponDetail;

class WeaponInfo : public platform::Component {
public:
    // One spray step: each angle grows by a uniform random value in [-0.5, 0.5] × the step (MaxSpray,
    // or five times it for an enemy). The player's weapon control resets the angles between bursts.
    void BulletSpray();
    // A hint to reload is worth showing: spare clips remain and the clip is below 27 % (integers).
    bool IsReloadHints() const;
    // The main player's animation back to full speed, and the ready model part shown or hidden.
    void NormalObjects(bool value);
    // The end of a player's reload (run 1.5 s after it starts) and of an enemy's (2.5 s).
    void Reload();
    void AIReload();
    // The start of a reload on a networked character.
    void ReloadFunction();
    // Spare clips back to 7 (the ammunition restocker).
    void Restock();
    // Whether the user is the player (has an InputControl) or an enemy (any other user).
    bool IsPlayerUser() const;
    bool IsEnemyUser() const;
    // The world point the weapon aims at (last physics step).
    const glm::vec3& aimPoint() const { return crosshairPoint; }
    // The bar the aim switched on last, if it still lives.
    platform::Component* aimedBar() const { return last_PersonAimed.get(); }
    // Plays the shot sound or the empty click at the weapon.
    void PlayShot(bool empty);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Transform> LeftHand_R, RightHand_R, LeftHand_L, RightHand_L;
    platform::Ref<platform::GameObject> GunUser;
    float Damage = 20;                                 // hit points of one shot before the hit box multiplier
    platform::Ref<platform::Transform> bulletspawn;    // muzzle point; its local rotation is the spray
    platform::Ref<platform::Transform> BulletSpawner;  // parent of the muzzle point, faces the aim point
    int AmmoLeft = 30;                                 // rounds in the clip
    int Totalammo = 30;                                // clip size, >= 0
    int megazine = 3;                                  // spare clips, >= 0
    std::string gunShot = "Rifle";                     // sound names of the sounds folder
    std::string gunShotFallback = "Rifle";             // played when the sounds folder lacks gunShot
    std::string EmptyShot = "EmptyClick";
    bool Setreload = false;               // a reload is permitted
    float nextFire = 0;                   // game time before which no shot is taken, seconds
    float fireRate = 0.7f;                // seconds between shots, 0..1
    float reloadDelay = 0.5f;             // seconds after the last shot before an empty clip reloads itself
    float tempReloadTime = 0;             // game time from which a reload may start
    glm::vec3 recoilVector{0, 0, 0.03f};  // metres, aim placement push per shot
    float recoilAmount = 0.1f;            // metres, blind-fire push per shot (networked characters)
    float recoilRecoverTime = 0.1f;       // seconds, smoothing of the recoil's return
    float currentRecoilZPos = 0, currentRecoilZPosV = 0;
    glm::vec3 currentRecoilVector{0}, currentRecoilVectorV{0};
    float MaxSpray = 1;                                // degrees, spray step per shot
    float XRotation = 0, YRotation = 0;                // degrees, accumulated spray
    platform::Ref<platform::Animator> m_Animator;      // the weapon model's own, if any
    platform::Ref<platform::GameObject> normalObject;  // shown when ready, hidden after a rocket shot

    static constexpr float kReloadSeconds = 1.5f;
    static constexpr float kAIReloadSeconds = 2.5f;
    static constexpr float kAimStart = 3;        // metres in front of the camera where the aim ray starts
    static constexpr float kMissDistance = 100;  // metres along the aim ray when it hits nothing

private:
    friend class WeaponControl;
    WeaponDetail* Detail() const;
    bool IsCurrentWeapon() const;
    void PlayerFrame();
    void EnemyFrame();
    void AimFromCamera();
    void SwitchBar(platform::Component* bar);
    void FindParts();
    platform::Animator* UserAnimator() const;

    glm::vec3 crosshairPoint{0};
    platform::Ref<platform::Component> last_PersonAimed;
    bool isAutoReload = true;
    platform::Ref<platform::AudioSource> audio_;
};
