#pragma once
// What a blow hands a breakable object (ObjectHealth): how much, from how far, and which weapon, so
// that armoured things can refuse what does not hurt them.
#include "game/common/Enum.h"

namespace Orvane {

struct Damage {
    float value = 0;
    float distance = 1;
    Enum::InventoryType weapon = Enum::InventoryType::Pistol;
};

}  // namespace Orvane
