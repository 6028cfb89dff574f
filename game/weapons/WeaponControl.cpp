/*
 * Turns the firing animation, the aim flags and the list of owned weapons into a drawn gun, shots
 * and recoil. Waking hides the listed weapons and fills the input hooks, and the start draws the
 * first weapon through the same switch that all later changes use. Each update looks for a shot,
 * places the gun and hands, then moves the aim targets by the recoil, while the late update pins a
 * hand-held gun to the animated socket. A shot becomes either a spawned rocket or a ray whose hit
 * is sorted into body part, breakable object or surface. The steps of a frame share
 * `CurrentWeapon` and the reload-hand flag, so their order matters.
 */
#include "game/weapons/WeaponControl.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/player/AnimStates.h"
#include "game/player/CamReposition.h"
#include "game/player/CameraRig.h"
#include "game/player/Health.h"
#include "game/player/InputControl.h"
#include "game/ui/GamePlayUI.h"
#include "game/weapons/Damage.h"
#include "game/weapons/HitBoxes.h"
#include "game/weapons/Hitmark.h"
#include "game/weapons/IKControl.h"
#include "game/weapons/ObjectHealth.h"
#include "game/weapons/ShotProjectile.h"
#include "game/weapons/SurfaceType.h"
#include "game/weapons/WeaponDetail.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"

namespace math = platform::math;
using Orvane::Enum::InventoryType;

namespace {

constexpr int kFirearmKinds = 15;          // item kinds 0 (Revolver) to 14 (RPG)
constexpr float kWindowOpen = 0.5f;        // "FireFree" above this opens the shot window
constexpr float kWindowOpenZoomed = 0.1f;  // ... or above this while zoomed
constexpr float kBusy = 0.1f;              // "BZWep" / "ParkourState" above this: hands busy
// Animator speed after a rocket shot, half of normal; it lasts until the next SwitchWeapon sets 1
// again.
constexpr float kRocketAnimSpeed = 0.5f;
constexpr float kImpactLift = 0.01f;  // metres an impact effect sits off the surface

// Critically damped approach of `target` over about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // A frame without time leaves both the value and its velocity as they were.
    if (dt <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // The polynomial stands in for e^x, so decay is close to e^-x without calling exp. With
    // smoothTime 0.1 and dt 0.02, omega is 20, x is 0.4 and decay is 1 / 1.4918 = 0.670; a value
    // of 1 heading for 0 from rest then becomes (1 + 0.4) * 0.670 = 0.938.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or passed the target from the side it started on: from 0.2
    // towards 0, a result of -0.01 compares false with false and snaps to 0. Clearing the velocity
    // keeps the value from swinging past on the next call.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt) {
    glm::vec3 out;
    // Each axis keeps its own velocity, so one may settle on its target while the others still
    // move.
    for (int i = 0; i < 3; ++i) out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt);
    return out;
}

bool IsFirearm(InventoryType type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v < kFirearmKinds;
}

}  // namespace

// The components are looked up before LinkInput because that does nothing without `Input_Script`.
// A component the object lacks leaves its reference empty, which is why later code tests them
// before use.
void WeaponControl::Awake() {
    Handles("FistOn", &WeaponControl::FistOn);
    Handles("FistOff", &WeaponControl::FistOff);
    Handles("GrenadeAnimationEvent", &WeaponControl::GrenadeAnimationEvent);
    Handles("SwitchWeapon", &WeaponControl::SwitchWeapon);
    platform::GameObject& self = gameObject();
    AS_Script = self.GetComponent<AnimStates>();
    IK_Script = self.GetComponent<IKControl>();
    Input_Script = self.GetComponent<InputControl>();
    anim = self.GetComponent<platform::Animator>();
    Health_Script = self.GetComponent<Health>();
    AdoptWeapons();
    LinkInput();
}

void WeaponControl::AdoptWeapons() {
    // Every listed weapon is this character's and hidden until it is drawn. Run again at start for a
    // list filled after this woke (a bench, a test).
    for (auto& w : weaponList) {
        WeaponDetail* weapon = w.get();
        if (!weapon) continue;
        // A user already set on the weapon is kept; only an empty one becomes this character.
        if (WeaponInfo* info = weapon->weaponInfo(); info && !info->GunUser) info->GunUser = &gameObject();
        // The second run, from Start, must not hide a weapon that a "SwitchWeapon" message drew in
        // the meantime.
        if (weapon != CurrentWeapon.get()) weapon->gameObject().SetActive(false);
    }
}

