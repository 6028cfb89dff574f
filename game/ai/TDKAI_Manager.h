#pragma once
// Clears a dead temporary enemy (a wave's spawn) out of the world: while it lives nothing is
// pending; once its Health reports it dead, DestroyAI is scheduled by name 10 s later and removes
// the enemy and its Tracker (an object that goes with it, such as a map marker kept elsewhere). A
// brain that removes its enemy sooner (its own death clean-up) simply pre-empts this.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Health;
namespace platform {
class GameObject;
}

class TDKAI_Manager : public platform::Component {
public:
    static constexpr float kRemoveDelay = 10;  // seconds from death to removal

    TDKAI_Manager();

    // Removes Tracker and the enemy; run by name kRemoveDelay after death.
    void DestroyAI();

    void Start() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    bool TemporaryAI = false;  // the enemy is removed after death (a wave's enemies: the template sets it)
    platform::Ref<platform::GameObject> Tracker;

private:
    platform::Ref<Health> health_;
};
