#include "game/weapons/PlayerGrenade.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/player/Health.h"
#include "game/weapons/Blast.h"
#include "game/weapons/ObjectHealth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

void PlayerGrenade::GrenadeDetail::Describe(platform::Fields& f) {
    f.Field("blastTime", blastTime, {.min = 0, .doc = "seconds from the throw to the blast"});
    f.Field("damage", damage, {.min = 0, .doc = "hit points at 1 m (damage / distance)"});
    f.Field("damageRange", damageRange, {.min = 0, .doc = "metres"});
    f.Field("maskLayer", maskLayer,
            {.doc = "names of the layers the blast reaches; none: the default layers"});
    f.Field("blastEffect", blastEffect, {.doc = "object shown at the blast"});
}

void PlayerGrenade::OnEnable() { StartRoutine("CountDown", CountDown()); }

platform::Routine PlayerGrenade::CountDown() {
    co_await platform::Wait(detail.blastTime);
    Detonate();
    co_await platform::Wait(1.0f);
    world().Destroy(gameObject());
}

int PlayerGrenade::Detonate() {
    detonated_ = true;
    if (platform::GameObject* effect = detail.blastEffect.get()) effect->SetActive(true);
    const glm::vec3 centre = transform().position();
    int hurt = 0;
    // Every collider counts: a character standing on two colliders of its own object is hit twice.
    for (platform::Collider* c :
         platform::Physics::OverlapSphere(centre, detail.damageRange, Blast::Mask(detail.maskLayer))) {
        const float distance = Blast::Distance(*c, centre);
        const float value = Blast::Falloff(detail.damage, distance);
        if (Health* health = c->gameObject().GetComponent<Health>()) {
            health->Takedamage(value);
            ++hurt;
        } else if (auto* object = c->gameObject().GetComponent<Orvane::ObjectHealth>()) {
            // A barrel or crate in the blast takes it as the grenade's, so a grenade sets off a fuel
            // barrel (and through it the next) while armoured enemies, which list no grenade, shrug.
            object->TakeDamage(Orvane::Damage{
                .value = value, .distance = distance, .weapon = Orvane::Enum::InventoryType::Grenade});
        }
    }
    return hurt;
}

void PlayerGrenade::OnCollisionEnter(const platform::Collision& collision) {
    if (detonated_ || bounceSound.empty()) return;
    const float speed = glm::length(collision.relativeVelocity);
    if (speed < 1) return;  // m/s: rolling to rest makes no knock
    if (auto* audio = platform::AudioSystem::Current())
        audio->PlayClipAtPoint(audio->GetClip(bounceSound), transform().position(),
                               std::clamp(speed / 10.0f, 0.2f, 1.0f));
}

void PlayerGrenade::Describe(platform::Fields& f) {
    f.Field("detail", detail);
    f.Field("bounceSound", bounceSound, {.doc = "sound name played when it bounces; \"\" for none"});
}
