#pragma once
// The commando's weapons: owns the list of firearms it carries (position i holds the weapon of item
// kind i), switches between them, holds the active one at the hip, on the aiming shoulder, in cover
// or at the reload hand (with the hands pinned to it through IKControl), fires when the firing clip
// opens its shot window (the curve "FireFree") and the fire rate allows, resolves each shot with a ray
// (from the camera when zoomed, else from the muzzle with its spray), hurts what it hits through hit
// boxes and breakable objects, throws the impact effect of the surface, kicks the camera, alerts the
// enemies, and starts grenade throws. Weapons not on hand (not owned) are skipped by every switch.
//
// Who calls it: InputControl through its WeaponLink hooks (filled here when this wakes: index,
// switch, cycle, pick, throw, scope, muzzle, restock); the inventory through InventoryAction; the
// animation events "FistOn", "FistOff" and "GrenadeAnimationEvent" by message; the grenade thrower
// through `grenades` and `GrenadeAnimation`; benches and tests through Fire-free-independent reads
// (CurrentWeapon, WeaponIndex, IsThrow) and the per-shot event ShotTaken.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Animator;
class GameObject;
class Transform;
struct RaycastHit;
}  // namespace platform
class AnimStates;
class CamReposition;
class Health;
class IKControl;
class InputControl;
class WeaponDetail;
class WeaponInfo;

class WeaponControl : public platform::Component {
public:
    // How the grenade thrower is reached; it fills this when it wakes. Missing: no grenades.
    struct GrenadeLink {
        std::function<float()> count;  // grenades left (the thrower's catalogue record)
    };

    // Activates the weapon at `tempIndex` (an item kind). An index outside the list picks 0, so
    // cycling past the last weapon comes back to the first; a weapon not on hand passes the choice on
    // to the next one that is. Drops zoom, resets the animation speed, fires "SwitchWeapon", sets
    // "RIFLE", and gives the camera the weapon's aim and zoom offsets and zoom field of view. An empty
    // or holed list (a missing entry, or one whose kind is not its position) holds no weapon and
    // switching does nothing.
    void SwitchWeapon(int tempIndex);
    // A weapon item (kinds 0 to 14) was used from the inventory: switch to it unless it is in hand.
    void InventoryAction(int value, float ammo);
    // The next (step 1) or previous (step -1) weapon on hand, wrapping.
    void CycleWeapon(int step);
    // The n-th weapon on hand, counting from 1 (number keys); nothing when there are fewer.
    void PickWeaponOnHand(int n);
    // The grenade button: starts a throw when grenades remain, no throw runs and the hands are free
    // (IK on); asks for the instant offer of grenades when none remain (not in the training yard).
    void OnGrenadeButton();
    // Animation event of the throw clip: passed on to the grenade thrower (GrenadeAnimation).
    void GrenadeAnimationEvent(const std::string& value);
    // Animation events of the melee clips: every FistDamage object on or off.
    void FistOn();
    void FistOff();

    // Item kinds the commando may hold now, lowest first: the catalogue's owned firearms and the
    // mission's weapon, or every listed weapon when allWeaponsOnHand is set (the Yard).
    std::vector<int> WeaponsOnHand() const;
    bool IsOnHand(int index) const;
    // The list passes its check: not empty, no missing entry, every entry at its kind's position.
    bool HasValidList() const;
    WeaponInfo* CurrentInfo() const;

    // What one resolved shot met.
    struct ShotOutcome {
        bool struck = false;  // the ray met a collider
        glm::vec3 point{0};   // where, when it did
        bool hitBox = false;  // the collider was a character's hit box
    };
    // Resolves one shot of the current weapon from `origin` along `direction`: the ray (on the shot
    // layers, so character capsules let it through to the hit boxes; the shooter's own colliders
    // skipped), then the hit box, the push of a simulated body, the breakable object or the surface's
    // impact effect. What the firing itself does (alert, muzzle flash, camera kick, tracer, ammunition)
    // stays with the shot detection. Nothing happens without a current weapon.
    ShotOutcome ResolveShot(const glm::vec3& origin, const glm::vec3& direction);

