/*
 * Runs a gunner who turns to a target and fires rays at it at a fixed pace. Attack switches the
 * firing state, called from outside or by Update when the target crosses attackRange; while it is
 * on, AttackRoutine turns him every frame and calls Fire when the next shot is due. Fire aims the
 * muzzle, spawns the tracer and applies damage through the Hitmark its ray meets. Death stops the
 * routine, and IsDead then blocks any restart.
 */
#include "game/ai/GangsterGunner.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/core/GameSession.h"
#include "game/weapons/Blast.h"
#include "game/weapons/HitBoxes.h"
#include "game/weapons/Hitmark.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Physics.h"

namespace math = platform::math;

namespace {
constexpr float kShotRange = 1000;
constexpr float kMinHorizontal = 1e-4f;

// Returns null without a message for an empty name, since effects are optional, and with a warning
// when the template fails. Otherwise the object is placed before the load batch closes and is
// destroyed after life seconds.
platform::GameObject* Spawn(platform::World& w, const std::string& name, const glm::vec3& at,
                            const glm::quat& rotation, float life) {
    if (name.empty()) return nullptr;
    platform::DataErrors errors;
    w.BeginLoadBatch();
    platform::GameObject* o = platform::SceneLoader::InstantiateTemplate(w, name, nullptr, errors);
    if (o) o->transform().SetPositionAndRotation(at, rotation);
    w.EndLoadBatch();
    if (!o) {
        spdlog::warn("GangsterGunner: no usable template \"{}\"", name);
        return nullptr;
    }
    w.Destroy(*o, life);
    return o;
}
}  // namespace

GangsterGunner::GangsterGunner() { Handles("Death", &GangsterGunner::Death); }

void GangsterGunner::Start() {
    anim = gameObject().GetComponent<platform::Animator>();
    if (!anim) anim = gameObject().GetComponentInChildren<platform::Animator>(true);
    if (!audioSource) audioSource = gameObject().GetComponent<platform::AudioSource>();
    if (!target) {
        Orvane::GameSession& session = Orvane::GameSession::Current();
        // A target set in the data wins; then the session's mainPlayer, then its commando.
        platform::GameObject* player = session.mainPlayer ? session.mainPlayer.get() : session.commando.get();
        // A scene without a gameplay controller (a practice yard) still has its commando.
        if (!player) player = world().FindWithTag("Player");
        if (player) target = player->transformRef();
    }
    hitMask = hitLayers.empty() ? HitBoxes::ShotLayers() : Blast::Mask(hitLayers);
    bulletRotation = Muzzle().localEulerAngles();
}

void GangsterGunner::Update() {
    // With a range of 0 or less, firing is left entirely to outside calls to Attack.
    if (attackRange <= 0 || IsDead || !target) return;
    const bool near = glm::distance(target->position(), transform().position()) <= attackRange;
    // Acts only on a change, so the routine is started once per approach and not again every
    // frame. With a range above 0 this also overrides an outside call on the next update that
    // disagrees with the distance.
    if (near != IsFire) Attack(near);
}

void GangsterGunner::Attack(bool value) {
    // A dead gunner stays quiet, whoever calls (a helicopter arriving after he was shot).
    if (IsDead) return;
    IsFire = value;
    if (anim) {
        anim->SetInteger("Type", TypeIndex);
        anim->SetBool("Fire", value);
        anim->SetBool("Aim", value);
    }
    if (value)
        StartRoutine("Attack", AttackRoutine());
    else
        StopRoutine("Attack");
}

platform::Routine GangsterGunner::AttackRoutine() {
    while (IsFire && !IsDead) {
        TurnToTarget(world().time().deltaTime);
        // tempTime outlives the routine, so stopping and restarting the attack cannot bring the
        // next shot forward.
        if (world().time().time > tempTime) Fire();
        co_await platform::WaitFrame();
    }
}

void GangsterGunner::TurnToTarget(float dt) {
    if (!target) return;
    glm::vec3 towards = target->position() - transform().position();
    // Height is dropped so that he turns about the vertical only and does not lean towards a
    // target above or below.
    towards.y = 0;
    // A target straight above or below leaves no horizontal direction to look along, so he keeps
    // his heading.
    if (glm::length(towards) < kMinHorizontal) return;
    // Covers a share of the remaining turn: turnSpeed 4 and a 0.05 s frame give 0.2, a fifth of
    // it. The clamp keeps a long frame from overshooting.
    transform().SetRotation(math::Slerp(transform().rotation(), math::LookRotation(towards),
                                        std::clamp(dt * turnSpeed, 0.0f, 1.0f)));
}

