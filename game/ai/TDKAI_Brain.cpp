/*
 * Runs an enemy as a fixed sequence of steps per frame: settle death, choose a destination,
 * measure angles and speed, aim and fire, then set pace and crouch. The steps talk through
 * members, so their order matters: newPos from DetectDirection feeds DetectTurnAngle and
 * RotationFunc, instantaneousSpeed gates both, and the fireMode that AggresiveTasks leaves behind
 * is what ChangePosition reads a frame later. Damage arrives through the health's event and raises
 * the alert. Death comes from the health or from the "Death" message, and both lead to
 * ReportDeath, which schedules OnDeath to drop the loot and destroy the object.
 */
#include "game/ai/TDKAI_Brain.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/core/GameSession.h"
#include "game/player/Health.h"
#include "game/player/HumanoidBody.h"
#include "game/player/PickUpItem.h"
#include "game/ui/OffScreenIndicatorPoint.h"
#include "game/weapons/CarHealth.h"
#include "game/weapons/HitBoxes.h"
#include "game/weapons/Hitmark.h"
#include "game/weapons/SurfaceType.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace math = platform::math;

namespace {
struct BrainEvents {
    platform::Event<TDKAI_Brain*> spawned, killed;
};
constexpr float kArrivalSlack = 0.5f;    // metres past the stopping distance that count as arrived
constexpr float kReplanDistance = 0.2f;  // metres a destination moves before the agent replans
constexpr float kCoverReach = 2;         // metres to a "Cover" area point that make the enemy crouch
constexpr float kMinHorizontal = 1e-4f;  // a target straight above or below gives no facing
// Metres an impact effect is raised along the surface normal, so that a flat effect does not share
// the surface's plane.
constexpr float kImpactLift = 0.01f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// NaN or infinity becomes 0, so one bad calculation cannot spread through the angles, the speed or
// the recoil.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// The angle between the model's forward and a direction, negative when the direction lies to the left.
float SignedYaw(const glm::vec3& forward, const glm::vec3& direction) {
    float a = math::Angle(forward, direction);
    // For a forward of +Z and a direction of +X the cross product's y is +1 and the angle stays
    // positive; for -X it is -1 and the angle is negated.
    if (glm::cross(forward, direction).y < 0) a = -a;
    return Finite(a);
}
}  // namespace

platform::Event<TDKAI_Brain*>& TDKAI_Brain::Spawned() {
    return platform::CurrentState<BrainEvents>().spawned;
}
platform::Event<TDKAI_Brain*>& TDKAI_Brain::Killed() { return platform::CurrentState<BrainEvents>().killed; }

TDKAI_Brain::TDKAI_Brain() {
    // Both handlers are found by name: ReportDeath passes "OnDeath" to Invoke, so the strings have
    // to stay the same in both places.
    Handles("Death", &TDKAI_Brain::Death);
    Handles("OnDeath", &TDKAI_Brain::OnDeath);
}

void TDKAI_Brain::Awake() {
    if (!health) health = gameObject().GetComponent<Health>();
    // Subscribing this early lets a hit that lands before Start raise the alert already.
    if (health) health->damaged.Add(this, &TDKAI_Brain::OnHurt);
}

