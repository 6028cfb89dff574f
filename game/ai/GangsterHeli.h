#pragma once
// The gang's gunship. When it becomes active it flies at `speed` to its hover point (`targetPoint`),
// facing the point until the last `rotationDistance` metres, where it swings into the point's own
// facing; there it slides its doors open and its door gunner (a GangsterGunner child) opens fire.
// When the gunner dies it closes the doors and flies 100 m straight on, then goes. Shot down (its own
// ObjectHealth's "Death"), it bursts into flames and falls, and is removed 15 s later. Either way it
// is worth two kills, the gunner's and its own: shooting the helicopter down first kills the gunner
// with it.
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

class GangsterGunner;

class GangsterHeli : public platform::Component {
public:
    GangsterHeli();

    // Starts the approach again (it starts by itself when the helicopter becomes active).
    void Attack();
    // The reaction to the "Death" message: shot down.
    void Death();
    bool isDown() const { return down_; }
    bool doorsOpen() const { return doorsOpen_; }

    void OnEnable() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    // Scene data.
    bool IsDestroy = false;  // skip the attack: it flies in and hovers
    float speed = 10;        // metres per second
    float rotationDistance = 5;
    platform::Ref<platform::Transform> targetPoint;  // hover point and its facing
    platform::Ref<platform::GameObject> wings;       // the main rotor, spun about its up
    platform::Ref<platform::GameObject> tailRotor;   // spun about its right
    platform::Ref<platform::GameObject> doors;       // slid open along their local z
    platform::Ref<platform::GameObject> destroyEffect;
    platform::Ref<GangsterGunner> gunner;
    float rotorSpeed = 1440;  // degrees per second

    static constexpr float kDoorsOpenZ = -2.25f;
    static constexpr float kDoorsTime = 0.4f;
    static constexpr float kExitDistance = 100;
    static constexpr float kRemoveDelay = 15;

private:
    platform::Routine Approach();
    platform::Routine Retreat();
    platform::Routine SlideDoors(float z);
    void EndTarget();
    // One frame's flight towards `point`; true once within a metre.
    bool FlyTowards(const glm::vec3& point, float dt);

    bool down_ = false;
    bool doorsOpen_ = false;
    bool subscribed_ = false;
};