void WeaponControl::LinkInput() {
    if (!Input_Script) return;
    // The hooks outlive this call inside the input component, so they hold a Ref instead of a bare
    // `this`. Each one tests it and otherwise answers 0, false or null, or does nothing.
    platform::Ref<WeaponControl> me(this);
    InputControl::WeaponLink& link = Input_Script->Weap_Script;
    link.index = [me] { return me ? me->WeaponIndex : 0; };
    link.switchTo = [me](int i) {
        if (me) me->SwitchWeapon(i);
    };
    link.cycle = [me](int step) {
        if (me) me->CycleWeapon(step);
    };
    link.pick = [me](int n) {
        if (me) me->PickWeaponOnHand(n);
    };
    link.isThrow = [me] { return me && me->IsThrow; };
    link.scope = [me](bool on) {
        if (me && me->CurrentWeapon) me->CurrentWeapon->Zoom(on);
    };
    link.bulletSpawn = [me]() -> platform::Transform* {
        WeaponInfo* info = me ? me->CurrentInfo() : nullptr;
        return info ? info->bulletspawn.get() : nullptr;
    };
    link.restock = [me] {
        if (WeaponInfo* info = me ? me->CurrentInfo() : nullptr) info->Restock();
    };
}

void WeaponControl::Start() {
    if (!cameraPosition) cameraPosition = world().FindObjectOfType<CamReposition>();
    // If no camera is found, `mainCamera` stays empty and even zoomed shots leave from the muzzle.
    if (!mainCamera && Input_Script && Input_Script->Mcamera)
        mainCamera = Input_Script->Mcamera->transformRef();
    AdoptWeapons();
    // This goes through the full switch, so the first weapon also gets its upgrades, animator
    // flags and camera offsets. With nothing on hand StartIndex gives 0 and the switch leaves the
    // hands empty.
    SwitchWeapon(StartIndex());
}

WeaponInfo* WeaponControl::CurrentInfo() const {
    return CurrentWeapon ? CurrentWeapon->weaponInfo() : nullptr;
}

bool WeaponControl::HasValidList() const {
    if (weaponList.empty()) return false;
    for (size_t i = 0; i < weaponList.size(); ++i) {
        const WeaponDetail* w = weaponList[i].get();
        // Comparing kind with position also rules out duplicates: kinds 0, 1, 1 fail at position
        // 2. A negative kind turns into a huge unsigned number and fails too.
        if (!w || static_cast<size_t>(w->ivType) != i) return false;
    }
    return true;
}

// Both loops count upwards, so the result is sorted and free of duplicates. SwitchWeapon's binary
// search and the number keys depend on that order.
std::vector<int> WeaponControl::WeaponsOnHand() const {
    std::vector<int> out;
    if (!HasValidList()) return out;
    const int count = static_cast<int>(weaponList.size());
    Generic* generic = Generic::Instance();
    const Orvane::Inventory::InventoryDetail* catalogue = generic ? generic->ivDetail.get() : nullptr;
    // Without a catalogue (a test bench, a scene without game state) nothing says what is owned.
    if (allWeaponsOnHand || !catalogue) {
        for (int i = 0; i < count; ++i) out.push_back(i);
        return out;
    }
    const InventoryType chosen = Orvane::GameSession::Current().missionWeapon;
    for (int i = 0; i < count; ++i) {
        const auto type = static_cast<InventoryType>(i);
        const Orvane::Inventory::Details* record = catalogue->getCurrentDetail(type);
        // The mission's weapon counts even when it is not owned or has no record; any other kind
        // without a record is left out.
        if (type == chosen || (record && (record->purchased || record->IsDefault))) out.push_back(i);
    }
    return out;
}

bool WeaponControl::IsOnHand(int index) const {
    const std::vector<int> onHand = WeaponsOnHand();
    return std::find(onHand.begin(), onHand.end(), index) != onHand.end();
}

