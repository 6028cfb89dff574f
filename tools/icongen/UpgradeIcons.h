#pragma once
// The upgrade badges: a dark rounded plate with the upgraded quality's symbol and a green rising
// arrow in its corner, so every upgrade reads as one family.
#include <vector>

#include "tools/icongen/IconRecipe.h"

namespace icons {

class UpgradeIcons {
public:
    static std::vector<IconRecipe> Recipes();
};

}  // namespace icons
