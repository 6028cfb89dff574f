/*
 * Flies a rocket along its own forward axis until the first contact that counts, then deals the
 * damage, swaps the model for an explosion and schedules the removal. isHit ties the two halves
 * together: OnTriggerEnter sets it, and from then on both Update and further contacts return at
 * once.
 */
#include "game/ai/StaticEnemyBullet.h"

#include <spdlog/spdlog.h>

#include "game/player/Health.h"
#include "game/weapons/Damage.h"
#include "game/weapons/ObjectHealth.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Collider.h"

namespace Orvane {

void StaticEnemyBullet::Update() {
    if (isHit) return;
    // Scaled by the frame time: at speed 10 a frame of 0.02 s moves the rocket 0.2 m.
    transform().SetPosition(transform().position() +
                            transform().forward() * (speed * world().time().deltaTime));
}

void StaticEnemyBullet::OnTriggerEnter(platform::Collider& other) {
    // One burst per rocket, however many colliders it is touching.
    if (isHit) return;
    platform::GameObject& o = other.gameObject();
    // Both early returns leave isHit false, so the rocket flies on and can still burst on a later
    // contact.
    if (o.CompareTag("NoHitMark") || o.name == "AlertCollider") return;
    if (shooter && o.transform().IsChildOf(shooter->transform())) return;
    // A character's hit box counts as the character.
    if (Health* health = o.GetComponentInParent<Health>())
        health->Takedamage(damage);
    else if (ObjectHealth* object = o.GetComponentInParent<ObjectHealth>())
        object->TakeDamage(Damage{.value = damage, .weapon = bulletWeapon});
    if (bullet) bullet->SetActive(false);
    if (!hitEffect.empty()) {
        platform::World& w = world();
        platform::DataErrors errors;
        w.BeginLoadBatch();
        platform::GameObject* effect =
            platform::SceneLoader::InstantiateTemplate(w, hitEffect, nullptr, errors);
        if (effect) effect->transform().SetPosition(transform().position());
        w.EndLoadBatch();
        // The explosion gets 2 + 1 = 3 s, one second more than the spent rocket.
        if (effect)
            w.Destroy(*effect, kRemoveDelay + 1);
        else
            spdlog::warn("StaticEnemyBullet: no usable explosion template \"{}\"", hitEffect);
    }
    // The object stays in the world for another 2 s, and without this flag it would keep flying
    // and deal its damage again.
    isHit = true;
    world().Destroy(gameObject(), kRemoveDelay);
}

void StaticEnemyBullet::Describe(platform::Fields& f) {
    f.Field("bulletWeapon", bulletWeapon, {.doc = "the weapon an armoured target is hit by"});
    f.Field("speed", speed, {.min = 0, .doc = "m/s"});
    f.Field("damage", damage, {.min = 0, .doc = "set by the launcher"});
    f.Field("hitEffect", hitEffect, {.doc = "explosion template", .assetFolder = "templates"});
    f.Field("bullet", bullet, {.doc = "the rocket's model, hidden at the burst"});
    f.Field("shooter", shooter, {.doc = "set by the launcher: never hit"});
}

}  // namespace Orvane
