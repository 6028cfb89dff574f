#pragma once
// A static enemy's alert sphere: a trigger of radius `range` (on a child named "AlertCollider", on the
// "Sight" layer, so it meets the commando and little else) that tells the enemy when the commando
// comes in and goes out, and gives the enemy its aim line's length.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SphereCollider;
}

namespace Orvane {

class StaticEnemy;

class StaticEnemyAlert : public platform::Component {
public:
    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void Describe(platform::Fields& f) override;

    platform::Ref<StaticEnemy> enemy;  // none: the StaticEnemy above it
    float range = 50;                  // metres
    platform::Ref<platform::SphereCollider> spCollider;
};

}  // namespace Orvane
