#pragma once
// A gangster who holds a rooftop: a sniper or a rocket gunner. While the commando is inside his alert
// sphere (StaticEnemyAlert) he turns to face him and aims along a visible line; while his aim ray
// reaches the commando, a red ring marks him and the HUD timer counts down `maxHitTime` seconds.
// Breaking the line of sight, leaving the sphere or killing him resets the count. When it runs out he
// fires every `fireRate` seconds while the commando stays in his aim: a sniper's shot hits at once, a
// rocket gunner launches a rocket (StaticEnemyBullet). He is armoured (an ObjectHealth beside him)
// and dies on its "Death" message, once; the kill reaches the mission through GameSession. While alive
// an off-screen arrow points to him.
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace platform {
class Animator;
class AudioSource;
class LineRenderer;
}  // namespace platform

namespace Orvane {

class OffScreenIndicatorPoint;

class StaticEnemy : public platform::Component {
public:
    enum class Type { Sniper = 0, RPG = 1 };

    StaticEnemy();

    // The alert sphere's report: the commando came in (his transform) or went out.
    void BeginAlert(platform::Transform& target);
    void EndAlert();
    // The reaction to the "Death" message; once.
    void Death();

    bool isAlive() const { return IsAlive; }
    bool timerRunning() const { return isTimerStart; }
    bool timerEnded() const { return isTimerEnd; }
    float exposure() const { return hitTime; }
    const glm::vec3& lineEnd() const { return lineEndPosition; }

    void Start() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    Type enemyType = Type::Sniper;
    bool IsAlert = false;
    platform::Ref<platform::Transform> Target;  // the commando while alert
    float range = 50;                           // the idle aim line's length (the alert sphere sets it)

    // Scene data.
    platform::Ref<platform::Transform> bulletPoint;  // muzzle
    std::string bulletPrefab;                        // the rocket template
    float fireRate = 1;                              // seconds between shots
    float damage = 100;
    platform::Ref<platform::LineRenderer> lineRender;  // the visible aim line
    platform::Ref<platform::GameObject> alertRing;     // put on the commando while aimed at
    float maxHitTime = 5;                              // seconds of exposure before he fires
    std::string fireSound;
    std::string muzzleFlash;  // effect template shown at the muzzle on each shot
    platform::Ref<platform::AudioSource> audioSource;

    static constexpr float kTurnRate = 20;
    static constexpr float kRemoveDelay = 5;
    static constexpr float kFlashLife = 1;  // seconds

private:
    void RotateToTarget(float dt);
    void AttackStep(float dt);
    void Fire(platform::Transform& hit, const glm::vec3& aimedAt);
    void AdvanceTimer(float dt);
    void ResetTimer();
    platform::Transform& LineObject() const;

    platform::Ref<platform::Animator> anim;
    platform::Ref<OffScreenIndicatorPoint> point;
    glm::vec3 lineEndPosition{0};
    double fireTime = 0;  // game clock of the next shot
    bool isTimerEnd = false, isTimerStart = false;
    float hitTime = 0;
    bool IsAlive = true;
};

}  // namespace Orvane

#include "platform/data/EnumTable.h"
ORVANE_ENUM_NAMES(Orvane::StaticEnemy::Type, "StaticEnemy.Type", {{"Sniper", 0}, {"RPG", 1}});