int WeaponControl::StartIndex() const {
    const std::vector<int> onHand = WeaponsOnHand();
    const InventoryType chosen = Orvane::GameSession::Current().missionWeapon;
    // The mission's weapon is taken only if it is a firearm and the list reaches its position.
    // Otherwise the lowest kind on hand is drawn.
    if (IsFirearm(chosen)) {
        const int i = static_cast<int>(chosen);
        if (std::find(onHand.begin(), onHand.end(), i) != onHand.end()) return i;
    }
    return onHand.empty() ? 0 : onHand.front();
}

void WeaponControl::SwitchWeapon(int tempIndex) {
    if (!HasValidList()) {
        // Every switch attempt comes through here, so the flag keeps a bad list from filling the
        // log.
        if (!listReported_)
            spdlog::error(
                "WeaponControl '{}': the weapon list is empty or has a gap (each position must hold "
                "the weapon of that item kind); the commando holds no weapon",
                gameObject().name);
        listReported_ = true;
        return;
    }
    const int count = static_cast<int>(weaponList.size());
    int index = tempIndex >= 0 && tempIndex < count ? tempIndex : 0;
    const std::vector<int> onHand = WeaponsOnHand();
    // With nothing on hand the switch ends before anything is touched, so a weapon already held
    // stays in hand.
    if (onHand.empty()) return;
    // A weapon not on hand hands the choice on to the next one that is, so cycling skips it.
    auto next = std::lower_bound(onHand.begin(), onHand.end(), index);
    // With 0, 3 and 7 on hand, a request for 4 draws 7, and a request for 8 finds nothing higher
    // and wraps to 0.
    index = next == onHand.end() ? onHand.front() : *next;

    // The zoom is dropped while `CurrentWeapon` is still the old weapon, because DropZoom may have
    // to switch off that weapon's own scope view. Replacing the reference first would send the
    // call to the new weapon.
    if (WeaponDetail* old = CurrentWeapon.get()) {
        old->gameObject().SetActive(false);
        DropZoom();
    }
    if (anim) anim->SetSpeed(1);
    WeaponIndex = index;
    CurrentWeapon = weaponList[static_cast<size_t>(index)];
    WeaponDetail& weapon = *CurrentWeapon;
    weapon.gameObject().SetActive(true);
    // In hand from this frame on, so with its purchased upgrades now, not from its start next frame
    // (the readout and a shot this frame would see the template's values). Applied once per mission.
    weapon.SetDetail();
    if (anim) {
        anim->SetTrigger("SwitchWeapon");
        anim->SetBool("RIFLE", !weapon.IsPistol);
    }
    // The offsets go to the camera's repositioning component, but the zoom field of view belongs
    // to the rig behind it, which may be missing on its own.
    if (CamReposition* cam = cameraPosition.get()) {
        cam->aimPostion = weapon.AimOffset;
        cam->zoomPostion = weapon.ZoomOffset;
        if (cam->Cam_script) cam->Cam_script->cameraSettings.zoomFieldOfView = weapon.ZoomFOV;
    }
}

void WeaponControl::DropZoom() {
    // WeaponPlacement calls this on every frame the hands are busy, so it must do nothing once the
    // zoom is gone.
    if (!AS_Script || !AS_Script->Zooming) return;
    // An aim button held down no longer holds this zoom: letting go of it must not zoom in again.
    platform::Input::ReleaseButton("Zoom");
    if (Input_Script) {
        Input_Script->Zoom();
    } else {
        // Without an input component to run its own zoom handling, the flag and the weapon's scope
        // are cleared directly.
        AS_Script->Zooming = false;
        if (CurrentWeapon) CurrentWeapon->Zoom(false);
    }
}

void WeaponControl::InventoryAction(int value, float) {
    // Choosing the weapon already in hand is ignored; a switch would hide and show it again, drop
    // the zoom and replay the draw animation.
    if (value != WeaponIndex) SwitchWeapon(value);
}

void WeaponControl::CycleWeapon(int step) {
    const std::vector<int> onHand = WeaponsOnHand();
    if (onHand.empty()) return;
    const int n = static_cast<int>(onHand.size());
    auto at = std::find(onHand.begin(), onHand.end(), WeaponIndex);
    // If the weapon in hand is no longer on hand, the step is ignored and the lowest one is taken.
    const int pos = at == onHand.end() ? 0 : static_cast<int>(at - onHand.begin()) + step;
    // In C++ the remainder of a negative number is negative, hence the added n. With three
    // weapons, stepping back from position 0 gives -1, then -1 + 3 = 2, the last one.
    const int wrapped = ((pos % n) + n) % n;
    // With a single weapon on hand the step wraps to itself, and no switch is run.
    if (onHand[static_cast<size_t>(wrapped)] != WeaponIndex)
        SwitchWeapon(onHand[static_cast<size_t>(wrapped)]);
}

