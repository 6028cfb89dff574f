/*
 * Takes weapon damage off an object's Health and reports its end. TakeDamage turns away hits that
 * do not count, subtracts the rest, sends "Death" at zero, then updates the bar if there is one.
 */
#include "game/weapons/ObjectHealth.h"

#include <algorithm>

#include "game/ui/FloatingHealthBar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Fields.h"
#include "platform/ui/Image.h"

namespace Orvane {

// An empty WeaponList without allWeapons accepts nothing. godMode is not looked at here, so a true
// answer does not mean the hit will count.
bool ObjectHealth::Accepts(Enum::InventoryType weapon) const {
    return allWeapons || std::find(WeaponList.begin(), WeaponList.end(), weapon) != WeaponList.end();
}

void ObjectHealth::TakeDamage(const Damage& damage) {
    if (!IsAlive || godMode || !Accepts(damage.weapon)) return;
    Health -= damage.value;
    if (Health <= 0) {
        // Cleared before the message: its handler may set off a blast that reaches this object
        // again, and that nested hit must stop at the first check or "Death" would be sent twice.
        IsAlive = false;
        gameObject().SendMessage("Death");
    }
    // A breakable with an overhead bar and no filler of its own shows its health on that bar.
    if (!healthFiller)
        if (auto* bar = gameObject().GetComponent<FloatingHealthBar>()) healthFiller = bar->filler();
    platform::Image* filler = healthFiller.get();
    if (!filler) return;
    // Adding the hit back gives the health before it: 100 hit for 30 leaves 70, so the maximum
    // becomes 100 and the bar shows 0.7.
    if (maxHealth == 0) maxHealth = Health + damage.value;
    // The clamp matters when a hit takes more than was left and Health goes below zero.
    filler->SetFillAmount(maxHealth > 0 ? std::clamp(Health / maxHealth, 0.0f, 1.0f) : 0.0f);
    if (platform::Transform* parent = filler->transform().parent())
        parent->gameObject().SetActive(Health > 0);
}

void ObjectHealth::Describe(platform::Fields& f) {
    f.Field("godMode", godMode);
    f.Field("allWeapons", allWeapons, {.doc = "every weapon hurts it, not only those listed"});
    f.Field("WeaponList", WeaponList, {.doc = "the weapons that hurt it"});
    f.Field("Health", Health);
    f.Field("healthFiller", healthFiller, {.doc = "optional bar fill; its parent hides at zero"});
    f.Field("IsAlive", IsAlive);
    f.Field("maxHealth", maxHealth, {.min = 0, .doc = "0: the health before the first hit"});
}

}  // namespace Orvane
