#pragma once
// A volume that kills: whatever enters its trigger takes 500 damage if it is a character (Health),
// and every body within `radius` is blown away from the volume's centre. The wreck of a car spawns
// one with its blast.
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"

class ExplosionDeath : public platform::Component {
public:
    static constexpr float kDamage = 500;  // hit points to whatever enters

    void OnTriggerEnter(platform::Collider& other) override;
    void Describe(platform::Fields& f) override;

    float radius = 5;           // metres, >= 0: the reach of the push
    float power = 10000000;     // the push at the centre, in the unit of `forcemode`
    float upwardsModifier = 0;  // metres the push's origin is moved down, for a lift
    platform::ForceMode forcemode = platform::ForceMode::Force;
};
