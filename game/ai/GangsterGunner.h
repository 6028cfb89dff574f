#pragma once
// A gangster who shoots from where he stands: a van's or a helicopter's door gunner, or a gunman on a
// balcony. While firing (Attack(true)) he turns to face his target and, every `fireRate` seconds,
// fires an instant-hit shot from his muzzle with a random spread, showing a tracer (GangsterBullet)
// that is only for the eye: the damage is the ray's, through the hit box it meets. He is armoured
// (an ObjectHealth beside him) and dies on its "Death" message, once: the kill reaches the mission
// through GameSession::enemyKilled, and `Die` tells whoever carries him (the helicopter leaves).
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace platform {
class Animator;
class AudioSource;
}  // namespace platform

class GangsterGunner : public platform::Component {
public:
    GangsterGunner();

    // Starts (true) or stops (false) the firing routine. Nothing once he is dead.
    void Attack(bool value);
    // The reaction to the "Death" message; once.
    void Death();
    bool isFiring() const { return IsFire; }
    bool isDead() const { return IsDead; }

    void Start() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    // Raised once, when he dies.
    platform::Event<> Die;

    // Scene data.
    int TypeIndex = 0;                          // animation variant ("Type")
    platform::Ref<platform::Transform> target;  // none: the main player, at start
    float turnSpeed = 5;
    std::vector<std::string> hitLayers;  // names of the layers his shots test; none: the shot layers
    float fireRate = 0.4f;               // seconds between shots
    float destroyTime = 2;               // seconds tracers and hit effects last
    float damage = 2;                    // per shot, before the hit box's multiplier
    float spreadRange = 2;               // degrees of random deviation per axis
    std::string bullet;                  // tracer template
    std::string hitEffect;               // effect template where a shot meets a hit box
    platform::Ref<platform::Transform> bulletspawn;  // muzzle
    std::string fireSound;
    platform::Ref<platform::AudioSource> audioSource;
    // A gunman on his own opens fire while his target is this near and stops when it leaves; 0: he
    // fires only when told (a vehicle's gunner).
    float attackRange = 0;

private:
    platform::Routine AttackRoutine();
    void TurnToTarget(float dt);
    void Fire();
    platform::Transform& Muzzle() { return bulletspawn ? *bulletspawn : transform(); }

    platform::Ref<platform::Animator> anim;
    bool IsFire = false;
    bool IsDead = false;
    double tempTime = 0;  // game clock of the next shot
    glm::vec3 bulletRotation{0};
    uint32_t hitMask = 0;
};
