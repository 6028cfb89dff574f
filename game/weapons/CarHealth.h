#pragma once
// A car that can be wrecked: enemies' shots and rockets call Takedamage; below 50 it burns (`Fire`),
// and once below 0 it explodes a single time, creating `Emission` (a template) at `SpawnPosition`
// and changing to its burnt model for good. The commando's bullets do not reach it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class CarHealth : public platform::Component {
public:
    void Takedamage(float damage);
    // Creates the explosion and marks the car exploded; nothing the second time.
    void EmitExplosion();

    void Awake() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    float health = 100;  // hit points
    bool Exploded = false;
    platform::Ref<platform::GameObject> Fire;          // flames, shown below 50
    std::string Emission;                              // template of the explosion, created once below 0
    platform::Ref<platform::Transform> SpawnPosition;  // where the explosion appears; none: the car
    platform::Ref<platform::Transform> DefaultSkin;    // the intact model
    platform::Ref<platform::Transform> BurntSkin;      // the burnt model
};
