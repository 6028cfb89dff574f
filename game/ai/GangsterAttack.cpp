/*
 * Plays a gangster's hop out of his vehicle and swaps him for a soldier. Attack starts the Jump
 * routine, which moves him along an arc and, when its time is up, calls Replace. Replace takes or
 * creates the soldier, gives its brain a patrol, switches it on and switches this object off.
 * IsIdle is cleared by the first Attack and not set again here, so the sequence runs once.
 */
#include "game/ai/GangsterAttack.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "game/ai/TDKAI_Brain.h"
#include "platform/anim/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"

namespace math = platform::math;

void GangsterAttack::Start() {
    anim = gameObject().GetComponent<platform::Animator>();
    if (!anim) anim = gameObject().GetComponentInChildren<platform::Animator>(true);
}

void GangsterAttack::Attack() {
    if (!IsIdle) return;
    IsIdle = false;
    StartRoutine("Jump", Jump());
}

platform::Routine GangsterAttack::Jump() {
    co_await platform::WaitFrame();
    if (anim) anim->SetBool("Jump", true);
    // Out of the door and down to the road beside the van, in a hop.
    platform::Transform& t = transform();
    // Both ends are fixed in world space here, so a carrier that moves on during the hop does not
    // shift the landing point.
    const glm::vec3 from = t.position();
    glm::vec3 to = t.TransformPoint(jumpOffset);
    to.y = std::min(from.y, to.y);
    // The landing is never higher than the start or, when he has a parent, than the root of his
    // hierarchy: from a seat 0.9 m above a root at height 0 he comes down to 0.
    if (t.parent()) to.y = std::min(to.y, t.root()->position().y);
    float elapsed = 0;
    while (elapsed < kReplaceDelay) {
        co_await platform::WaitFrame();
        elapsed += world().time().deltaTime;
        // The move takes 60% of the delay, 0.75 s; k then stays at 1 and he stands at the landing
        // point for the last 0.5 s.
        const float k = std::clamp(elapsed / (kReplaceDelay * 0.6f), 0.0f, 1.0f);
        // 4k(1 - k) is 0 at both ends and 1 at k = 0.5, so the hop adds its full jumpHeight
        // halfway and nothing on landing.
        t.SetPosition(math::Lerp(from, to, k) + glm::vec3(0, jumpHeight * 4 * k * (1 - k), 0));
    }
    Replace();
}

void GangsterAttack::Replace() {
    platform::World& w = world();
    platform::Transform& t = transform();
    platform::GameObject* soldier = nullptr;
    w.BeginLoadBatch();
    if (IsActive) {
        soldier = enemyInstance.get();
    } else if (!enemy.empty()) {
        platform::DataErrors errors;
        soldier = platform::SceneLoader::InstantiateTemplate(w, enemy, nullptr, errors);
        // Kept inactive until its place and patrol are set below.
        if (soldier) soldier->SetActive(false);
    }
    if (!soldier) {
        w.EndLoadBatch();
        spdlog::error("GangsterAttack '{}': no soldier to replace him (template \"{}\"); he just goes",
                      gameObject().name, enemy);
        gameObject().SetActive(false);
        return;
    }
    // Upright, facing where he faced.
    soldier->transform().SetPositionAndRotation(t.position(), math::YawOnly(t.rotation()));
    if (auto* brain = soldier->GetComponent<TDKAI_Brain>()) {
        if (waypoint) {
            // With three points, indices 0 to 2 pick a child, while 3 or a negative one picks the
            // parent itself.
            const int count = waypoint->childCount();
            // Past the last point the patrol has only its parent, as a wave's patrol would.
            platform::Transform* first =
                enemyIndex >= 0 && enemyIndex < count ? waypoint->GetChild(enemyIndex) : waypoint.get();
            brain->waypoint = first->gameObject().transformRef();
            brain->waypointParent = waypoint;
            brain->SetWaypointIndex(enemyIndex);
        } else {
            spdlog::warn("GangsterAttack '{}': no patrol points; the soldier roams", gameObject().name);
        }
    }
    soldier->SetActive(true);
    w.EndLoadBatch();
    replacement_ = soldier;
    gameObject().SetActive(false);
}

void GangsterAttack::Describe(platform::Fields& f) {
    f.Field("enemy", enemy, {.doc = "foot-soldier template", .assetFolder = "templates"});
    f.Field("IsActive", IsActive, {.doc = "move enemyInstance in instead of copying the template"});
    f.Field("enemyInstance", enemyInstance);
    f.Field("waypoint", waypoint, {.doc = "parent of the soldier's patrol points; set by the mission"});
    f.Field("enemyIndex", enemyIndex, {.min = 0, .doc = "its first patrol point"});
    f.Field("jumpOffset", jumpOffset, {.doc = "where he lands, in his own frame"});
    f.Field("jumpHeight", jumpHeight, {.min = 0});
}