void WeaponControl::PickWeaponOnHand(int n) {
    const std::vector<int> onHand = WeaponsOnHand();
    if (n < 1 || n > static_cast<int>(onHand.size())) return;
    // The number counts weapons on hand, not item kinds: with 0, 3 and 7 on hand, 2 picks kind 3.
    const int index = onHand[static_cast<size_t>(n - 1)];
    if (index != WeaponIndex) SwitchWeapon(index);
}

// Without an animator each curve reads 0, which means a closed shot window and free hands.
float WeaponControl::AnimFloat(const char* name) const { return anim ? anim->GetFloat(name) : 0.0f; }

void WeaponControl::Update() {
    // A fallen commando lets go of the gun: the hands belong to the ragdoll, and no shot is taken.
    if (Health_Script && !Health_Script->alive) {
        if (IK_Script) IK_Script->ikActive = false;
        // Clearing the flag also stops LateUpdate from pinning the gun to the hand of the fallen
        // body.
        atReloadHand_ = false;
        return;
    }
    // ShotDetection, WeaponPlacement and Recoil dereference the weapon and its info unchecked and
    // rely on this test.
    if (!CurrentWeapon || !CurrentInfo()) return;
    if (!BlockedAim) ShotDetection();
    // Placement reads the aim targets where the previous frame's Recoil left them; Recoil then
    // moves them for the next placement.
    WeaponPlacement();
    Recoil();
}

void WeaponControl::ShotDetection() {
    WeaponDetail& weapon = *CurrentWeapon;
    WeaponInfo& info = *CurrentInfo();
    const float dt = world().time().deltaTime;
    const float now = static_cast<float>(world().time().time);
    const float fireFree = AnimFloat("FireFree");
    const bool zooming = AS_Script && AS_Script->Zooming;
    // Zooming opens the window earlier on the curve: a value of 0.3 fires when zoomed and does
    // nothing otherwise.
    const bool open = fireFree > kWindowOpen || (zooming && fireFree > kWindowOpenZoomed);
    if (open) {
        // `fireRate` is the number of seconds between shots, not shots per second: at 0.1, a shot
        // at 5.0 allows the next one after 5.1. At most one shot is taken per frame, however short
        // the interval.
        if (now > info.nextFire) {
            const bool empty = info.AmmoLeft <= 0;
            if (empty) {
                info.currentRecoilZPos = SmoothDamp(info.currentRecoilZPos, 0, info.currentRecoilZPosV,
                                                    info.recoilRecoverTime, dt);
            } else {
                FireOneShot(weapon, info);
                // Kick and spray come after the ray, so this shot flies along the muzzle as it
                // stood. The kick is subtracted here and negated again in Recoil, so the aim
                // targets shift by `recoilVector` itself.
                info.currentRecoilVector -= info.recoilVector;
                info.BulletSpray();
            }
            // The empty click waits out the same interval, so holding fire on an empty clip clicks
            // at the weapon's rate.
            info.nextFire = now + info.fireRate;
            info.PlayShot(empty);
            // The shot (or the empty click) a mouse click latched "Fire1" for has been taken.
            platform::Input::ReleaseLatch("Fire1");
            // `empty` was read before the count drops, so the last round is still a full shot: 1
            // becomes 0 here, and only the next attempt clicks. Listeners of `ShotTaken` see the
            // count already lowered.
            if (!empty) {
                info.tempReloadTime = now + info.reloadDelay;
                info.AmmoLeft -= 1;
                ShotTaken.Raise(&weapon);
            }
        }
    } else {
        // Once the window closes, the spray angles return to zero, so the next burst starts
        // without the last one's spread. The reload hint is refreshed only in this state.
        info.XRotation = 0;
        info.YRotation = 0;
        if (Orvane::GamePlayUI* hud = Orvane::GamePlayUI::Current())
            hud->ShowReloadHint(info.IsReloadHints());
    }
    // The kick eases back on each call, with the window open or closed, including the frame of the
    // shot itself.
    info.currentRecoilVector = SmoothDamp(info.currentRecoilVector, glm::vec3(0), info.currentRecoilVectorV,
                                          info.recoilRecoverTime, dt);
}

