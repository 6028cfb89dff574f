/*
 * Runs a rooftop shooter from the alert to the shot. BeginAlert and EndAlert set and clear the
 * target; while there is one, each Update turns the body, points the muzzle and then lets
 * AttackStep cast a ray from it, so the turn must come first. The ray's result drives the exposure
 * count: the player in it advances the count and, once that has run out, calls Fire, while
 * anything else it meets resets it. The aim line is drawn last, from the end point these steps
 * leave behind. Death stops it all through IsAlive.
 */
#include "game/ai/StaticEnemy.h"

#include <spdlog/spdlog.h>

#include <glm/geometric.hpp>

#include "game/ai/StaticEnemyBullet.h"
#include "game/core/GameSession.h"
#include "game/meta/AchievementsManager.h"
#include "game/player/Health.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/OffScreenIndicatorPoint.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"

namespace math = platform::math;

namespace Orvane {

namespace {
constexpr float kMinHorizontal = 1e-4f;
}  // namespace

StaticEnemy::StaticEnemy() { Handles("Death", &StaticEnemy::Death); }

void StaticEnemy::Start() {
    anim = gameObject().GetComponent<platform::Animator>();
    if (!anim) anim = gameObject().GetComponentInChildren<platform::Animator>(true);
    point = gameObject().GetComponentInChildren<OffScreenIndicatorPoint>(true);
    if (!audioSource) audioSource = gameObject().GetComponent<platform::AudioSource>();
    // The enum's numbers reach the animator as they are, 0 for Sniper and 1 for RPG, so
    // renumbering them changes the animation chosen.
    if (anim) anim->SetInteger("StaticType", static_cast<int>(enemyType));
    if (alertRing) alertRing->SetActive(false);
    if (!bulletPoint) spdlog::warn("StaticEnemy '{}': no bulletPoint; he cannot aim", gameObject().name);
}

platform::Transform& StaticEnemy::LineObject() const {
    // Without a line renderer his own transform stands in, so Update can work out an end point
    // either way.
    return lineRender ? lineRender->transform() : transform();
}

void StaticEnemy::BeginAlert(platform::Transform& target) {
    IsAlert = true;
    if (anim) {
        anim->SetBool("Alert", true);
        anim->SetBool("Aim", true);
    }
    Target = target.gameObject().transformRef();
}

void StaticEnemy::EndAlert() {
    IsAlert = false;
    if (anim) {
        anim->SetBool("Alert", false);
        anim->SetBool("Aim", false);
    }
    Target = {};
    if (alertRing) alertRing->SetActive(false);
    // Out of his sphere the count starts again, as it does behind cover.
    ResetTimer();
}

void StaticEnemy::Update() {
    if (!IsAlive) return;
    const float dt = world().time().deltaTime;
    platform::Transform& line = LineObject();
    // The second test covers a target that has gone while the alert is still on.
    if (!IsAlert || !Target) {
        lineEndPosition = line.position() + line.forward() * range;
    } else {
        if (enemyType == Type::Sniper) {
            // A provisional end, one unit up from the line's forward reach; AttackStep replaces it
            // with the hit point when the ray meets the player.
            lineEndPosition = line.position() + line.forward() * range + line.up();
            line.LookAt(Target->position() + Target->up());
        }
        RotateToTarget(dt);
        AttackStep(dt);
    }
    if (lineRender) {
        lineRender->useWorldSpace = true;
        lineRender->SetPositions({line.position(), lineEndPosition});
    }
}

void StaticEnemy::RotateToTarget(float dt) {
    platform::Transform& t = transform();
    const glm::vec3 towards = Target->position() - t.position();
    // A target straight above or below gives no heading to turn to, so the body keeps its facing
    // and only the muzzle follows.
    if (glm::length(glm::vec3(towards.x, 0, towards.z)) >= kMinHorizontal) {
        // At a 0.02 s frame the share is 0.4, so he covers 40% of the remaining turn each frame:
        // quick at first, then easing in.
        const glm::quat turned = math::Slerp(t.rotation(), math::LookRotation(towards), dt * kTurnRate);
        glm::vec3 euler = math::ToEuler(turned);
        // Pitch is dropped to keep the body upright when the target is far below; the muzzle takes
        // the pitch instead.
        euler.x = 0;
        t.SetRotation(math::Euler(euler));
    }
    // Done after the body's turn, which would carry a muzzle parented to it off the mark. It aims
    // one unit above the target's origin, not at its feet.
    if (bulletPoint) bulletPoint->LookAt(Target->position() + Target->up());
}

void StaticEnemy::AttackStep(float dt) {
    if (!bulletPoint) return;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(bulletPoint->position(), bulletPoint->forward(), hit,
                                    platform::Physics::kInfinity, platform::kDefaultQueryLayers,
                                    platform::QueryTriggers::Ignore, &gameObject()))
        return;
    platform::Transform* hitTransform = hit.transform();
    platform::Transform* root = hitTransform ? hitTransform->root() : nullptr;
    // The tag is looked for on the root, so a hit on any collider in the player's hierarchy
    // counts. Everything else is cover.
    if (!root || !root->gameObject().CompareTag("Player")) {
        if (alertRing) alertRing->SetActive(false);
        if (anim) anim->SetBool("Alert", false);
        ResetTimer();
        return;
    }
    if (alertRing) alertRing->transform().SetPosition(root->position());
    lineEndPosition = hit.point;
    if (alertRing) alertRing->SetActive(true);
    if (anim) anim->SetBool("Alert", true);
    // Counting and firing exclude each other within a frame: the frame that ends the count only
    // sets isTimerEnd, and the shot follows on a later one.
    if (isTimerEnd)
        Fire(*hitTransform, hit.point);
    else
        AdvanceTimer(dt);
}

