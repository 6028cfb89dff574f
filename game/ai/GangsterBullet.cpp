/*
 * Moves a tracer along its own forward axis, scaled by frame time, until the first contact that is
 * not filtered out sets isHit and destroys it.
 */
#include "game/ai/GangsterBullet.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/Collider.h"

void GangsterBullet::Update() {
    if (isHit) return;
    transform().SetPosition(transform().position() +
                            transform().forward() * (speed * world().time().deltaTime));
}

void GangsterBullet::OnTriggerEnter(platform::Collider& other) {
    if (isHit) return;
    const platform::GameObject& o = other.gameObject();
    if (o.CompareTag("NoHitMark") || o.name == "AlertCollider") return;
    // Set before the destroy, so further contacts and updates return early.
    isHit = true;
    world().Destroy(gameObject());
}

void GangsterBullet::Describe(platform::Fields& f) { f.Field("speed", speed, {.min = 0, .doc = "m/s"}); }
