#pragma once
// The data checker's rule for data/catalogue.json: the file must load through the catalogue's field
// list, its stored keys must be unique and clear of every key the rest of the game stores under
// (two records sharing a key would overwrite each other's saved counts), and every icon it names must
// be a picture the game can find. The program registers CheckCatalogueFile with its data checker for
// "catalogue.json" at start-up, before `orvane --check-data` runs the checker; the checker lives in
// the program layer, which the game never uses.
#include <filesystem>
#include <string>

#include "game/inventory/InventoryDetail.h"
#include "platform/data/DataPaths.h"

namespace Orvane::Inventory {

// Icons are looked up where the interface finds pictures (hand-made ones in data/textures, then the
// ones tools/icongen paints at build time); an empty name shows no icon and is allowed.
inline void CheckCatalogueIcons(const InventoryDetail& catalogue, const std::string& file,
                                platform::DataErrors& errors) {
    auto check = [&](const std::string& name, const std::string& pointer) {
        if (!name.empty() && !platform::DataPaths::Picture(name))
            errors.push_back({file, pointer,
                              "no picture \"" + name + "\" in data/textures or in " +
                                  platform::DataPaths::GeneratedPictures().string() + " (tools/icongen)"});
    };
    for (size_t i = 0; i < catalogue.ivList.size(); ++i) {
        const Details& d = catalogue.ivList[i];
        const std::string at = "/ivList/" + std::to_string(i);
        check(d.ivSprite, at + "/ivSprite");
        for (size_t j = 0; j < d.upgradeList.size(); ++j)
            check(d.upgradeList[j].Icon, at + "/upgradeList/" + std::to_string(j) + "/Icon");
    }
    for (size_t i = 0; i < catalogue.vehicles.size(); ++i)
        check(catalogue.vehicles[i].icon, "/vehicles/" + std::to_string(i) + "/icon");
}

// Checks one catalogue file; the problems are appended to `errors`.
inline void CheckCatalogueFile(const std::filesystem::path& file, platform::DataErrors& errors) {
    size_t before = errors.size();
    auto catalogue = InventoryDetail::LoadFile(file.string(), errors);
    if (catalogue) {
        catalogue->CheckContent(platform::DataPaths::Relative(file), errors);
        CheckCatalogueIcons(*catalogue, platform::DataPaths::Relative(file), errors);
    } else if (errors.size() == before)
        errors.push_back({platform::DataPaths::Relative(file), "", "the item catalogue could not be loaded"});
}

}  // namespace Orvane::Inventory
