/*
 * Turns a "Death" message into one explosion that plays out over about a second. Awake ties the
 * message to Death, which sets exploded_ and starts BlastRoutine. The part before the routine's
 * first wait does the harm and throws the item; the part after it clears the item away or leaves
 * the wreck. BreakApart serves only the breakAtOnce case.
 */
#include "game/weapons/ExplosiveItem.h"

#include "game/player/Health.h"
#include "game/weapons/Blast.h"
#include "game/weapons/Damage.h"
#include "game/weapons/ObjectHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace Orvane {

void ExplosiveItem::Awake() { Handles("Death", &ExplosiveItem::Death); }

void ExplosiveItem::Death() {
    // "Death" comes once from ObjectHealth, but anything may send it: an item has one blast in it.
    if (exploded_) return;
    // Set before the routine starts, since the blast runs inside this call: a "Death" sent back to
    // this item by something it hits already finds the flag up.
    exploded_ = true;
    StartRoutine("Blast", BlastRoutine());
}

platform::Routine ExplosiveItem::BlastRoutine() {
    // Everything up to the first wait runs inside the "Death" that started it, so a barrel this blast
    // kills goes off within the same call: the chain runs out in one frame.
    if (platform::GameObject* effect = blastEffect.get()) effect->SetActive(true);
    if (breakAtOnce) BreakApart(gameObject());
    const glm::vec3 centre = transform().position();
    for (platform::Collider* c :
         platform::Physics::OverlapSphere(centre, effectRange, Blast::Mask(effectMask))) {
        const float distance = Blast::Distance(*c, centre);
        // With the default damage of 500, a victim 5 m from the centre takes 100 by the damage /
        // distance rule.
        tempValue = Blast::Falloff(damage, distance);
        platform::GameObject& victim = c->gameObject();
        // Both lookups are on the collider's own object, not its parents. Health is tried first,
        // so an object carrying both components is hurt through Health alone.
        if (Health* health = victim.GetComponent<Health>())
            health->Takedamage(tempValue);
        else if (ObjectHealth* object = victim.GetComponent<ObjectHealth>())
            object->TakeDamage(
                Damage{.value = tempValue, .distance = distance, .weapon = Enum::InventoryType::Bomb});
    }
    if (platform::Rigidbody* body = gameObject().GetComponent<platform::Rigidbody>()) {
        glm::vec3 away(0);
        // Half the camera's forward leans the throw away from the viewer; without a main camera
        // the item goes straight along its own up axis. With effectForce 10, an upright item and a
        // level camera, the force is 500 up and 250 forward.
        if (platform::Camera* camera = platform::Camera::Main(world()))
            away = camera->transform().forward() / 2.0f;
        const glm::vec3 up = transform().up();
        body->AddForce((up + away) * 50.0f * effectForce);
        body->AddTorque(up * effectForce);
    }
    // Leaves the throw half a second to be seen. A wreck appears after this wait; an item with
    // IsDestory set is removed after a second one, 1 s after the blast in all.
    co_await platform::Wait(0.5f);
    if (IsDestory) {
        co_await platform::Wait(0.5f);
        world().Destroy(gameObject());
        co_return;
    }
    // Covers the renderers on this object only, and its colliders are left as they are, unlike
    // BreakApart, which goes through the children too.
    for (platform::MeshRenderer* mesh : gameObject().GetComponents<platform::MeshRenderer>())
        mesh->SetEnabled(false);
    if (platform::GameObject* wreck = itemEffect.get()) wreck->SetActive(true);
}

// Works down the hierarchy from the item. Returning at an effect object spares everything below it
// as well, so an effect may have children of its own. Objects stay active and lose only renderers
// and colliders, which keeps the effects under an active parent.
void ExplosiveItem::BreakApart(platform::GameObject& part) {
    // The blast and the wreck are the item's children too: they are what is left to see.
    if (&part == blastEffect.get() || &part == itemEffect.get()) return;
    for (platform::MeshRenderer* mesh : part.GetComponents<platform::MeshRenderer>()) mesh->SetEnabled(false);
    for (platform::Collider* collider : part.GetComponents<platform::Collider>()) collider->SetEnabled(false);
    for (platform::Transform* child : part.transform().children()) BreakApart(child->gameObject());
}

// exploded_ and tempValue are not listed: they are working state of a blast, not settings.
void ExplosiveItem::Describe(platform::Fields& f) {
    f.Field("effectMask", effectMask,
            {.doc = "names of the layers the blast reaches; none: the default layers"});
    f.Field("blastEffect", blastEffect, {.doc = "object shown at the blast"});
    f.Field("itemEffect", itemEffect, {.doc = "object shown when the item stays as a wreck"});
    f.Field("effectRange", effectRange, {.min = 0, .doc = "metres"});
    f.Field("damage", damage, {.min = 0, .doc = "hit points at 1 m (damage / distance)"});
    f.Field("effectForce", effectForce, {.min = 0, .doc = "scales the throw of the item itself"});
    f.Field("IsDestory", IsDestory, {.doc = "remove the item after the blast; false leaves a wreck"});
    f.Field("breakAtOnce", breakAtOnce,
            {.doc = "the item's look and colliders go at the blast; only its effects stay to play"});
}

}  // namespace Orvane
