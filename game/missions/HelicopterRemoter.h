#pragma once
// The helicopter the escaping gangster flees in. It waits at the end of his route, rotors still and
// out of reach of the commando's weapons; when he boards (Fly) it becomes a target, climbs straight up
// and flies to its destination at a steady speed. Shot down in either phase it falls, burns and the
// mission is won; reaching its destination (or, with none set, finishing the climb) loses it.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace platform {
class Animator;
class Rigidbody;
}  // namespace platform

namespace Orvane {
class ObjectHealth;
}

namespace Orvane::Mission {

class HelicopterRemoter : public platform::Component {
public:
    HelicopterRemoter();

    // The escaping gangster (`pilot`) boarded: take off.
    void Fly();
    // Told by its ObjectHealth at zero health.
    void Death();

    void Start() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    bool isFlying() const { return IsRoutineRunning("Flight"); }
    float rotorSpeed() const { return rotorSpeed_; }

    float flySpeed = 6;          // metres per second to the destination
    float takeOffSpeed = 3;      // metres per second climbing
    float takeOffDistance = 10;  // metres climbed straight up
    platform::Ref<platform::GameObject> pilot;
    platform::Ref<platform::Transform> pilotSeat;
    platform::Ref<platform::Transform> target;  // destination; optional
    platform::Ref<platform::GameObject> destroyEffect;
    float speed = 0;                             // of the present phase
    platform::Ref<platform::Animator> animator;  // optional: its playback speed follows the rotors
    std::vector<platform::Ref<platform::Transform>> rotors;  // spun about their own up axis
    bool IsDestroy = false;
    glm::vec3 tempPosition{0.0f};
    glm::quat tempRotation{1, 0, 0, 0};
    platform::Ref<ObjectHealth> health;

    static constexpr float kRotorTurnsPerSecond = 5;
    static constexpr float kRemoveDelay = 10;  // seconds a wreck lies before it is removed

private:
    platform::Routine Flight();
    platform::Routine FlyToGoal();
    void SetRotorSpeed(float value);

    float rotorSpeed_ = 0;
};

}  // namespace Orvane::Mission