void StaticEnemy::AdvanceTimer(float dt) {
    // While the opening camera move plays the player cannot act, so nobody draws a bead on him yet.
    if (const GameSession& session = GameSession::Current(); session.running && !session.openingDone) return;
    if (!isTimerStart) {
        // Zeroed when a count starts, not when it is reset, so exposure() keeps the last value in
        // between.
        hitTime = 0;
        isTimerStart = true;
    }
    hitTime += dt;
    // With maxHitTime at 5 and 1.5 s of exposure the HUD gets 3.5.
    if (GamePlayUI* hud = GamePlayUI::Current()) hud->ShowTimerText(maxHitTime - hitTime);
    if (hitTime >= maxHitTime) isTimerEnd = true;
}

void StaticEnemy::ResetTimer() {
    // Behind cover this is called every frame. Returning early means an enemy with no count
    // running does not overwrite the number another one is showing on the shared HUD.
    if (!isTimerStart) return;
    isTimerStart = false;
    isTimerEnd = false;
    if (GamePlayUI* hud = GamePlayUI::Current()) hud->ShowTimerText(0);
}

void StaticEnemy::Fire(platform::Transform& hit, const glm::vec3& aimedAt) {
    const double now = world().time().time;
    // fireTime starts at 0, so the first shot is not held back by fireRate. The count stays ended
    // afterwards, and this clock alone then spaces the shots.
    if (now <= fireTime || GameSession::Current().gameEnd) return;
    fireTime = now + fireRate;
    if (audioSource && !fireSound.empty()) audioSource->PlayOneShot(fireSound);
    if (!muzzleFlash.empty() && bulletPoint) {
        platform::World& w = world();
        platform::DataErrors errors;
        w.BeginLoadBatch();
        platform::GameObject* flash =
            platform::SceneLoader::InstantiateTemplate(w, muzzleFlash, nullptr, errors);
        // A template that cannot be instantiated gives null; the shot then goes on without a
        // flash.
        if (flash)
            flash->transform().SetPositionAndRotation(bulletPoint->position(), bulletPoint->rotation());
        w.EndLoadBatch();
        if (flash) w.Destroy(*flash, kFlashLife);
    }
    if (enemyType == Type::RPG) {
        if (!bulletPoint || bulletPrefab.empty()) return;
        platform::World& w = world();
        platform::DataErrors errors;
        w.BeginLoadBatch();
        platform::GameObject* rocket =
            platform::SceneLoader::InstantiateTemplate(w, bulletPrefab, nullptr, errors);
        StaticEnemyBullet* bullet = rocket ? rocket->GetComponent<StaticEnemyBullet>() : nullptr;
        if (rocket) {
            // Kept inactive while its pose, damage and shooter are filled in, so it has them all
            // by the time it becomes active.
            rocket->SetActive(false);
            rocket->transform().SetPositionAndRotation(bulletPoint->position(), glm::quat(1, 0, 0, 0));
            // At the point his aim line ends on, not at the target's feet: a rocket aimed at the
            // feet from a roof meets the ground short of the target.
            rocket->transform().LookAt(aimedAt);
            if (bullet) {
                bullet->damage = damage;
                bullet->shooter = &gameObject();
            }
            rocket->SetActive(true);
        }
        w.EndLoadBatch();
        if (!bullet)
            spdlog::error("StaticEnemy '{}': \"{}\" is not a rocket", gameObject().name, bulletPrefab);
        return;
    }
    // A sniper's round lands at once. Only a character can take it.
    if (Health* health = hit.root()->gameObject().GetComponent<Health>()) health->Takedamage(damage);
}

