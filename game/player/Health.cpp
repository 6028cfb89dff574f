#include "game/player/Health.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/player/InputControl.h"
#include "game/services/AdsManager.h"
#include "game/ui/ProgressUI.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

void Health::Awake() {
    Handles("Takedamage", &Health::Takedamage);
    Handles("TakedamageReact", &Health::TakedamageReact);
    Handles("Respawn", &Health::Respawn);
    Handles("HealthGenerate", &Health::HealthGenerate);
}

void Health::Start() {
    player_ = gameObject().GetComponent<InputControl>();
    if (player_)
        if (Generic* g = Generic::Instance(); g && g->gameData.SelectedMission().No == 1)
            health += 2 * health;
    maxHealth = health;
    anim = gameObject().GetComponent<platform::Animator>();
    if (!anim) anim = gameObject().GetComponentInChildren<platform::Animator>(true);
    alive = health >= 1;
}

void Health::Update() {
    alive = health >= 1;
    if (anim) anim->SetBool("Dead", health < 1);
    if (canRespawn) {
        // While dead a call is added every frame; the first one to run revives, and the next frame
        // (alive again) cancels the rest, so exactly one respawn happens 5 s after death.
        if (alive)
            CancelInvoke("Respawn");
        else
            Invoke("Respawn", 5.0f, [this] { Respawn(); });
    }
    if (!player_) return;
    // The HUD's bar is hidden behind the mission's opening, and a look-up sees active objects
    // only: look again now and then until it shows (a scene without one costs a search a second).
    if (!ui && world().time().frameCount >= nextUiSearch_) {
        nextUiSearch_ = world().time().frameCount + kUiSearchEvery;
        if (platform::GameObject* o = world().Find("HealthBar")) ui = o->GetComponent<Orvane::ProgressUI>();
    }
    ShowHealth();
    if (health < 1) {
        Orvane::GameSession::Current().playerDown.Raise();
        if (isHealthReminder) {
            AdsManager::CustomEvent("Health_is_Zero");
            isHealthReminder = false;
        }
    } else if (!isHealthReminder && maxHealth > 0 && health / maxHealth <= 0.25f) {
        isHealthReminder = true;
        player_->UseHealthPack();
    }
}

void Health::ShowHealth() {
    if (ui) ui->Show(health, maxHealth);
}

void Health::Takedamage(float damage) {
    // A NaN health is neither alive nor "Dead", so nothing would ever revive the character.
    if (!std::isfinite(damage)) {
        spdlog::warn("Health '{}': refused non-finite damage {}", gameObject().name, damage);
        return;
    }
    if (!Invincible) {
        health -= damage;
        if (!hurtSFX.empty())
            if (auto* audio = platform::AudioSystem::Current())
                audio->PlayClipAtPoint(audio->GetClip(hurtSFX), transform().position(), 0.7f);
        if (player_) {
            ShowHealth();
        } else {
            Orvane::GameSession::Current().enemyAlert.Raise(true);
        }
    }
    damaged.Raise();
}

void Health::TakedamageReact() {
    if (Invincible || !anim || anim->GetFloat("BZWep") != 0) return;
    anim->SetTrigger("Hurt");
}

void Health::Respawn() {
    alive = true;
    if (anim) anim->SetTrigger("Reset");
    health = maxHealth;
}

void Health::HealthGenerate() { health = std::clamp(health + 30.0f, 0.0f, std::max(100.0f, maxHealth)); }

void Health::UpdateHealth(float value) {
    isHealthReminder = false;
    health = std::clamp(health + value, 0.0f, maxHealth);
    ShowHealth();
}

void Health::Describe(platform::Fields& f) {
    f.Field("health", health, {.doc = "hit points at start"});
    f.Field("Invincible", Invincible);
    f.Field("canRespawn", canRespawn, {.doc = "comes back 5 s after death"});
    f.Field("RespawnLocation", RespawnLocation);
    f.Field("hurtSFX", hurtSFX, {.doc = "sound name played on every hit"});
    f.Field("ui", ui);
}