void TDKAI_Brain::Start() {
    if (!health) health = gameObject().GetComponent<Health>();
    if (health) health->damaged.Add(this, &TDKAI_Brain::OnHurt);
    Agent = gameObject().GetComponent<platform::NavMeshAgent>();
    // The brain turns the model itself (towards the target while aiming).
    if (Agent) {
        Agent->updateRotation = false;
        Agent->SetEnabled(true);
    }
    platform::GameObject& model = Model().gameObject();
    anim = model.GetComponent<platform::Animator>();
    if (!anim) anim = model.GetComponentInChildren<platform::Animator>(true);
    // A gangster built from a template carries the gun its body made (the body is built on Awake).
    if (!Gun)
        if (auto* body = model.GetComponentInChildren<HumanoidBody>(true))
            if (platform::GameObject* held = body->HeldWeapon()) Gun = held->transformRef();
    if (Gun) {
        MyWeapon = Gun->gameObject().GetComponent<WeaponInfo>();
        if (!MyWeapon) MyWeapon = Gun->gameObject().GetComponentInChildren<WeaponInfo>(true);
        if (MyWeapon)
            MyWeapon->GunUser = &model;
        else
            spdlog::warn("enemy '{}': its gun '{}' has no WeaponInfo; it cannot shoot", gameObject().name,
                         Gun->gameObject().name);
    }
    hitMask = HitBoxes::ShotLayers();
    // Seeds the speed measurement. From the zero default, an enemy standing 100 m from the origin
    // would read 5000 m/s on a first frame of 0.02 s.
    lastPos_ = transform().position();
    newPos = lastPos_;
    started_ = true;
    if (!Orvane::GameSession::Current().hasMission)
        spdlog::debug("enemy '{}' has no running mission to report to", gameObject().name);
    // Raised last, when the agent, animator and weapon have been looked up, so listeners receive a
    // brain that is set up.
    Spawned().Raise(this);
}

// The animated model may be a separate object with its own rotation; without one, the enemy's own
// transform is turned instead.
platform::Transform& TDKAI_Brain::Model() { return Player ? *Player : transform(); }

// An enemy without a Health can die through the "Death" message alone. Once either flag is set,
// the enemy stays dead whatever its Health says.
bool TDKAI_Brain::IsDead() const { return isDeathDone || killedByMessage_ || (health && !health->alive); }

void TDKAI_Brain::OnHurt() {
    // Further hits, or a second subscription made in Start, change nothing once IsCalled is set.
    if (!IsCalled) Alert();
}

void TDKAI_Brain::Alert() {
    if (IsCalled) return;
    IsCalled = true;
    if (platform::GameObject* player = Orvane::GameSession::Current().mainPlayer.get()) {
        // Waypoint and Target being the same transform is what marks a chase: Update then stops at
        // DistanceToTarget, and ChangePosition can halt the enemy when it fires.
        waypoint = player->transformRef();
        Target = player->transformRef();
    }
    RunSpeed = kAlertRunSpeed;
}

void TDKAI_Brain::SetWaypointIndex(int index) {
    const int count = waypointParent ? waypointParent->childCount() : 0;
    // An index outside the children falls back to 0: with 4 points, both 4 and -1 give 0, as does
    // a missing parent.
    wayPointIndex = index >= 0 && index < count ? index : 0;
}

void TDKAI_Brain::SendAgent(const glm::vec3& point) {
    if (!Agent || !Finite(point)) return;
    // Asking every frame would replan the path every frame; a destination that moved, or a path that
    // failed, is asked again.
    if (hasRequest_ && glm::distance(point, requested_) <= kReplanDistance && Agent->hasPath()) return;
    // A refused request leaves hasRequest_ false, so the next call asks again. The comparison
    // point is the last one requested, not last frame's, so a slow drift adds up until it passes
    // 0.2 m and triggers a new path.
    hasRequest_ = Agent->SetDestination(point);
    requested_ = point;
}

float TDKAI_Brain::RemainingDistance() const {
    if (Agent && Agent->isOnNavMesh() && Agent->hasPath()) return Agent->remainingDistance();
    // Without a usable path the straight horizontal distance stands in. Height is dropped: a point
    // 3 m across and 4 m up counts as 3 m away, not 5.
    glm::vec3 d = MoveTarget - transform().position();
    d.y = 0;
    return glm::length(d);
}

