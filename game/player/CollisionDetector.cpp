/*
 * Turns trigger enter and exit events into OnPlayerContact calls. Both events meet in
 * CollisionAction, which picks a route by layer, finds the handler with ContactOn and asks
 * acceptsContact before calling it. Interactive objects and hostages are remembered on entry,
 * because the exit call goes to the remembered handler rather than to one looked up on the leaving
 * object.
 */
#include "game/player/CollisionDetector.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Orvane::Inventory {

using Kind = PlayerContact::Kind;

void CollisionDetector::Awake() {
    rescueLayer_ = platform::Physics::NameToLayer("Rescue");
    triggerLayer_ = platform::Physics::NameToLayer("Trigger");
    interactiveLayer_ = platform::Physics::NameToLayer("Interactive");
    hostageLayer_ = platform::Physics::NameToLayer("Hostage");
}

void CollisionDetector::OnTriggerEnter(platform::Collider& other) {
    CollisionAction(&other.gameObject(), true);
}

void CollisionDetector::OnTriggerExit(platform::Collider& other) {
    CollisionAction(&other.gameObject(), false);
}

platform::Component* CollisionDetector::ContactOn(platform::GameObject& object, Kind kind) {
    for (const auto& c : object.components()) {
        // A component being destroyed is passed over, so a live one of the same kind further on
        // can still be found.
        if (c->IsDestroying()) continue;
        if (auto* contact = dynamic_cast<PlayerContact*>(c.get()); contact && contact->contactKind() == kind)
            return c.get();
    }
    return nullptr;
}

// The refs hold the Component side of a handler, so the PlayerContact side is recovered by a cast
// at each use.
PlayerContact* CollisionDetector::Contact(const platform::Ref<platform::Component>& c) {
    return c ? dynamic_cast<PlayerContact*>(c.get()) : nullptr;
}

void CollisionDetector::CollisionAction(platform::GameObject* actionObject, bool action) {
    if (!actionObject || actionObject->IsDestroying()) return;
    const int layer = actionObject->layer;
    // The cached layer numbers start at -1, so a negative layer must not reach the comparisons.
    if (layer < 0) return;
    if (layer == rescueLayer_) {
        if (!action) return;
        // The vehicle's body is made of many parts; the one touched may be any of them.
        for (platform::Transform* t = &actionObject->transform(); t; t = t->parent())
            if (PlayerContact* vehicle = Contact(ContactOn(t->gameObject(), Kind::RescueVehicle))) {
                // The search ends at the nearest vehicle even if it refuses the contact; parents
                // above it are not tried.
                if (vehicle->acceptsContact()) vehicle->OnPlayerContact(true);
                return;
            }
    } else if (layer == triggerLayer_) {
        if (!action) return;
        if (PlayerContact* trigger = Contact(ContactOn(*actionObject, Kind::Trigger)))
            if (trigger->acceptsContact()) trigger->OnPlayerContact(true);
    } else if (layer == interactiveLayer_) {
        Interactive(*actionObject, action);
    } else if (layer == hostageLayer_) {
        // An entry without a hostage component clears the remembered one.
        if (action) rescueControl_ = ContactOn(*actionObject, Kind::Hostage);
        if (PlayerContact* hostage = rescueControl())
            if (hostage->acceptsContact()) hostage->OnPlayerContact(action);
    }
}

void CollisionDetector::Interactive(platform::GameObject& object, bool action) {
    if (action) {
        // All four are overwritten on each entry, with null where the kind is absent, so nothing
        // from an earlier object can answer for this one.
        pickUpScript_ = ContactOn(object, Kind::Crate);
        bombPoint_ = ContactOn(object, Kind::BombSite);
        enemyBomb_ = ContactOn(object, Kind::EnemyBomb);
        keySytem_ = ContactOn(object, Kind::KeyLock);
    }
    // One object, one handler: the first kind present in this order (a defused bomb is passed over).
    for (PlayerContact* contact : {pickUpScript(), bombPoint(), enemyBomb(), keySytem()})
        if (contact && contact->acceptsContact()) {
            contact->OnPlayerContact(action);
            return;
        }
}

}  // namespace Orvane::Inventory
