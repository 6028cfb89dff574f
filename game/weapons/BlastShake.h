#pragma once
// Shakes the main camera for a moment after a blast: blasts add to its strength, which dies away
// within a few tenths of a second, and the camera wobbles about where it rests in its holder. It is
// added to the camera by the first blast that reaches it and runs after the camera rig has placed it.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace platform {
class World;
}

class BlastShake : public platform::Component {
public:
    // Adds `metres` of shake to the world's main camera (none: nothing happens).
    static void Kick(platform::World& world, float metres);

    void Add(float metres);
    float strength() const { return strength_; }

    void LateUpdate() override;
    int ExecutionOrder() const override { return 100; }

private:
    float strength_ = 0;  // metres of wobble now
    float phase_ = 0;     // seconds shaking
    glm::vec3 rest_{0};   // the camera's local position before the shake
};
