/*
 * Keeps the layer names and a symmetric collision matrix of one 32-bit mask per layer: bit b of
 * row a is set when a and b collide. Load builds a new matrix beside the current one and replaces
 * names and matrix together, only when the file gave no error. Queries for names and masks then
 * read the two arrays.
 */
#include "platform/physics/PhysicsLayers.h"

#include <vector>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/data/DataPaths.h"
#include "platform/data/JsonFields.h"
#include "platform/data/LayerNames.h"

namespace platform {

PhysicsLayers::PhysicsLayers() {
    // Layers not named here, such as 3, keep an empty name.
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    collides_.fill(kAllLayers);
}

namespace {
// data/physics.json: the layer names and the pairs of layers that do not collide.
struct LayersFile {
    LayerNames layers;
    std::vector<std::array<std::string, 2>> ignoredPairs;
    void Describe(Fields& f) {
        layers.Describe(f);
        f.Field("ignoredPairs", ignoredPairs, {.doc = "pairs of layer names that do not collide"});
    }
};
}  // namespace

bool PhysicsLayers::Load(const std::filesystem::path& file, DataErrors& errors) {
    const std::string where = DataPaths::Relative(file);
    // The caller's list may already hold errors from elsewhere, so success is judged by whether it
    // grew.
    const size_t before = errors.size();
    LayersFile read;
    if (!LoadRecord(file.string(), read, errors)) return false;
    read.layers.Check(where, "", errors);
    std::array<uint32_t, kLayerCount> collides;
    collides.fill(kAllLayers);
    for (size_t k = 0; k < read.ignoredPairs.size(); ++k) {
        const auto& [first, second] = read.ignoredPairs[k];
        const int a = read.layers.Find(first);
        const int b = read.layers.Find(second);
        if (a < 0 || b < 0) {
            // If both names are unknown, the message gives the first. The loop goes on, so one
            // load reports every bad pair.
            errors.push_back({where, "/ignoredPairs/" + std::to_string(k),
                              "unknown layer name \"" + (a < 0 ? first : second) + "\""});
            continue;
        }
        // Both rows change to keep the matrix symmetric. For layers 4 and 5, row 4 loses bit 5 and
        // row 5 loses bit 4; for a layer paired with itself both lines clear the same bit.
        collides[a] &= ~(1u << b);
        collides[b] &= ~(1u << a);
    }
    if (errors.size() != before) return false;
    names_ = read.layers.names;
    collides_ = collides;
    return true;
}

bool PhysicsLayers::LoadDefault(DataErrors& errors) {
    return Load(DataPaths::Root() / "physics.json", errors);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, which an empty name would otherwise match.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    // The function returns a reference, so the empty name has to outlive the call.
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? names_[layer] : none;
}

namespace {
// Serves both GetMask overloads, whose elements each convert to string_view. With the built-in
// names, Default and Water give bits 0 and 4, a mask of 17.
template <class Names>
uint32_t MaskOf(const PhysicsLayers& layers, const Names& names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        const int l = layers.NameToLayer(n);
        if (l < 0)
            spdlog::warn("physics: no layer named \"{}\" for a layer mask", std::string(n));
        else
            mask |= 1u << l;
    }
    return mask;
}
}  // namespace

uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    return MaskOf(*this, names);
}

uint32_t PhysicsLayers::GetMask(std::span<const std::string> names) const { return MaskOf(*this, names); }

void PhysicsLayers::SetCollide(int a, int b, bool collide) {
    // Also keeps the shifts below within the 32 bits of a mask.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    } else {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    }
}

}  // namespace platform