platform::GameObject* WeaponControl::SpawnEffect(const std::string& name, const glm::vec3& position,
                                                 const glm::quat& rotation, float life) {
    // A template that failed once is skipped from then on; otherwise automatic fire would retry
    // and log it with every round.
    if (name.empty() || missingTemplates_.count(name)) return nullptr;
    platform::DataErrors errors;
    platform::GameObject* o = platform::SceneLoader::InstantiateTemplate(world(), name, nullptr, errors);
    if (!o) {
        spdlog::warn("WeaponControl: no usable effect template \"{}\"; shots go on without it", name);
        missingTemplates_.insert(name);
        return nullptr;
    }
    o->transform().SetPositionAndRotation(position, rotation);
    // Removal is scheduled at once, so a caller should use the returned object straight away and
    // not keep the pointer.
    world().Destroy(*o, life);
    return o;
}

void WeaponControl::SpawnTracer(const glm::vec3& from, const glm::vec3& to) {
    if (!tracers) return;
    platform::GameObject& o = world().Create("Tracer");
    auto& line = o.AddComponent<platform::LineRenderer>();
    line.SetPositions({from, to});
    line.width = 0.015f;
    line.colour = glm::vec4(1.0f, 0.86f, 0.55f, 0.7f);
    line.additive = true;
    world().Destroy(o, tracerSeconds);
}

void WeaponControl::FireOneShot(WeaponDetail& weapon, WeaponInfo& info) {
    // Every shot the player fires is hostility: the enemies may shoot back from now on.
    Orvane::GameSession::Current().enemyAlert.Raise(true);
    platform::Transform* muzzle = info.bulletspawn.get();
    // A weapon without a muzzle point fires from its own position and rotation.
    const glm::vec3 muzzlePos = muzzle ? muzzle->position() : weapon.transform().position();
    const glm::quat muzzleRot = muzzle ? muzzle->rotation() : weapon.transform().rotation();
    if (weapon.ivType == InventoryType::RPG) {
        // The rocket is the spawned object: its flight and blast are its own, nothing else happens here.
        if (platform::GameObject* rocket = SpawnEffect(weapon.MuzzleFlash, muzzlePos, muzzleRot, kRocketLife))
            for (ShotProjectile* p : rocket->GetComponentsInChildren<ShotProjectile>(true))
                p->shooter = &gameObject();
        info.NormalObjects(false);
        if (anim) anim->SetSpeed(kRocketAnimSpeed);
        return;
    }
    SpawnEffect(weapon.MuzzleFlash, muzzlePos, muzzleRot, missEffectDestroyTime);
    const bool zooming = AS_Script && AS_Script->Zooming;
    if (cameraPosition) cameraPosition->Fire(weapon.HasUIScope && zooming);

    glm::vec3 origin = muzzlePos;
    glm::vec3 direction = muzzleRot * glm::vec3(0, 0, 1);
    // Zoomed shots follow the middle of the view, so they land where the player looks and not
    // where the barrel happens to point.
    if (mainCamera && zooming) {
        origin = mainCamera->position();
        direction = mainCamera->forward();
    }
    const ShotOutcome shot = ResolveShot(origin, direction);
    // The streak starts at the muzzle even when the ray began at the camera. On a miss it ends 100
    // metres along the ray, measured from the ray's origin.
    SpawnTracer(muzzlePos, shot.struck ? shot.point : origin + direction * kTracerLength);
}

WeaponControl::ShotOutcome WeaponControl::ResolveShot(const glm::vec3& origin, const glm::vec3& direction) {
    ShotOutcome out;
    WeaponDetail* weapon = CurrentWeapon.get();
    WeaponInfo* info = CurrentInfo();
    // This method is public and can be called without a weapon drawn, so it repeats the check that
    // Update makes; the result then reports no hit.
    if (!weapon || !info) return out;
    // The character capsules enclose the hit boxes: a shot on the default layers would stop on the
    // capsule and never reach a body part.
    platform::RaycastHit hit;
    out.struck =
        platform::Physics::Raycast(origin, direction, hit, platform::Physics::kInfinity,
                                   HitBoxes::ShotLayers(), platform::QueryTriggers::Ignore, &gameObject());
    if (!out.struck) return out;
    out.point = hit.point;
    out.hitBox = ResolveHit(*weapon, *info, hit);
    return out;
}

