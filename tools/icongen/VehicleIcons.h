#pragma once
// The vehicle screen's cards: the sport bike, the cruiser, the sedan and the cab, side on, facing right.
#include <vector>

#include "tools/icongen/IconRecipe.h"

namespace icons {

class VehicleIcons {
public:
    static std::vector<IconRecipe> Recipes();
};

}  // namespace icons