void TDKAI_Brain::SetWayPoint() {
    if (!waypointParent) {
        Freeroam(world().time().deltaTime);
        return;
    }
    const int count = waypointParent->childCount();
    if (wayPointIndex < 0 || wayPointIndex >= count) wayPointIndex = 0;
    // A parent without children serves as the single patrol point itself.
    platform::Transform* next = count > 0 ? waypointParent->GetChild(wayPointIndex) : waypointParent.get();
    // A wave enemy starts at point i with the index at i: taking it again would hold it there twice.
    if (count > 1 && next == waypoint.get()) {
        wayPointIndex = (wayPointIndex + 1) % count;
        next = waypointParent->GetChild(wayPointIndex);
    }
    waypoint = next->gameObject().transformRef();
    MoveTarget = next->position();
    SendAgent(MoveTarget);
    if (Agent) Agent->stoppingDistance = DistanceToWaypoint;
    // The pause at the new point starts from zero; ChangePosition counts it up after arrival.
    coverTimer = 0;
    // The index now names the point after the one just taken and wraps around: with 3 points,
    // taking 2 leaves 0.
    wayPointIndex = count > 0 ? (wayPointIndex + 1) % count : 0;
    aimMode = true;
}

void TDKAI_Brain::Freeroam(float dt) {
    // Roaming leaves waypoint empty, so Update comes back here each frame until a Target appears,
    // and this timer decides when a new point is picked.
    timer += dt;
    if (timer < wanderTimer) return;
    timer = 0;
    platform::NavSystem* nav = world().GetSystem<platform::NavSystem>();
    if (!nav) return;
    platform::Random& r = world().random();
    glm::vec3 offset;
    // Draws from a cube and rejects what falls outside the unit sphere, which spreads the offsets
    // evenly. For example (0.9, 0.9, 0) has a squared length of 1.62 and is drawn again.
    do {
        offset = glm::vec3(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
    } while (glm::dot(offset, offset) > 1.0f);
    const auto hit = nav->SamplePosition(transform().position() + offset * wanderRadius, wanderRadius);
    if (!hit) return;  // nowhere to go this time; the timer starts again
    MoveTarget = hit->position;
    SendAgent(MoveTarget);
    if (Agent) Agent->stoppingDistance = DistanceToWaypoint;
}

void TDKAI_Brain::Update() {
    const float dt = world().time().deltaTime;
    if (IsDead()) {
        // Counts from 1 on the first dead frame. If the animator does not show "Dead" by then, the
        // second frame, at 2, reports the death regardless.
        ++deadFrames_;
        // The kill counts once the body plays its death (Health sets "Dead"); a body without that
        // parameter is reported a frame later all the same.
        if (!isDeathDone && (!anim || anim->GetBool("Dead") || deadFrames_ > 1 || killedByMessage_))
            ReportDeath();
        // Repeated while the body waits for OnDeath; the return below it also skips steering and
        // shooting, so a dead enemy neither walks nor fires.
        if (Agent && Agent->isOnNavMesh()) Agent->Stop();
        return;
    }
    // Destination.
    if (waypoint) {
        // Read again each frame, so a waypoint that moves, such as the player's transform, is
        // followed.
        MoveTarget = waypoint->position();
        SendAgent(MoveTarget);
        if (Agent)
            Agent->stoppingDistance = waypoint.get() == Target.get() ? DistanceToTarget : DistanceToWaypoint;
    } else if (Target) {
        waypoint = Target;
    } else {
        SetWayPoint();
    }
    ChangePosition(dt);
    if (Target) {
        DetectRotationAngle(dt);
        DetectRotationY();
    }
    if (waypoint) DetectTurnAngle();
    RotationFunc(dt);
    DetectDirection();
    DetectSpeed(dt);
    if (Gun) AggresiveTasks(dt);
    SpeedChange();
    DetectArea();
    // Current for the animation driver, which runs after the brain.
    DetectDirection();
    // RotationFunc has turned the model and DetectArea may have changed crouchMode since the first
    // pass, and Angle depends on both.
    if (Target) DetectRotationAngle(dt);
}

// Without a Target, the enemy waits out its pause at a reached point and then takes the next. With
// one, firing makes its own transform the waypoint; that no longer equals Target, so the enemy
// stands still until waypoint is set again, as Alert does.
void TDKAI_Brain::ChangePosition(float dt) {
    const float stop = Agent ? Agent->stoppingDistance : DistanceToWaypoint;
    // With the default stopping distance of 2 m, arrival means being closer than 2.5 m. The slack
    // lets an agent that halts slightly short still count as arrived.
    if (!Target && !fireMode && RemainingDistance() < stop + kArrivalSlack) {
        coverTimer += dt;
        if (coverTimer >= wayPointCoverTime) SetWayPoint();
    } else if (Target && waypoint.get() == Target.get() && fireMode && (!Agent || Agent->hasPath())) {
        // It stops to shoot and holds that spot.
        waypoint = gameObject().transformRef();
    }
}

void TDKAI_Brain::DetectRotationAngle(float dt) {
    const glm::vec3 direction = Target->position() - transform().position();
    const glm::vec3 flat(direction.x, 0, direction.z);
    float turn = 0;
    if (glm::length(flat) >= kMinHorizontal) {
        const glm::quat current = Model().rotation();
        // The blend is a test and is not applied; RotationFunc does the turning. If a small step
        // towards the target would leave the rotation about the same, the model already faces it
        // and turn stays 0.
        const glm::quat blend = math::Slerp(current, math::LookRotation(flat), dt * 2);
        if (!math::Approximately(current, blend)) turn = SignedYaw(Model().forward(), direction);
    }
    Angle = Finite(turn - (crouchMode ? OffsetXcrouch : OffsetX));
}

void TDKAI_Brain::DetectRotationY() {
    const float turnY = math::Angle(transform().up(), Target->position() - transform().position());
    // The measured angle runs from straight up, so it shrinks as the target rises; the negation
    // makes AngleY grow instead. A measured 60 with an offset of 90 gives 30.
    AngleY = Finite(-(turnY - (crouchMode ? OffsetYcrouch : OffsetY)));
}

void TDKAI_Brain::DetectTurnAngle() {
    const glm::vec3 direction = newPos - transform().position();
    // At 1 m/s or less the heading is too unsteady to use, so the angle counts as 0 before the
    // offset is taken off.
    const float angle = instantaneousSpeed > 1 ? SignedYaw(Model().forward(), direction) : 0.0f;
    Turn = Finite(angle - OffsetXAngle);
}

void TDKAI_Brain::RotationFunc(float dt) {
    platform::Transform& model = Model();
    glm::vec3 towards;
    if (aimMode && Target) {
        towards = Target->position() - model.position();
        // Compares the squared distance: within 1 m of the target the model keeps its rotation, as
        // small movements there would swing the direction widely.
        if (glm::dot(towards, towards) <= 1) return;
    } else if (!aimMode && instantaneousSpeed > 1) {
        towards = newPos - model.position();
    } else {
        return;
    }
    // Flattened so the model turns about the vertical axis and does not lean towards a higher or
    // lower target.
    towards.y = 0;
    if (glm::length(towards) < kMinHorizontal) return;
    // The clamp keeps a long frame from overshooting. At turnSpeed 5, a frame of 0.02 s covers 0.1
    // of the remaining turn, while 0.3 s would give 1.5 and is cut to 1.
    model.SetRotation(
        math::Slerp(model.rotation(), math::LookRotation(towards), std::clamp(dt * turnSpeed, 0.0f, 1.0f)));
}

void TDKAI_Brain::DetectDirection() {
    // Looks ahead by one second of the agent's velocity. Off the mesh it is the enemy's own
    // position, which gives no direction to turn to.
    newPos =
        Agent && Agent->isOnNavMesh() ? Agent->nextPosition() + Agent->velocity() : transform().position();
    if (!Finite(newPos)) newPos = transform().position();
}

void TDKAI_Brain::DetectSpeed(float dt) {
    // Measured from real movement, not from the agent's velocity, so a blocked enemy reads 0.
    // Moving 0.1 m in 0.02 s reads 5 m/s.
    const glm::vec3 now = transform().position();
    // Paused (no frame time): the last measured speed stands.
    if (dt > 0) instantaneousSpeed = Finite(glm::distance(now, lastPos_) / dt);
    lastPos_ = now;
}

void TDKAI_Brain::AggresiveTasks(float dt) {
    bool fire = false;
    if (Target) {
        aimMode = true;
        const glm::vec3 d = Target->position() - transform().position();
        const bool idle = !anim || anim->GetFloat("BZWep") == 0;
        // Both sides are squared to save a root: a range of 40 compares against 1600.
        if (glm::dot(d, d) < ShootingRange * ShootingRange && idle && IsAlert)
            fire = Orvane::GameSession::Current().alertEnemy;
    }
    // Written on each call, so losing the Target or the sight of the player ends firing in the
    // same frame.
    fireMode = fire;
    // The weapon faces the target's chest, a metre above its feet.
    if (MyWeapon && MyWeapon->BulletSpawner && Target)
        MyWeapon->BulletSpawner->LookAt(Target->position() + glm::vec3(0, 1, 0));
    // Called even when fireMode is false: with an animation controller the playing state decides
    // whether a shot falls, and the recoil has to settle between shots.
    ShotDetection(GunIsRifle ? "Shoot Rifle" : "Shoot Pistol", dt);
    if (HandPosition && Gun) {
        if (Gun->parent() != HandPosition.get()) Gun->SetParent(HandPosition.get());
        if (!math::Approximately(Gun->position(), HandPosition->position()))
            Gun->SetPositionAndRotation(HandPosition->position(), HandPosition->rotation());
    }
}

void TDKAI_Brain::ShotDetection(const char* stateName, float dt) {
    WeaponInfo* w = MyWeapon.get();
    if (!w) return;
    // A model without an animation controller shoots while it decides to fire.
    const bool shooting =
        anim && anim->HasController() ? anim->GetCurrentStateInfo(2).IsName(stateName) : fireMode;
    const float now = world().time().time;
    if (shooting && now > w->nextFire) {
        // Read before the shot, so the last round still fires and leaves AmmoLeft at 0. An empty
        // weapon keeps its rhythm and calls PlayShot, but casts no ray and adds no recoil.
        const bool empty = w->AmmoLeft <= 0;
        if (!empty) {
            Shoot();
            w->currentRecoilZPos -= w->recoilAmount;
            w->BulletSpray();
        }
        // fireRate is a pause in seconds, not shots per second: 0.1 allows about ten shots a
        // second.
        w->nextFire = now + w->fireRate;
        w->PlayShot(empty);
        if (!empty) w->AmmoLeft -= 1;
    } else if (!shooting) {
        w->XRotation = 0;
        w->YRotation = 0;
    }
    // The share of the recoil removed this frame: 0.02 s of a 0.1 s recover time takes off a
    // fifth, so -0.05 becomes -0.04. A recover time of 0 skips the division and settles at once.
    const float recover = w->recoilRecoverTime > 0 ? std::clamp(dt / w->recoilRecoverTime, 0.0f, 1.0f) : 1.0f;
    w->currentRecoilZPos = Finite(math::Lerp(w->currentRecoilZPos, 0.0f, recover));
}

void TDKAI_Brain::SpawnEffect(const std::string& name, const glm::vec3& at, const glm::quat& rotation) {
    // An empty name means no effect is wanted; a template that cannot be built is passed over too,
    // and the shot goes on without it.
    if (name.empty()) return;
    platform::DataErrors errors;
    platform::GameObject* o = platform::SceneLoader::InstantiateTemplate(world(), name, nullptr, errors);
    if (!o) return;
    o->transform().SetPositionAndRotation(at, rotation);
    world().Destroy(*o, missEffectDestroyTime);
}

void TDKAI_Brain::Shoot() {
    // Needs both MyWeapon and Gun: ShotDetection returns early without the first, and Update calls
    // AggresiveTasks just when the second is set.
    platform::Transform& muzzle = MyWeapon->bulletspawn ? *MyWeapon->bulletspawn : *Gun;
    SpawnEffect(MuzzleFlash, muzzle.position(), muzzle.rotation());
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(muzzle.position(), muzzle.forward(), hit, kShotRange, hitMask,
                                    platform::QueryTriggers::Ignore, &gameObject()))
        return;
    platform::GameObject* object = hit.gameObject();
    if (!object) return;
    if (auto* car = object->GetComponentInParent<CarHealth>()) car->Takedamage(MyWeapon->Damage);
    // A hit box ends the shot here, so it gets neither the push nor a surface effect. A car's
    // damage above does not return, so a car can still receive both.
    if (Hitmark* box = object->GetComponent<Hitmark>()) {
        SpawnEffect(hitEffect, hit.point, transform().rotation());
        box->ApplyDamage(MyWeapon->Damage);
        return;
    }
    if (platform::Rigidbody* body = hit.rigidbody(); body && !body->isKinematic())
        body->AddForce(math::SafeNormalize(object->transform().position() - transform().position()) *
                       kPushForce);
    const std::string& effect = SurfaceType::EffectFor(
        object->GetComponentInParent<SurfaceType>(),
        {MetalEffect, woodEffect, BrickEffect, waterEffect, glassEffect, dirtEffect, missEffect});
    SpawnEffect(effect, hit.point + hit.normal * kImpactLift, math::LookRotation(hit.normal));
}

