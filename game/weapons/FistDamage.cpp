/*
 * Turns a trigger contact into a melee blow. OnTriggerEnter lets through only colliders with a
 * Hitmark that is not the owner's, then spawns the blood, plays the sound, and sends the damage
 * and the flinch to the victim. The owner test depends on plyahealth, which Awake fills in when
 * the data leaves it unset.
 */
#include "game/weapons/FistDamage.h"

#include <spdlog/spdlog.h>

#include "game/player/Health.h"
#include "game/weapons/Hitmark.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Collider.h"

// The search starts at the parent, so a Health on this very object is not considered. If no
// ancestor has one, plyahealth stays null and the owner test in OnTriggerEnter is skipped.
void FistDamage::Awake() {
    if (plyahealth) return;
    for (platform::Transform* t = transform().parent(); t; t = t->parent())
        if (auto* h = t->gameObject().GetComponent<Health>()) {
            plyahealth = h;
            return;
        }
}

void FistDamage::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& struck = other.gameObject();
    Hitmark* mark = struck.GetComponent<Hitmark>();
    if (!mark) return;
    // The owner's own body: its hit boxes carry its Health, and its own object is never a target.
    if (plyahealth && (mark->HealthScript.get() == plyahealth.get() || &struck == &plyahealth->gameObject()))
        return;
    // Counted per hit box entered, past both filters: a swing that enters the arm and then the
    // chest of one character is two blows, each with its own damage.
    ++blows_;
    Bleed();
    if (!SFXHit.empty())
        if (auto* audio = platform::AudioSystem::Current())
            audio->PlayClipAtPoint(audio->GetClip(SFXHit), transform().position(), 1.0f);
    // The damage goes before the flinch, so the reaction runs with the blow already dealt. The
    // default 25 arrives as 100 on a head box with multiplier 4 and as 15 on an arm with 0.6.
    mark->ApplyDamage(damage);
    // A hit box that belongs to no character (a dummy, a prop) has nobody to flinch.
    if (Health* h = mark->HealthScript.get()) h->TakedamageReact();
}

// A template that fails once is not tried again by this volume, which keeps the log to one warning
// instead of one per blow. The sound and the damage do not depend on it.
void FistDamage::Bleed() {
    if (bloodfx.empty() || bloodMissing_) return;
    platform::DataErrors errors;
    platform::GameObject* fx = platform::SceneLoader::InstantiateTemplate(world(), bloodfx, nullptr, errors);
    if (!fx) {
        spdlog::warn("FistDamage '{}': no usable effect template \"{}\"; blows land without it",
                     gameObject().name, bloodfx);
        bloodMissing_ = true;
        return;
    }
    fx->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    world().Destroy(*fx, bloodLife);
}

void FistDamage::Describe(platform::Fields& f) {
    f.Field("plyahealth", plyahealth, {.doc = "the owner's Health; the nearest ancestor's when unset"});
    f.Field("SFXHit", SFXHit, {.doc = "sound of a landed blow"});
    f.Field("damage", damage, {.min = 0, .doc = "hit points before the hit box's multiplier"});
    f.Field("bloodfx", bloodfx, {.doc = "effect template spawned where the blow lands"});
    f.Field("bloodLife", bloodLife, {.min = 0, .aboveMin = true, .doc = "seconds the effect lives"});
}
