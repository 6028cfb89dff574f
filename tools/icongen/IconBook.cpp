/*
 * Joins the icon groups' recipe lists into one, weapons first, then items, upgrades and vehicles,
 * keeping each group's own order and any repeated names.
 */
#include "tools/icongen/IconBook.h"

#include "tools/icongen/ItemIcons.h"
#include "tools/icongen/UpgradeIcons.h"
#include "tools/icongen/VehicleIcons.h"
#include "tools/icongen/WeaponIcons.h"

namespace icons {

std::vector<IconRecipe> IconBook::All() {
    std::vector<IconRecipe> all = WeaponIcons::Recipes();
    for (auto group : {ItemIcons::Recipes(), UpgradeIcons::Recipes(), VehicleIcons::Recipes()})
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

}  // namespace icons
