#pragma once
// The world's physics service: owns the PhysicsWorld, keeps each collider component's pose in step
// with its transform, steps once per fixed tick (OnFixedStep), writes dynamic bodies back to their
// transforms, and dispatches OnTriggerEnter/Stay/Exit and OnCollisionEnter to every component of
// the two objects. Whoever sets a world up adds it (`AddTo`, with data/physics.json's layers); a
// collider, body or joint in a world without one does nothing, and the world says so once.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/System.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class Collider;
class World;

class PhysicsSystem : public System {
public:
    explicit PhysicsSystem(const PhysicsLayers& layers = PhysicsLayers());
    ~PhysicsSystem() override;

    // Adds the world's physics system with the game's layers, or returns the one it has.
    static PhysicsSystem& AddTo(World& world);
    // The world's physics system; null, with a warning the first time for that world, when it has
    // none. `user` names the object asking.
    static PhysicsSystem* Find(World& world, const std::string& user);

    PhysicsWorld& physics() { return physics_; }
    const PhysicsWorld& physics() const { return physics_; }
    Collider* ColliderOf(ColliderId id) const;

    void OnFixedStep(float dt) override;

    // Used by the collider components.
    void Register(Collider& c);    // active: followed and stepped
    void Unregister(Collider& c);  // switched off, still in the physics world
    void Forget(Collider& c);      // gone from the physics world
    uint32_t NewGroup() { return nextGroup_++; }

private:
    void Sync(bool staticOnly);
    void WriteBack();
    void Dispatch();

    PhysicsWorld physics_;
    std::vector<Collider*> colliders_;  // active colliders, in the order they came
    std::vector<Collider*> attached_;   // every collider holding an entry, active or not
    uint32_t nextGroup_ = 1;
};

}  // namespace platform
