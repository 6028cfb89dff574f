#pragma once
// A rocket gunner's rocket: it flies straight ahead at `speed` and bursts on the first thing it
// meets, once, passing through what is tagged "NoHitMark", the alert spheres ("AlertCollider") and its
// own launcher. A character (Health) takes `damage`; an armoured thing (ObjectHealth) takes it as a hit
// of `bulletWeapon`. The rocket's model goes, its explosion shows, and it is removed 2 s later.
#include <string>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Orvane {

class StaticEnemyBullet : public platform::Component {
public:
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void Describe(platform::Fields& f) override;
    bool hit() const { return isHit; }

    Enum::InventoryType bulletWeapon = Enum::InventoryType::RPG;
    float speed = 10;  // metres per second
    float damage = 100;
    std::string hitEffect;                        // explosion template
    platform::Ref<platform::GameObject> bullet;   // the rocket's model
    platform::Ref<platform::GameObject> shooter;  // the launcher's owner, whom it never hits

    static constexpr float kRemoveDelay = 2;

private:
    bool isHit = false;
};

}  // namespace Orvane