void TDKAI_Brain::SpeedChange() {
    if (!Agent) return;
    // Walks the last stretch: below the default 20 m it uses walkSpeed, from 20 m on RunSpeed,
    // which Alert raises to 7.
    Agent->speed = RemainingDistance() < RunningRange ? walkSpeed : RunSpeed;
}

void TDKAI_Brain::DetectArea() {
    // A weapon without its data is never reloading.
    const bool reloading = MyWeapon && !MyWeapon->Setreload;
    bool onCover = false;
    // The mask holds a single area bit, so a result means "Cover" ground lies within 2 m. With
    // canCover off the search is skipped.
    if (canCover)
        if (platform::NavSystem* nav = world().GetSystem<platform::NavSystem>())
            onCover =
                nav->SamplePosition(transform().position(), kCoverReach, 1u << platform::NavAreas::kCover)
                    .has_value();
    // On cover it stays crouched even while firing; elsewhere it crouches just to reload, and
    // stands up to fire.
    crouchMode = onCover || (reloading && !fireMode);
}

void TDKAI_Brain::Death() {
    // Damage can send "Death" more than once (a last shot and a grenade in the same frame).
    if (killedByMessage_ || isDeathDone) return;
    killedByMessage_ = true;
    // Written directly and not dealt as damage; killedByMessage_ is what makes IsDead true here,
    // whatever health->alive says.
    if (health) health->health = 0;
    ReportDeath();
}

