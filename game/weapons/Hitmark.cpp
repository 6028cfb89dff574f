/*
 * Hands a hit to HealthScript times DamageMultiplier: 25 at 0.6 arrives as 15. The multiplier
 * starts at 0, so a mark nobody configured passes on nothing.
 */
#include "game/weapons/Hitmark.h"

#include "game/player/Health.h"
#include "platform/data/Fields.h"

void Hitmark::ApplyDamage(float value) {
    if (Health* health = HealthScript.get()) health->Takedamage(DamageMultiplier * value);
}

void Hitmark::Describe(platform::Fields& f) {
    f.Field("HealthScript", HealthScript, {.doc = "the Health of the character this part belongs to"});
    f.Field("DamageMultiplier", DamageMultiplier, {.doc = "damage taken per point of a hit"});
}