    // A shot was taken (after its ray, sound and ammunition): the shot's weapon.
    platform::Event<WeaponDetail*> ShotTaken;
    // The throw clip's events ("Take", "Throw"), for the grenade thrower.
    platform::Event<std::string> GrenadeAnimation;
    GrenadeLink grenades;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    // After InputControl and AnimStates wrote this frame's flags, before the animation runs.
    int ExecutionOrder() const override { return 0; }
    void Describe(platform::Fields& f) override;

    int WeaponIndex = -1;  // the active weapon's position in weaponList, -1 with none
    platform::Ref<WeaponDetail> CurrentWeapon;
    std::vector<platform::Ref<WeaponDetail>> weaponList;  // index = item kind (0 Revolver … 14 RPG)
    std::vector<platform::Ref<platform::GameObject>> FistDamage;
    platform::Ref<platform::Transform> WeaponParent;
    bool BlockedAim = false;  // nothing sets it: shots are not detected and the aimed weapon is pulled back
    platform::Ref<platform::Transform> BlockedPos, BlockedPosLHS;
    // Effect templates: a hit box, a surface without a type, and one per surface type.
    std::string hitEffect = "effects/HitBlood";
    std::string missEffect = "effects/ImpactMiss";
    std::string BrickEffect = "effects/ImpactBrick";
    std::string MetalEffect = "effects/ImpactMetal";
    std::string woodEffect = "effects/ImpactWood";
    std::string waterEffect = "effects/ImpactWater";
    std::string glassEffect = "effects/ImpactGlass";
    std::string dirtEffect = "effects/ImpactDirt";
    float missEffectDestroyTime = 1;  // seconds every spawned shot effect lives
    platform::Ref<IKControl> IK_Script;
    platform::Ref<AnimStates> AS_Script;
    platform::Ref<InputControl> Input_Script;
    platform::Ref<Health> Health_Script;
    platform::Ref<platform::Animator> anim;
    platform::Ref<CamReposition> cameraPosition;
    platform::Ref<platform::Transform> mainCamera;
    bool IsThrow = false;           // a grenade throw is running
    bool allWeaponsOnHand = false;  // every listed weapon may be held (the training yard)
    bool tracers = true;            // a short streak from the muzzle to where each ray shot went
    float tracerSeconds = 0.05f;    // how long a streak stays
    bool carryAtHip = false;        // at the hip the gun rides in the right hand (IK off), not on PlaceHip

    static constexpr float kPushForce = 500;     // newtons for one step on a simulated body hit
    static constexpr float kRocketLife = 10;     // seconds the rocket launcher's spawned object lives
    static constexpr float kThrowSeconds = 1;    // how long a throw holds the weapon at the reload hand
    static constexpr float kTracerLength = 100;  // metres of a streak that hit nothing

private:
    void ShotDetection();
    void FireOneShot(WeaponDetail& weapon, WeaponInfo& info);
    // The hit box, push, breakable and surface branches; true when a hit box took the shot.
    bool ResolveHit(WeaponDetail& weapon, WeaponInfo& info, const platform::RaycastHit& hit);
    void WeaponPlacement();
    void Recoil();
    void DropZoom();
    void LinkInput();
    void AdoptWeapons();
    void FollowReloadHand();
    void PutOn(platform::Transform& target);
    void EaseTowards(platform::Transform& target, float moveRate, float turnRate);
    void SpawnTracer(const glm::vec3& from, const glm::vec3& to);
    platform::GameObject* SpawnEffect(const std::string& name, const glm::vec3& position,
                                      const glm::quat& rotation, float life);
    platform::Routine ThrowRoutine();
    float AnimFloat(const char* name) const;
    int StartIndex() const;

    float damage = 0;  // damage of the last shot that hit a hit box or a breakable object
    bool atReloadHand_ = false;
    bool carriedAtHip_ = false;  // the gun rides in the right hand at the hip (IK off, hands free)
    bool listReported_ = false;
    std::set<std::string> missingTemplates_;  // reported once each
};
