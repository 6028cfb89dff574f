#pragma once
// The guns, the launcher and the knife, drawn side on with the muzzle to the right; long guns lie
// diagonally, muzzle up, to fill the square.
#include <vector>

#include "tools/icongen/IconRecipe.h"

namespace icons {

class WeaponIcons {
public:
    static std::vector<IconRecipe> Recipes();
};

}  // namespace icons