// The order of the branches decides the result. A body part ends the matter, a loose body is
// pushed and the search goes on, a breakable object takes damage without an impact effect, and
// only what remains gets the effect of its surface.
bool WeaponControl::ResolveHit(WeaponDetail& weapon, WeaponInfo& info, const platform::RaycastHit& hit) {
    platform::GameObject* object = hit.gameObject();
    if (!object) return false;
    // A hit box counts only on the very collider that was hit: a body part, not the body's root.
    if (Hitmark* box = object->GetComponent<Hitmark>()) {
        SpawnEffect(hitEffect, hit.point, transform().rotation(), missEffectDestroyTime);
        damage = info.Damage;
        box->ApplyDamage(damage);
        return true;
    }
    // Forces do not move a kinematic body, so it is skipped. The push runs from the shooter to the
    // object's position, not along the ray, and without a return, so a loose crate can be both
    // shoved and damaged by one shot.
    if (platform::Rigidbody* body = hit.rigidbody(); body && !body->isKinematic())
        body->AddForce(math::SafeNormalize(object->transform().position() - transform().position()) *
                       kPushForce);
    // The parents are searched too, so a hit on a child collider still damages the whole object.
    // The answer is false because no character's hit box was struck.
    if (auto* breakable = object->GetComponentInParent<Orvane::ObjectHealth>()) {
        damage = info.Damage;
        breakable->TakeDamage(Orvane::Damage{.value = damage, .weapon = weapon.ivType});
        return false;
    }
    const std::string& effect = SurfaceType::EffectFor(
        object->GetComponentInParent<SurfaceType>(),
        {MetalEffect, woodEffect, BrickEffect, waterEffect, glassEffect, dirtEffect, missEffect});
    // The lift along the normal keeps the effect from sinking into the surface: on a floor at
    // height 2 it sits at 2.01, facing up.
    SpawnEffect(effect, hit.point + hit.normal * kImpactLift, math::LookRotation(hit.normal),
                missEffectDestroyTime);
    return false;
}

void WeaponControl::PutOn(platform::Transform& target) {
    CurrentWeapon->transform().SetPositionAndRotation(target.position(), target.rotation());
}

void WeaponControl::EaseTowards(platform::Transform& target, float moveRate, float turnRate) {
    platform::Transform& t = CurrentWeapon->transform();
    const float dt = world().time().deltaTime;
    // Each frame covers a share of what is left, so the gun slows as it arrives. At 60 frames per
    // second a rate of 14 closes about 23% of the remaining distance and a rate of 10 about 17% of
    // the turn.
    t.SetPositionAndRotation(math::Lerp(t.position(), target.position(), dt * moveRate),
                             math::Slerp(t.rotation(), target.rotation(), dt * turnRate));
}

