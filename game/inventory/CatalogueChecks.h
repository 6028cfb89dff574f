#pragma once
// The data checker's rule for data/catalogue.json: the file must load through the catalogue's field
// list, and its stored keys must be unique and clear of every key the rest of the game stores under
// (two records sharing a key would overwrite each other's saved counts). The program calls
// RegisterCatalogueChecks() at start-up, before `orvane --check-data` runs the checker.
#include <filesystem>

#include "game/inventory/InventoryDetail.h"
#include "platform/app/DataChecker.h"
#include "platform/data/DataPaths.h"

namespace Orvane::Inventory {

// Checks one catalogue file; the problems are appended to `errors`.
inline void CheckCatalogueFile(const std::filesystem::path& file, platform::DataErrors& errors) {
    size_t before = errors.size();
    auto catalogue = InventoryDetail::LoadFile(file.string(), errors);
    if (catalogue)
        catalogue->CheckContent(platform::DataPaths::Relative(file), errors);
    else if (errors.size() == before)
        errors.push_back({platform::DataPaths::Relative(file), "", "the item catalogue could not be loaded"});
}

// Kept in this header so that the game library needs nothing of the program layer.
inline void RegisterCatalogueChecks() {
    platform::DataChecker::Register("catalogue.json", CheckCatalogueFile);
}

}  // namespace Orvane::Inventory
