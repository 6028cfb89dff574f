#pragma once
// Every icon tools/icongen draws, by picture name. data/catalogue.json names its icons from this
// list; `orvane --check-data` reports a catalogue icon that no folder holds.
#include <vector>

#include "tools/icongen/IconRecipe.h"

namespace icons {

class IconBook {
public:
    static std::vector<IconRecipe> All();
};

}  // namespace icons