void WeaponControl::WeaponPlacement() {
    WeaponDetail& weapon = *CurrentWeapon;
    WeaponInfo& info = *CurrentInfo();
    IKControl* ik = IK_Script.get();
    // Both flags are worked out afresh each frame. LateUpdate reads the first to pin the gun to
    // the hand, and OnGrenadeButton reads the second to know the hands are free.
    atReloadHand_ = IsThrow || AnimFloat("BZWep") > kBusy || AnimFloat("ParkourState") > kBusy;
    carriedAtHip_ = false;
    if (atReloadHand_) {
        // The IK is switched off so that the reload, throw or climbing clip moves the hands. The
        // gun goes to the hand's last known place here, and LateUpdate corrects it once the new
        // pose exists.
        if (ik) ik->ikActive = false;
        if (weapon.ReloadHandTransform) PutOn(*weapon.ReloadHandTransform);
        DropZoom();
        return;
    }
    if (ik) ik->ikActive = true;
    auto hands = [&](const platform::Ref<platform::Transform>& right,
                     const platform::Ref<platform::Transform>& left, bool pinRotation) {
        if (!ik) return;
        ik->rightHandObj = right;
        ik->leftHandObj = left;
        ik->pinRotation = pinRotation;
    };
    const bool aiming = AS_Script && AS_Script->Aiming;
    const bool inCover = AS_Script && AS_Script->InCover;
    const bool firing = AS_Script && AS_Script->Firing;
    if (aiming) {
        const bool rhs = !AS_Script || AS_Script->RHS;
        if (rhs)
            hands(info.RightHand_R, info.LeftHand_R, true);
        else
            hands(info.RightHand_L, info.LeftHand_L, true);
        platform::Transform* target =
            BlockedAim ? (rhs ? BlockedPos : BlockedPosLHS).get()
                       : (rhs ? weapon.PlaceAimRHSTransform : weapon.PlaceAimLHSTransform).get();
        // The hands already have their grips by now; without a target the gun simply stays where
        // it is.
        if (!target) return;
        // A pistol snaps to the aim position, while longer guns swing up to it over several
        // frames.
        if (weapon.IsPistol && !BlockedAim)
            PutOn(*target);
        else
            EaseTowards(*target, 14, 10);
    } else if (!inCover && !firing) {
        // The gun on its hip placement with the hands pinned to it (the wrists keep the clip's turn:
        // the walking clips hold no hip grip). carryAtHip instead lets it ride in the swinging right
        // hand, as at the reload hand. A dying body lets go of it before it goes limp (IKControl,
        // RagdollManager).
        hands(info.RightHand_R, weapon.IsPistol ? platform::Ref<platform::Transform>() : info.LeftHand_R,
              false);
        // This overrides the IK switched on above when the gun rides in the hand, since pinning
        // the hand to a gun that follows that same hand would be circular.
        if (ik) ik->ikActive = !carryAtHip;
        carriedAtHip_ = carryAtHip;
        // Riding in the hand needs the reload-hand transform; a weapon without one falls back to
        // its hip placement.
        if (carryAtHip && weapon.ReloadHandTransform)
            atReloadHand_ = true;
        else if (weapon.PlaceHipTransform)
            PutOn(*weapon.PlaceHipTransform);
    } else if (inCover && !firing) {
        hands(info.RightHand_R, info.LeftHand_R, false);
        // In cover a pistol has a placement of its own, while other guns use the hip one and are
        // eased into it.
        platform::Transform* target =
            (weapon.IsPistol ? weapon.PlaceCoverTransform : weapon.PlaceHipTransform).get();
        if (target) EaseTowards(*target, 15, 10);
    }
}

void WeaponControl::Recoil() {
    WeaponDetail& weapon = *CurrentWeapon;
    WeaponInfo& info = *CurrentInfo();
    // The local position is overwritten, not added to, so these transforms must rest at their
    // parent's origin; any other rest offset would be lost on the first frame.
    for (auto* t : {weapon.PlaceAimLHSTransform.get(), weapon.PlaceAimRHSTransform.get()})
        if (t) t->SetLocalPosition(-info.currentRecoilVector);
    for (auto* t : {weapon.PlaceBlindFireLHSTransform.get(), weapon.PlaceBlindFireTransform.get()})
        if (t) t->SetLocalPosition(glm::vec3(-info.currentRecoilZPos, 0, 0));
}

// Update runs before the animation, so the socket's pose for this frame can be read only here.
void WeaponControl::LateUpdate() { FollowReloadHand(); }

void WeaponControl::FollowReloadHand() {
    // The reload hand is the right hand's weapon socket after this frame's animation: the gun lies
    // along the socket's -Y, so it turns a quarter about x from the socket's frame.
    if (!atReloadHand_ || !CurrentWeapon || !anim || !anim->HasController()) return;
    platform::Transform* hand = CurrentWeapon->ReloadHandTransform.get();
    if (!hand) return;
    const glm::mat4& socket =
        anim->BoneWorldMatrices()[platform::BoneIndex(platform::HumanBone::WeaponSocket)];
    // Normalizing the columns removes any scale in the bone matrix, because the quaternion
    // conversion expects a pure rotation.
    const glm::mat3 basis(glm::normalize(glm::vec3(socket[0])), glm::normalize(glm::vec3(socket[1])),
                          glm::normalize(glm::vec3(socket[2])));
    // The quarter turn is multiplied on the right, so it happens in the socket's own frame: the
    // gun's forward +Z ends up on the socket's -Y.
    hand->SetPositionAndRotation(glm::vec3(socket[3]),
                                 glm::quat_cast(basis) * math::Euler(90.0f, 0.0f, 0.0f));
    // The marker was moved first and the gun follows it, so next frame's placement in Update
    // starts from the same spot.
    PutOn(*hand);
}

