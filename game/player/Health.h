#pragma once
// The hit points of every fighting character, the player's and each enemy's. Hit boxes, explosions,
// bombs and static enemies call Takedamage; the component publishes `alive`, sets the animation's
// "Dead", tells the enemy's brain through `damaged`, respawns characters that may come back, and for the
// player keeps the health bar current, uses a health pack at a quarter of the maximum and asks the gameplay
// controller for the revive screen at zero. The revive screen calls Respawn; the health pack calls
// UpdateHealth; the health restocker calls HealthGenerate.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform
namespace Orvane {
class ProgressUI;
}
class InputControl;

class Health : public platform::Component {
public:
    void Takedamage(float damage);
    // The hurt flinch (melee blows): trigger "Hurt" unless invincible or a weapon animation is busy.
    void TakedamageReact();
    void Respawn();
    // +30 hit points, at most the larger of 100 and the maximum.
    void HealthGenerate();
    // Adds `value` within [0, maxHealth] and re-arms the low-health reaction.
    void UpdateHealth(float value);
    bool isPlayer() const { return player_ != nullptr; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    float health = 100;  // hit points
    bool Invincible = false;
    bool alive = true;  // health >= 1, recomputed every frame
    bool canRespawn = false;
    platform::Ref<platform::Transform> RespawnLocation;
    std::string hurtSFX;  // sound name, played on every hit
    float maxHealth = 100;
    bool isHealthReminder = false;  // the low-health reaction fired and has not been re-armed
    // The player's health bar; found by the object name "HealthBar" when unset.
    platform::Ref<Orvane::ProgressUI> ui;
    // Every accepted hit, invincible or not (a finite damage): an enemy's brain listens, so a hit turns
    // an unaware enemy on the player.
    platform::Event<> damaged;

private:
    void ShowHealth();

    platform::Ref<platform::Animator> anim;
    platform::Ref<InputControl> player_;
    static constexpr int64_t kUiSearchEvery = 30;  // frames
    int64_t nextUiSearch_ = 0;
};
