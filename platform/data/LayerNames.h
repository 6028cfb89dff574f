#pragma once
// The names of the 32 collision layers, as the "layers" list of data/physics.json gives them ("" for
// an unused layer). The physics module reads its file through this record (with the pairs of layers
// that do not collide); the scene loader turns an object's "layer" name into its number with the
// data folder's names. Both read the same file the same way, so they cannot disagree.
#include <array>
#include <string>
#include <string_view>

#include "platform/data/DataError.h"

namespace platform {

class Fields;

struct LayerNames {
    static constexpr int kCount = 32;
    std::array<std::string, kCount> names;

    void Describe(Fields& f);
    // Reports a name given to two layers, at the second one.
    void Check(const std::string& file, const std::string& pointer, DataErrors& errors) const;
    int Find(std::string_view name) const;  // -1 for "" and for a name no layer has

    // data/physics.json's names, read again only when the data folder or the file changes. All
    // empty when the file is missing or bad: its own check reports why, and scenes may use numbers.
    static LayerNames OfDataFolder();
};

}  // namespace platform
