#pragma once
// A hit box on one body part of a character: shots, blows and blasts that reach it pass their
// damage, scaled by the part's multiplier (a head takes more than a hand), to the character's Health.
// A hit box with no Health absorbs the hit.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Health;

class Hitmark : public platform::Component {
public:
    void ApplyDamage(float value);
    void Describe(platform::Fields& f) override;

    platform::Ref<Health> HealthScript;
    float DamageMultiplier = 0;
};
