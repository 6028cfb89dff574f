#pragma once
// One icon the build generates: its picture name (the path under the textures folder, without
// ".png", as data/catalogue.json spells it) and the function that paints it.
#include <functional>
#include <string>

namespace icons {

class IconCanvas;

struct IconRecipe {
    std::string name;  // "icons/pistol"
    std::function<void(IconCanvas&)> paint;
};

}  // namespace icons
