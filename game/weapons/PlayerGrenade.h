#pragma once
// The commando's hand grenade once thrown: from the moment its object becomes active it counts down
// `blastTime`, then shows its blast, hurts every character in `damageRange` by damage / distance
// (through Health), hands breakables there the same as a Grenade hit (through ObjectHealth, so fuel
// barrels go off) and is removed a second later. It knocks when it bounces. ThrowGrenade makes it
// from the grenade template.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

class PlayerGrenade : public platform::Component {
public:
    struct GrenadeDetail {
        float blastTime = 3;                 // seconds from activation to the blast, >= 0
        float damage = 100;                  // hit points at 1 m; damage / distance, the whole of it at 0 m
        float damageRange = 5;               // metres, >= 0
        std::vector<std::string> maskLayer;  // layer names the blast reaches; none: the default layers
        platform::Ref<platform::GameObject> blastEffect;  // shown at the blast (an effect child)
        void Describe(platform::Fields& f);
    };

    // The blast itself, at once: returns how many characters it hurt.
    int Detonate();
    bool detonated() const { return detonated_; }

    void OnEnable() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void Describe(platform::Fields& f) override;

    GrenadeDetail detail;
    std::string bounceSound = "GrenadeBounce";  // sound name; "" for none

private:
    platform::Routine CountDown();

    bool detonated_ = false;
};
