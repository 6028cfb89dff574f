#pragma once
// Drives one enemy foot soldier. Every frame it picks where to go (its patrol points in child order
// with a pause at each, a random roam point, or the player once alerted), drives its nav agent there
// at walk or run speed, turns its model towards the target or its path, works out the turning and
// aiming angles its animation driver (AIAnimStates) passes on, decides whether to crouch and whether
// to fire, and shoots its weapon through the hit boxes. It fires only with a target in range, while
// its sight (AISight) sees the player, its weapon animation is idle and the player has shown
// hostility (GameSession::alertEnemy). Its death is reported once (Killed(), which the gameplay
// controller hands to the mission) and the enemy is removed `removeDelay` seconds later, leaving a
// pick-up crate of its `items` (itemsPrefab) unless IsAvailable holds them back. While alive it is
// marked for the off-screen arrows (an OffScreenIndicatorPoint on the enemy), and the mark goes at its
// death. The headless bot and tests kill an enemy with the "Death" message.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform
class Health;
class WeaponInfo;

class TDKAI_Brain : public platform::Component {
public:
    TDKAI_Brain();

    // An enemy started (the running mission counts it among those a kill alerts).
    static platform::Event<TDKAI_Brain*>& Spawned();
    // An enemy died; raised once per enemy.
    static platform::Event<TDKAI_Brain*>& Killed();

    void Awake() override;
    void Start() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    // Turns the enemy on the main player, once: it heads for the player and runs at 7.
    void Alert();
    bool isCalled() const { return IsCalled; }
    // The next patrol point, or a roam step without patrol points.
    void SetWayPoint();
    void SetWaypointIndex(int index);
    bool IsDead() const;
    void OnDeath();

    platform::Ref<platform::Transform> waypoint;  // current destination
    platform::Ref<platform::Transform> Target;    // the player, once noticed or alerted
    platform::Ref<platform::Transform> Gun;       // the weapon model (carries a WeaponInfo)
    platform::Ref<platform::Transform> HandPosition;
    bool GunIsRifle = true;
    float AudioVolume = 1;
    std::string MuzzleFlash, hitEffect, missEffect, BrickEffect, MetalEffect, woodEffect, waterEffect,
        glassEffect, dirtEffect;  // effect templates
    float missEffectDestroyTime = 1;
    platform::Ref<Health> health;
    float wanderRadius = 10;
    float wanderTimer = 5;
    float DistanceToTarget = 10;
    float DistanceToWaypoint = 2;
    float walkSpeed = 2;
    float RunSpeed = 5;
    float turnSpeed = 5;
    float OffsetX = 0, OffsetXcrouch = 0, OffsetY = 0, OffsetYcrouch = 0, OffsetXAngle = 0;
    float ShootingRange = 40;
    float RunningRange = 20;
    bool canCover = false;
    float instantaneousSpeed = 0;
    float Angle = 0, AngleY = 0, Turn = 0;
    bool aimMode = false, crouchMode = false, fireMode = false;
    platform::Ref<platform::Transform> Player;  // the animated model
    platform::Ref<platform::Transform> waypointParent;
    int wayPointIndex = 0;
    bool IsAlert = false;   // the sight sees the player (AISight writes it every frame)
    float removeDelay = 5;  // seconds from the reported death to OnDeath
    float wayPointCoverTime = 5;
    std::string itemsPrefab;                         // pick-up template left on death
    std::vector<Orvane::Enum::InventoryType> items;  // the pick-up's contents; empty: no drop
    bool IsAvailable = false;                        // holds the drop back

    static constexpr float kAlertRunSpeed = 7;
    static constexpr float kShotRange = 1000;
    static constexpr float kPushForce = 500;

private:
    void Death();
    void OnHurt();
    void ReportDeath();
    void DropItems();
    platform::Transform& Model();
    void SendAgent(const glm::vec3& point);
    float RemainingDistance() const;
    void ChangePosition(float dt);
    void DetectRotationAngle(float dt);
    void DetectRotationY();
    void DetectTurnAngle();
    void RotationFunc(float dt);
    void DetectDirection();
    void DetectSpeed(float dt);
    void AggresiveTasks(float dt);
    void ShotDetection(const char* stateName, float dt);
    void Shoot();
    void SpawnEffect(const std::string& name, const glm::vec3& at, const glm::quat& rotation);
    void SpeedChange();
    void DetectArea();
    void Freeroam(float dt);

    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::NavMeshAgent> Agent;
    platform::Ref<WeaponInfo> MyWeapon;
    uint32_t hitMask = 0;
    bool isDeathDone = false;
    bool IsCalled = false;
    bool killedByMessage_ = false;
    int deadFrames_ = 0;
    float coverTimer = 0;
    float timer = 0;
    glm::vec3 newPos{0}, lastPos_{0}, MoveTarget{0};
    glm::vec3 requested_{0};
    bool hasRequest_ = false;
    bool started_ = false;
};
