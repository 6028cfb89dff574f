/*
 * Checks the enemy's Health each frame and keeps a delayed DestroyAI call in step with it:
 * requested while dead, cancelled while alive, so an enemy revived within the delay stays. Without
 * TemporaryAI or a Health, Update schedules nothing.
 */
#include "game/ai/TDKAI_Manager.h"

#include <spdlog/spdlog.h>

#include "game/player/Health.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace {
constexpr const char* kDestroy = "DestroyAI";
}

TDKAI_Manager::TDKAI_Manager() { Handles(kDestroy, &TDKAI_Manager::DestroyAI); }

void TDKAI_Manager::Start() {
    health_ = gameObject().GetComponent<Health>();
    if (!health_ && TemporaryAI)
        spdlog::warn("TDKAI_Manager on '{}' has no Health: it cannot tell when to remove the enemy",
                     gameObject().name);
}

void TDKAI_Manager::Update() {
    if (!TemporaryAI || !health_) return;
    if (health_->alive)
        CancelInvoke(kDestroy);
    else
        Invoke(kDestroy, kRemoveDelay);
}

void TDKAI_Manager::DestroyAI() {
    // Update requests this call in each dead frame, so whatever is still pending is cleared first.
    CancelInvoke(kDestroy);
    if (platform::GameObject* tracker = Tracker.get()) world().Destroy(*tracker);
    world().Destroy(gameObject());
}

void TDKAI_Manager::Describe(platform::Fields& f) {
    f.Field("TemporaryAI", TemporaryAI, {.doc = "the enemy is removed 10 s after death"});
    f.Field("Tracker", Tracker, {.doc = "object removed with the enemy"});
}
