#include "game/weapons/ExplosionDeath.h"

#include "game/player/Health.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

void ExplosionDeath::OnTriggerEnter(platform::Collider& other) {
    // Networked play sends "Takedamage" from the room's master only; there is no networked game yet.
    if (Health* health = other.gameObject().GetComponent<Health>()) health->Takedamage(kDamage);
    const glm::vec3 centre = transform().position();
    // Every enter pushes again, and a body with two colliders on its object is pushed twice.
    for (platform::Collider* c : platform::Physics::OverlapSphere(centre, radius))
        if (auto* body = c->gameObject().GetComponent<platform::Rigidbody>())
            body->AddExplosionForce(power, centre, radius, upwardsModifier, forcemode);
}

void ExplosionDeath::Describe(platform::Fields& f) {
    f.Field("radius", radius, {.min = 0, .doc = "metres the push reaches"});
    f.Field("power", power, {.min = 0, .doc = "push at the centre, in the unit of forcemode"});
    f.Field("upwardsModifier", upwardsModifier, {.doc = "metres the push's origin sinks, for a lift"});
    f.Field("forcemode", forcemode, {.doc = "Force, Acceleration, Impulse or VelocityChange"});
}
