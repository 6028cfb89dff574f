#pragma once
// The damage volume of a fist or foot during a melee blow: a trigger on the hand or foot that
// WeaponControl switches on and off with the melee clip's events (FistOn / FistOff). A hit box of
// someone else that enters it takes `damage` (times its multiplier), bleeds, sounds the blow and
// flinches; the owner's own hit boxes, and colliders without a hit box, are passed by.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Health;
class Hitmark;

class FistDamage : public platform::Component {
public:
    // How many blows this volume has landed (for the HUD's statistics and tests).
    int blows() const { return blows_; }

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void Describe(platform::Fields& f) override;

    platform::Ref<Health> plyahealth;          // the owner's; found on the nearest ancestor when unset
    std::string SFXHit = "Hit";                // sound played where the blow lands; empty: none
    float damage = 25;                         // hit points before the hit box's multiplier, >= 0
    std::string bloodfx = "effects/HitBlood";  // effect template spawned at the volume; empty: none
    float bloodLife = 1;                       // seconds the blood effect lives, > 0

private:
    void Bleed();

    int blows_ = 0;
    bool bloodMissing_ = false;  // reported once
};