void WeaponControl::OnGrenadeButton() {
    // An unset hook counts as no grenades, so the button then leads to the purchase offer instead
    // of a throw.
    const float count = grenades.count ? grenades.count() : 0.0f;
    // A gun carried in the swinging hand at the hip leaves the IK off, but the hands are as free as
    // with the gun pinned at the hip: only a reload, a throw or a climb holds them.
    const bool handsFree = IK_Script && (IK_Script->ikActive || carriedAtHip_);
    // With grenades left but a throw running or the hands busy, neither branch applies and the
    // press is ignored.
    if (count > 0 && !IsThrow && handsFree) {
        StopRoutine("Throw");
        StartRoutine("Throw", ThrowRoutine());
    } else if (count <= 0 && !allWeaponsOnHand) {
        // The training yard sells nothing: its grenades come back on their own.
        InputControl::InstantPurchaseRequested().Raise(InventoryType::Grenade, false, true);
    }
}

platform::Routine WeaponControl::ThrowRoutine() {
    // The flag blocks a second throw and keeps the gun at the reload hand through WeaponPlacement.
    // It is cleared by time, not by the end of the clip, and the grenade count is not touched
    // here.
    IsThrow = true;
    if (anim) anim->SetTrigger("ThrowGrenade");
    co_await platform::Wait(kThrowSeconds);
    IsThrow = false;
}

void WeaponControl::GrenadeAnimationEvent(const std::string& value) { GrenadeAnimation.Raise(value); }

void WeaponControl::FistOn() {
    // Empty entries in the list are skipped, so a removed volume does not stop the others from
    // switching.
    for (auto& o : FistDamage)
        if (o) o->SetActive(true);
}

void WeaponControl::FistOff() {
    for (auto& o : FistDamage)
        if (o) o->SetActive(false);
}

// The component references found in Awake are left out, since waking overwrites them, and so is
// the running state such as the current weapon and its index.
void WeaponControl::Describe(platform::Fields& f) {
    f.Field("weaponList", weaponList,
            {.doc = "one weapon per item kind, position = kind (0 Revolver … 14 RPG)"});
    f.Field("FistDamage", FistDamage, {.doc = "melee damage volumes the punch clip switches"});
    f.Field("WeaponParent", WeaponParent);
    f.Field("BlockedAim", BlockedAim);
    f.Field("BlockedPos", BlockedPos);
    f.Field("BlockedPosLHS", BlockedPosLHS);
    f.Field("hitEffect", hitEffect, {.doc = "effect template at a hit box", .assetFolder = "templates"});
    f.Field("missEffect", missEffect,
            {.doc = "effect template on a surface without a type", .assetFolder = "templates"});
    f.Field("BrickEffect", BrickEffect, {.assetFolder = "templates"});
    f.Field("MetalEffect", MetalEffect, {.assetFolder = "templates"});
    f.Field("woodEffect", woodEffect, {.assetFolder = "templates"});
    f.Field("waterEffect", waterEffect, {.assetFolder = "templates"});
    f.Field("glassEffect", glassEffect, {.assetFolder = "templates"});
    f.Field("dirtEffect", dirtEffect, {.assetFolder = "templates"});
    // The launcher's rocket is the exception and lives for `kRocketLife` seconds instead.
    f.Field("missEffectDestroyTime", missEffectDestroyTime, {.min = 0, .doc = "seconds a shot effect lives"});
    f.Field("cameraPosition", cameraPosition,
            {.doc = "the rig's CamReposition; found in the scene when unset"});
    f.Field("allWeaponsOnHand", allWeaponsOnHand,
            {.doc = "every listed weapon may be held (the training yard)"});
    f.Field("carryAtHip", carryAtHip,
            {.doc = "at the hip the gun rides in the right hand (hands free) instead of on PlaceHip"});
    f.Field("tracers", tracers, {.doc = "a short streak for each ray shot"});
    f.Field("tracerSeconds", tracerSeconds, {.min = 0, .doc = "seconds a streak stays"});
}
