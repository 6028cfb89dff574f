#pragma once
// The 32 collision layers: their names (data/physics.json) and the matrix of layer pairs that do not
// collide. The physics world asks it for every candidate pair; game code turns names into masks
// for queries. Loading reports the file, the key and what was expected; a bad file changes nothing.
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/data/DataError.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class PhysicsLayers {
public:
    // The built-in layers (Default, TransparentFX, Ignore Raycast, Water, UI), every pair colliding.
    PhysicsLayers();

    bool Load(const std::filesystem::path& file, DataErrors& errors);
    // data/physics.json of the data folder (whose names scenes use too: LayerNames::OfDataFolder).
    bool LoadDefault(DataErrors& errors);

    int NameToLayer(std::string_view name) const;     // -1 when no layer has that name
    const std::string& LayerToName(int layer) const;  // "" for unnamed or out of range
    // A mask of the named layers; unknown names add nothing (and are logged once).
    uint32_t GetMask(std::initializer_list<std::string_view> names) const;
    uint32_t GetMask(std::span<const std::string> names) const;  // names read from data
    const std::array<std::string, kLayerCount>& names() const { return names_; }

    bool Collide(int a, int b) const {
        return a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && ((collides_[a] >> b) & 1u);
    }
    void SetCollide(int a, int b, bool collide);
    // The layers that `layer` collides with, as a mask.
    uint32_t CollisionMask(int layer) const {
        return layer >= 0 && layer < kLayerCount ? collides_[layer] : 0;
    }

private:
    std::array<std::string, kLayerCount> names_;
    std::array<uint32_t, kLayerCount> collides_;
};

}  // namespace platform
