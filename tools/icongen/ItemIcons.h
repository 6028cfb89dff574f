#pragma once
// The carried items: health pack, drink, food, shield, key, grenade, bomb, defuse kit and cash.
#include <vector>

#include "tools/icongen/IconRecipe.h"

namespace icons {

class ItemIcons {
public:
    static std::vector<IconRecipe> Recipes();
};

}  // namespace icons
