/*
 * Collects damage in health and leaves the consequences to Update. Takedamage only subtracts; each
 * Update sets the skins from Exploded, lights the fire and calls EmitExplosion when health is
 * below 0. Several hits between two updates therefore lead to a single explosion. The skins are
 * set before that test, so the burnt model appears one update after the blast.
 */
#include "game/weapons/CarHealth.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"

namespace {

// Touches the object only when its state differs, as Update asks every frame; an unset skin is
// skipped.
void Show(const platform::Ref<platform::Transform>& skin, bool on) {
    if (platform::Transform* t = skin.get())
        if (t->gameObject().activeSelf() != on) t->gameObject().SetActive(on);
}

}  // namespace

void CarHealth::Awake() {
    Handles("Takedamage", &CarHealth::Takedamage);
    Handles("EmitExplosion", &CarHealth::EmitExplosion);
}

void CarHealth::Takedamage(float damage) {
    // A NaN would stay in health for good, and since comparisons with it are false the car could
    // neither burn nor explode.
    if (!std::isfinite(damage)) {
        spdlog::warn("CarHealth '{}': refused non-finite damage {}", gameObject().name, damage);
        return;
    }
    health -= damage;
}

void CarHealth::Update() {
    Show(BurntSkin, Exploded);
    Show(DefaultSkin, !Exploded);
    if (health < 50)
        if (platform::GameObject* fire = Fire.get(); fire && !fire->activeSelf()) fire->SetActive(true);
    // In a networked room only the master would send "EmitExplosion", once; there is no networked game yet.
    if (health < 0 && !Exploded) EmitExplosion();
}

void CarHealth::EmitExplosion() {
    if (Exploded) return;
    // Set before the template is tried, so an empty or unusable one still leaves the car wrecked
    // and is not tried again every frame.
    Exploded = true;
    if (Emission.empty()) return;
    platform::Transform& at = SpawnPosition ? *SpawnPosition : transform();
    platform::World& w = world();
    platform::DataErrors errors;
    // Placed before it wakes, so whatever it does on waking happens at the car.
    w.BeginLoadBatch();
    platform::GameObject* blast = platform::SceneLoader::InstantiateTemplate(w, Emission, nullptr, errors);
    if (blast) blast->transform().SetPositionAndRotation(at.position(), at.rotation());
    w.EndLoadBatch();
    if (!blast)
        spdlog::error("CarHealth '{}': no usable explosion template \"{}\"", gameObject().name, Emission);
}

void CarHealth::Describe(platform::Fields& f) {
    f.Field("health", health, {.doc = "hit points"});
    f.Field("Exploded", Exploded);
    f.Field("Fire", Fire, {.doc = "flames, shown below 50"});
    f.Field("Emission", Emission, {.doc = "template created once below 0", .assetFolder = "templates"});
    f.Field("SpawnPosition", SpawnPosition, {.doc = "where the explosion appears; none: the car"});
    f.Field("DefaultSkin", DefaultSkin, {.doc = "the intact model"});
    f.Field("BurntSkin", BurntSkin, {.doc = "the burnt model"});
}