void TDKAI_Brain::ReportDeath() {
    if (isDeathDone) return;
    // Set before the event goes out, so a listener that sends "Death" again during Killed() cannot
    // cause a second report.
    isDeathDone = true;
    // A dead enemy is no longer worth an arrow at the screen edge.
    for (auto* point : gameObject().GetComponentsInChildren<Orvane::OffScreenIndicatorPoint>(true))
        point->SetEnabled(false);
    // Reported also when killed before its first frame (a blast on the frame it was spawned).
    Killed().Raise(this);
    Invoke("OnDeath", removeDelay);
}

void TDKAI_Brain::OnDeath() {
    // OnDeath is public and may be called ahead of time; cancelling keeps the scheduled call from
    // running it again.
    CancelInvoke("OnDeath");
    // Comes before the destruction, since the crate is placed at this object's position.
    DropItems();
    world().Destroy(gameObject());
}

void TDKAI_Brain::DropItems() {
    if (IsAvailable || items.empty() || itemsPrefab.empty()) return;
    platform::DataErrors errors;
    platform::GameObject* crate =
        platform::SceneLoader::InstantiateTemplate(world(), itemsPrefab, nullptr, errors);
    auto* pickUp = crate ? crate->GetComponent<Orvane::Inventory::PickUpItem>() : nullptr;
    if (!pickUp) {
        spdlog::warn("enemy '{}': its loot template '{}' is not a pick-up; nothing dropped",
                     gameObject().name, itemsPrefab);
        for (const auto& e : errors) spdlog::warn("  {}", e.ToString());
        // A template that loads but has no PickUpItem is removed again, so no crate that cannot be
        // picked up is left behind.
        if (crate) world().Destroy(*crate);
        return;
    }
    // At the enemy's feet, with the crate's own rotation.
    crate->transform().SetPosition(transform().position());
    pickUp->SetPickUpItem(items, Orvane::Inventory::PickUpItem::ModelType::None);
}