void StaticEnemy::Death() {
    if (!IsAlive) return;
    // Cleared first: it makes a repeated message count no second kill and stops Update from aiming
    // or firing.
    IsAlive = false;
    if (anim) {
        anim->SetTrigger("Die");
        anim->SetBool("Dead", true);  // the humanoid body's death clip
    }
    if (lineRender) lineRender->gameObject().SetActive(false);
    if (alertRing) alertRing->SetActive(false);
    // Update no longer reaches the count after this, so a number left on the HUD has to be cleared
    // here.
    ResetTimer();
    GameSession::Current().enemyKilled.Raise();
    // The body stays for kRemoveDelay seconds, and its box should not stop shots or movement
    // meanwhile.
    if (auto* box = gameObject().GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
    gameObject().layer = 0;
    if (Achievements::AchievementsManager* achievements = Achievements::AchievementsManager::Instance())
        achievements->UpdateAchievements(
            enemyType == Type::Sniper ? Achievements::Type::SniperEnemy : Achievements::Type::RescueMission,
            1);
    if (point) world().Destroy(*point);
    world().Destroy(gameObject(), kRemoveDelay);
}

void StaticEnemy::Describe(platform::Fields& f) {
    f.Field("enemyType", enemyType);
    f.Field("bulletPoint", bulletPoint, {.doc = "muzzle"});
    f.Field("bulletPrefab", bulletPrefab, {.doc = "the rocket template", .assetFolder = "templates"});
    f.Field("fireRate", fireRate, {.min = 0, .doc = "seconds between shots"});
    f.Field("damage", damage, {.min = 0});
    f.Field("lineRender", lineRender, {.doc = "the visible aim line"});
    f.Field("alertRing", alertRing, {.doc = "marker put on the commando while aimed at"});
    // At 0 the count ends on the first frame he has the player in his aim, and he can fire on the
    // next.
    f.Field("maxHitTime", maxHitTime, {.min = 0, .doc = "seconds of exposure before he fires"});
    f.Field("fireSound", fireSound, {.doc = "shot sound name"});
    f.Field("muzzleFlash", muzzleFlash, {.doc = "effect at the muzzle per shot", .assetFolder = "templates"});
    f.Field("audioSource", audioSource);
}

}  // namespace Orvane
