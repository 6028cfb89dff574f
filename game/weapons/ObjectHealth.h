#pragma once
// The hit points of breakable things and of the armoured enemies (gunners, helicopters, snipers,
// rocket gunners): only the listed weapons hurt it unless every weapon does, an optional bar shows
// what is left (the healthFiller, else the fill of an FloatingHealthBar on the same object), and at zero
// the object is told "Death" (breakables explode, enemies fall).
#include <vector>

#include "game/common/Enum.h"
#include "game/weapons/Damage.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
}

namespace Orvane {

class ObjectHealth : public platform::Component {
public:
    void TakeDamage(const Damage& damage);
    // Whether `weapon` can hurt this object at all.
    bool Accepts(Enum::InventoryType weapon) const;
    bool isAlive() const { return IsAlive; }
    float health() const { return Health; }
    void Describe(platform::Fields& f) override;

    bool godMode = false;
    bool allWeapons = false;
    std::vector<Enum::InventoryType> WeaponList{Enum::InventoryType::AWP48, Enum::InventoryType::AWP,
                                                Enum::InventoryType::RPG};
    float Health = 100;
    platform::Ref<platform::Image> healthFiller;  // none: an FloatingHealthBar's fill on this object
    bool IsAlive = true;
    float maxHealth = 0;  // 0: learnt from the first hit
};

}  // namespace Orvane