void GangsterGunner::Fire() {
    platform::Transform& muzzle = Muzzle();
    if (target) {
        // Aimed at the chest, a metre above the target's feet along its up.
        muzzle.LookAt(target->position() + target->up());
        // Read after LookAt and before the spread, so each shot deviates from a fresh aim and the
        // errors do not add up.
        bulletRotation = muzzle.localEulerAngles();
        platform::Random& r = world().random();
        const float a = r.Range(-spreadRange, spreadRange);
        const float b = r.Range(-spreadRange, spreadRange);
        // With spreadRange 2, pitch and yaw each shift by up to 2 degrees either way; roll is left
        // alone. Tracer and ray both use this rotation, so they agree.
        muzzle.SetLocalEulerAngles(bulletRotation + glm::vec3(a, b, 0));
    }
    // Set before the ray, so a miss uses up the interval just as a hit does.
    tempTime = world().time().time + fireRate;
    Spawn(world(), bullet, muzzle.position(), muzzle.rotation(), destroyTime);
    if (audioSource && !fireSound.empty()) audioSource->PlayOneShot(fireSound);
    platform::RaycastHit hit;
    // The ray leaves his own carrier's colliders alone (the van's roof, the helicopter's floor).
    const platform::GameObject* self = &transform().root()->gameObject();
    if (!platform::Physics::Raycast(muzzle.position(), muzzle.forward(), hit, kShotRange, hitMask,
                                    platform::QueryTriggers::Ignore, self))
        return;
    platform::GameObject* object = hit.gameObject();
    if (!object) return;
    // What the ray meets first ends the shot: a wall without a Hitmark takes it with no effect and
    // no damage.
    if (Hitmark* box = object->GetComponent<Hitmark>()) {
        Spawn(world(), hitEffect, hit.point, transform().rotation(), destroyTime);
        box->ApplyDamage(damage);
    }
}

void GangsterGunner::Death() {
    // Damage can send "Death" more than once; the kill counts once.
    if (IsDead) return;
    if (anim) {
        anim->SetTrigger("Death");
        anim->SetBool("Dead", true);  // the humanoid body's death clip
    }
    // Must come before IsDead is set: Attack returns at once for a dead gunner, which would leave
    // IsFire and the Fire and Aim flags on.
    Attack(false);
    IsDead = true;
    Orvane::GameSession& session = Orvane::GameSession::Current();
    session.enemyAlert.Raise(true);
    session.enemyKilled.Raise();
    Die.Raise();
}

void GangsterGunner::Describe(platform::Fields& f) {
    f.Field("TypeIndex", TypeIndex, {.doc = "animation variant, the int \"Type\""});
    f.Field("target", target, {.doc = "none: the main player"});
    f.Field("turnSpeed", turnSpeed, {.min = 0});
    f.Field("hitLayers", hitLayers, {.doc = "layers the shots test; none: the shot layers"});
    f.Field("fireRate", fireRate, {.min = 0, .doc = "seconds between shots"});
    f.Field("destroyTime", destroyTime, {.min = 0, .doc = "seconds tracers and hit effects last"});
    f.Field("damage", damage, {.min = 0, .doc = "per shot, before the hit box's multiplier"});
    f.Field("spreadRange", spreadRange, {.min = 0, .doc = "degrees of random deviation per axis"});
    f.Field("bullet", bullet, {.doc = "tracer template", .assetFolder = "templates"});
    f.Field("hitEffect", hitEffect,
            {.doc = "effect where a shot meets a hit box", .assetFolder = "templates"});
    f.Field("bulletspawn", bulletspawn, {.doc = "muzzle"});
    f.Field("fireSound", fireSound, {.doc = "shot sound name"});
    f.Field("audioSource", audioSource);
    f.Field("attackRange", attackRange,
            {.min = 0, .doc = "metres: fires by himself while the target is this near; 0: when told"});
}
