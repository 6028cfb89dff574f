#pragma once
// Something that blows up when its ObjectHealth runs out (a fuel barrel): on "Death" it shows its
// blast, hurts characters (Health) and breakables (ObjectHealth, as a Bomb) in `effectRange` by
// damage / distance, throws itself up and away from the camera, and then either goes (IsDestory) or
// stays as a wreck (its mesh hidden, `itemEffect` shown). A breakable in range that accepts a Bomb
// goes off in the same blast, so barrels set each other off. With `breakAtOnce` the item's own look
// and colliders go the moment it goes off (a crate bursting into its splinters), leaving only its
// effects to play out.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

namespace Orvane {

class ExplosiveItem : public platform::Component {
public:
    // The reaction to "Death": starts the blast (once).
    void Death();
    bool exploded() const { return exploded_; }

    void Awake() override;
    void Describe(platform::Fields& f) override;

    std::vector<std::string> effectMask;  // layer names the blast reaches; none: the default layers
    platform::Ref<platform::GameObject> blastEffect;  // shown at the blast
    platform::Ref<platform::GameObject> itemEffect;   // shown when the item stays as a wreck
    float effectRange = 10;                           // metres, >= 0
    float damage = 500;                               // hit points at 1 m (damage / distance)
    float effectForce = 10;                           // scales the throw of the item itself
    bool IsDestory = false;                           // remove the item after the blast
    bool breakAtOnce = false;                         // hide the item and its colliders at the blast
    float tempValue = 0;                              // damage for the victim in hand

private:
    platform::Routine BlastRoutine();
    void BreakApart(platform::GameObject& part);

    bool exploded_ = false;
};

}  // namespace Orvane