// Working state such as fireMode, the angles and IsAlert is not listed, being rewritten while the
// enemy runs.
void TDKAI_Brain::Describe(platform::Fields& f) {
    f.Field("waypoint", waypoint);
    f.Field("waypointParent", waypointParent);
    f.Field("Target", Target);
    f.Field("Gun", Gun);
    f.Field("HandPosition", HandPosition);
    f.Field("GunIsRifle", GunIsRifle);
    f.Field("AudioVolume", AudioVolume, {.min = 0});
    f.Field("MuzzleFlash", MuzzleFlash, {.assetFolder = "templates"});
    f.Field("hitEffect", hitEffect, {.assetFolder = "templates"});
    f.Field("missEffect", missEffect, {.assetFolder = "templates"});
    f.Field("BrickEffect", BrickEffect, {.assetFolder = "templates"});
    f.Field("MetalEffect", MetalEffect, {.assetFolder = "templates"});
    f.Field("woodEffect", woodEffect, {.assetFolder = "templates"});
    f.Field("waterEffect", waterEffect, {.assetFolder = "templates"});
    f.Field("glassEffect", glassEffect, {.assetFolder = "templates"});
    f.Field("dirtEffect", dirtEffect, {.assetFolder = "templates"});
    f.Field("missEffectDestroyTime", missEffectDestroyTime, {.min = 0});
    f.Field("health", health);
    f.Field("wanderRadius", wanderRadius, {.min = 0});
    f.Field("wanderTimer", wanderTimer, {.min = 0});
    f.Field("DistanceToTarget", DistanceToTarget, {.min = 0});
    f.Field("DistanceToWaypoint", DistanceToWaypoint, {.min = 0});
    f.Field("walkSpeed", walkSpeed, {.min = 0});
    f.Field("RunSpeed", RunSpeed, {.min = 0});
    f.Field("turnSpeed", turnSpeed, {.min = 0});
    f.Field("OffsetX", OffsetX);
    f.Field("OffsetXcrouch", OffsetXcrouch);
    f.Field("OffsetY", OffsetY);
    f.Field("OffsetYcrouch", OffsetYcrouch);
    f.Field("OffsetXAngle", OffsetXAngle);
    f.Field("ShootingRange", ShootingRange, {.min = 0});
    f.Field("RunningRange", RunningRange, {.min = 0});
    f.Field("canCover", canCover);
    f.Field("Player", Player);
    f.Field("removeDelay", removeDelay, {.min = 0, .doc = "seconds from death to removal"});
    f.Field("itemsPrefab", itemsPrefab, {.doc = "pick-up left on death", .assetFolder = "templates"});
    f.Field("items", items, {.doc = "contents of the pick-up; empty: none"});
    f.Field("IsAvailable", IsAvailable, {.doc = "holds the drop back"});
}
