/*
 * Flies a rocket by sweeping a sphere over each frame's path, and turns the first contact or the
 * end of its life into one blast. Update moves the rocket and calls Explode, which can also be
 * called from outside; the flag exploded_ joins the two, stopping the flight and making a second
 * blast impossible. Explode creates the effect, deals damage once per target, pushes loose bodies
 * and then removes the rocket's object.
 */
#include "game/weapons/RocketProjectile.h"

#include <set>

#include <glm/geometric.hpp>

#include <spdlog/spdlog.h>

#include "game/player/Health.h"
#include "game/weapons/Blast.h"
#include "game/weapons/CarHealth.h"
#include "game/weapons/Damage.h"
#include "game/weapons/ObjectHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSystem.h"

// The life check in Update counts from this moment. Enabling again restarts that count but leaves
// exploded_ as it is.
void RocketProjectile::OnEnable() { launched_ = world().time().time; }

// The life check comes after the move and looks one frame ahead by adding dt. Launched at clock 5
// with life 10 and 0.02 s frames, the rocket goes off near 14.98, not 15.
void RocketProjectile::Update() {
    if (exploded_) return;
    const float dt = world().time().deltaTime;
    if (dt <= 0) return;
    platform::Transform& t = transform();
    const glm::vec3 from = t.position();
    const glm::vec3 forward = t.forward();
    // At 40 m/s a 0.02 s frame sweeps 0.8 m, so the sweep has to cover the whole step and not just
    // its end point.
    const float step = speed * dt;
    platform::RaycastHit hit;
    if (step > 0 &&
        platform::Physics::SphereCast(from, hitRadius, forward, hit, step, Blast::Mask(castLayers),
                                      platform::QueryTriggers::Ignore, shooter.get())) {
        // Stops the rocket at the contact, so the blast is centred there and not at the frame's
        // start or beyond the wall.
        t.SetPosition(from + forward * hit.distance);
        Explode(t.position());
        return;
    }
    t.SetPosition(from + forward * step);
    if (trailEvery > 0) {
        trailClock_ += dt;
        if (trailClock_ >= trailEvery) {
            // The remainder is dropped, so puffs fall on whole frames: with 0.02 s frames and
            // trailEvery 0.03 one comes every 0.04 s.
            trailClock_ = 0;
            if (auto* render = world().GetSystem<platform::RenderSystem>()) {
                render->particles().Emit("Smoke", from, -forward, 0.15f);
                render->particles().Emit("Fire", from, -forward, 0.2f);
            }
        }
    }
    // The weapon control removes the rocket 10 s after launch: the last frame of its life is its blast.
    if (world().time().time - launched_ + dt >= life) Explode(t.position());
}

int RocketProjectile::Explode(const glm::vec3& centre) {
    if (exploded_) return 0;
    // Set before any damage is dealt, so a call that comes back into Explode from a target's
    // reaction returns 0.
    exploded_ = true;
    platform::World& w = world();
    if (!explosionEffect.empty()) {
        platform::DataErrors errors;
        // The effect is placed before the batch ends, so it already stands at the blast when the
        // batch closes.
        w.BeginLoadBatch();
        platform::GameObject* effect =
            platform::SceneLoader::InstantiateTemplate(w, explosionEffect, nullptr, errors);
        if (effect) effect->transform().SetPosition(centre);
        w.EndLoadBatch();
        if (!effect) spdlog::error("RocketProjectile: no usable explosion template \"{}\"", explosionEffect);
    }
    // A character stands on several colliders (its capsule, its hit boxes): each target is hit once,
    // at the distance of its own object, wherever under it the blast found it.
    std::set<const void*> struck;
    // One body can own several colliders; without this set it would take the full impulse once for
    // each of them.
    std::set<platform::Rigidbody*> pushed;
    int hurt = 0;
    for (platform::Collider* c :
         platform::Physics::OverlapSphere(centre, blastRadius, Blast::Mask(blastLayers))) {
        platform::GameObject& o = c->gameObject();
        // The order decides for a collider that has more than one kind above it: Health wins over
        // ObjectHealth, and that over CarHealth.
        if (Health* health = o.GetComponentInParent<Health>()) {
            if (struck.insert(health).second) {
                health->Takedamage(
                    Blast::Falloff(damage, glm::distance(health->transform().position(), centre)));
                ++hurt;
            }
        } else if (auto* object = o.GetComponentInParent<Orvane::ObjectHealth>()) {
            if (struck.insert(object).second) {
                const float distance = glm::distance(object->transform().position(), centre);
                object->TakeDamage(Orvane::Damage{.value = Blast::Falloff(damage, distance),
                                                  .distance = distance,
                                                  .weapon = Orvane::Enum::InventoryType::RPG});
                ++hurt;
            }
        } else if (CarHealth* car = o.GetComponentInParent<CarHealth>()) {
            if (struck.insert(car).second) {
                car->Takedamage(Blast::Falloff(damage, glm::distance(car->transform().position(), centre)));
                ++hurt;
            }
        }
        // Separate from the damage chain above, so a loose body with no health at all is still
        // pushed, while kinematic ones are left alone.
        if (platform::Rigidbody* body = c->attachedRigidbody(); body && !body->isKinematic())
            if (pushed.insert(body).second)
                body->AddExplosionForce(force, centre, blastRadius, upwardsModifier,
                                        platform::ForceMode::Impulse);
    }
    w.Destroy(gameObject());
    return hurt;
}

void RocketProjectile::Describe(platform::Fields& f) {
    f.Field("shooter", shooter, {.doc = "whose colliders the flight passes through"});
    f.Field("speed", speed, {.min = 0, .doc = "m/s"});
    // Zero is excluded because the life check would then hold on the first moving frame and blow
    // the rocket up at the muzzle.
    f.Field("life", life, {.min = 0, .aboveMin = true, .doc = "seconds of flight before it goes off"});
    f.Field("hitRadius", hitRadius, {.min = 0, .doc = "metres, the rocket's girth"});
    f.Field("blastRadius", blastRadius, {.min = 0, .doc = "metres"});
    f.Field("damage", damage, {.min = 0, .doc = "hit points at 1 m (damage / distance)"});
    f.Field("force", force, {.min = 0, .doc = "N·s of push at the centre"});
    f.Field("upwardsModifier", upwardsModifier, {.doc = "metres the push's origin sinks, for a lift"});
    f.Field("castLayers", castLayers, {.doc = "names of the layers it strikes; none: the default layers"});
    f.Field("blastLayers", blastLayers, {.doc = "names of the layers the blast reaches; none: the default"});
    f.Field("explosionEffect", explosionEffect,
            {.doc = "template created at the blast", .assetFolder = "templates"});
    f.Field("trailEvery", trailEvery, {.min = 0, .doc = "seconds between smoke puffs; 0: no trail"});
}
