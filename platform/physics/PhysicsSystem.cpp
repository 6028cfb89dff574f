/*
 * Joins the colliders of a world to its physics, step by step. Before a step, Sync pushes changed
 * layers, scales and poses into the physics; after it, WriteBack copies body poses to the
 * transforms, and Dispatch hands the step's events to the components. A collider's seenVersion_ is
 * shared by Sync and WriteBack: it tells a transform changed by others from one this system has
 * already dealt with. Two lists hold the colliders: colliders_ is what gets synced, attached_ is
 * what still points back here.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

PhysicsSystem::PhysicsSystem(const PhysicsLayers& layers) : physics_(layers) {}

PhysicsSystem::~PhysicsSystem() {
    // Colliders outliving the system (never in a normal world) must not reach back into it.
    for (Collider* c : attached_) c->system_ = nullptr;
}

PhysicsSystem* PhysicsSystem::Find(World& world, const std::string& user) {
    if (PhysicsSystem* s = world.GetSystem<PhysicsSystem>()) return s;
    // Remembers the last world warned about, so the many colliders of one world cause a single
    // warning, which names the first of them.
    static uint64_t warnedWorld = 0;
    if (warnedWorld != world.serial()) {
        warnedWorld = world.serial();
        spdlog::warn(
            "physics: '{}' needs the world's physics system, which was not added; colliders, "
            "bodies and joints of this world do nothing",
            user);
    }
    return nullptr;
}

PhysicsSystem& PhysicsSystem::AddTo(World& world) {
    // Calling this again for the same world returns the system it has and does not read the layer
    // file.
    if (PhysicsSystem* s = world.GetSystem<PhysicsSystem>()) return *s;
    PhysicsLayers layers;
    DataErrors errors;
    if (!layers.LoadDefault(errors)) {
        for (const DataError& e : errors) spdlog::error("physics layers: {}", e.ToString());
        spdlog::error("physics layers: using the built-in layers only");
    }
    return world.AddSystem<PhysicsSystem>(layers);
}

Collider* PhysicsSystem::ColliderOf(ColliderId id) const {
    // The user data comes back as an untyped pointer, so it must have been stored as a Collider*,
    // not as a pointer to a derived class.
    return static_cast<Collider*>(physics_.UserData(id));
}

// May be called again for a collider already listed; a second entry would sync it twice.
void PhysicsSystem::Register(Collider& c) {
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
    if (std::find(attached_.begin(), attached_.end(), &c) == attached_.end()) attached_.push_back(&c);
}

// The collider stays in attached_, so the destructor can still clear its pointer to this system.
// Forget removes it from both.
void PhysicsSystem::Unregister(Collider& c) { std::erase(colliders_, &c); }

void PhysicsSystem::Forget(Collider& c) {
    std::erase(colliders_, &c);
    std::erase(attached_, &c);
}

void PhysicsSystem::Sync(bool staticOnly) {
    for (Collider* c : colliders_) {
        if (!c->id_.valid()) continue;
        if (staticOnly && c->carriesBody_) continue;
        const GameObject& g = c->gameObject();
        // Checked before the transform's version, because a new layer does not change that
        // version.
        if (g.layer != c->seenLayer_) {
            c->seenLayer_ = g.layer;
            physics_.SetLayer(c->id_, g.layer);
        }
        const Transform& t = c->transform();
        // Skips colliders whose transform stands still, which makes a step cheap for a resting
        // level.
        if (t.version() == c->seenVersion_) continue;
        c->seenVersion_ = t.version();
        // The character controller's override keeps its capsule unscaled.
        if (const glm::vec3 s = t.lossyScale(); s != c->seenScale_) {
            c->seenScale_ = s;
            c->ShapeChanged();
        }
        // Comes after ShapeChanged, so the pose goes to the collider with its new shape.
        c->SyncPose();
    }
}

void PhysicsSystem::WriteBack() {
    for (Collider* c : colliders_) {
        if (!c->carriesBody_ || !c->id_.valid()) continue;
        Rigidbody* rb = c->gameObject().GetComponent<Rigidbody>();
        if (!rb) continue;
        // The flag is read and cleared for every body type, so a move requested once is written
        // back once.
        const bool moved = rb->moved_;
        rb->moved_ = false;
        // Bodies that are not dynamic follow their transform, so their pose is written back only
        // when the body itself was asked to move.
        if (physics_.Type(c->id_) != BodyType::Dynamic && !moved) continue;
        Transform& t = c->transform();
        const glm::vec3 p = physics_.Position(c->id_);
        const glm::quat q = physics_.Rotation(c->id_);
        // Writing an equal pose would still count as a change to the transform, and a resting body
        // would then be synced at each step.
        if (p != t.position() || q != t.rotation()) t.SetPositionAndRotation(p, q);
        // Records our own write as seen, or the next Sync would push the same pose back into the
        // body.
        c->seenVersion_ = t.version();
    }
}

// The order matters: the simulation must see the latest transforms, and callbacks must see the
// poses after the step.
void PhysicsSystem::OnFixedStep(float dt) {
    Sync(false);
    physics_.Step(dt);
    WriteBack();
    // Colliders riding on bodies (children, second colliders) follow before anyone asks.
    Sync(true);
    Dispatch();
}

namespace {

// Every live component of the object, taken before any callback can add or remove one.
// Into a list the caller keeps for the whole dispatch: a crowd's sight spheres bring thousands of
// stays a step, and a fresh list for each was a good part of the step.
const std::vector<Component*>& Receivers(GameObject& g, std::vector<Component*>& out) {
    out.clear();
    for (const auto& c : g.components())
        if (!c->IsDestroying()) out.push_back(c.get());
    return out;
}

}  // namespace

void PhysicsSystem::Dispatch() {
    // Copies, because a callback may change the physics while these lists are being walked.
    const std::vector<TriggerEvent> triggers = physics_.triggerEvents();
    const std::vector<CollisionEvent> collisions = physics_.collisionEvents();
    auto live = [this](ColliderId id) -> Collider* {
        // A collider switched off by an earlier callback of this step hears nothing more.
        if (!physics_.IsEnabled(id)) return nullptr;
        Collider* c = ColliderOf(id);
        return c && !c->IsDestroying() ? c : nullptr;
    };
    std::vector<Component*> receivers;
    for (const TriggerEvent& e : triggers) {
        // Each side is told about the other. Both are looked up again for the second side, as the
        // first side's callbacks may have disabled or destroyed either one.
        for (int side = 0; side < 2; ++side) {
            Collider* self = live(side == 0 ? e.a : e.b);
            Collider* other = live(side == 0 ? e.b : e.a);
            // An event needs both colliders, so when one is gone neither side hears any more of
            // it.
            if (!self || !other) break;
            for (Component* comp : Receivers(self->gameObject(), receivers)) {
                switch (e.phase) {
                    case TriggerPhase::Enter:
                        comp->OnTriggerEnter(*other);
                        break;
                    case TriggerPhase::Stay:
                        comp->OnTriggerStay(*other);
                        break;
                    case TriggerPhase::Exit:
                        comp->OnTriggerExit(*other);
                        break;
                }
            }
        }
    }
    for (const CollisionEvent& e : collisions) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = live(side == 0 ? e.a : e.b);
            Collider* other = live(side == 0 ? e.b : e.a);
            if (!self || !other) break;
            Collision info;
            info.collider = other;
            info.thisCollider = self;
            info.rigidbody = other->attachedRigidbody();
            // The event is stored from a's point of view, so b gets velocity and normal reversed:
            // (0, -3, 0) for a is (0, 3, 0) for b.
            info.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
            info.contacts.push_back({e.point, side == 0 ? e.normal : -e.normal});
            for (Component* comp : Receivers(self->gameObject(), receivers)) comp->OnCollisionEnter(info);
        }
    }
}

}  // namespace platform
