#include "platform/physics/PhysicsLayers.h"

#include <fstream>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/data/DataPaths.h"
#include "platform/data/JsonFields.h"

namespace platform {

PhysicsLayers::PhysicsLayers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    collides_.fill(kAllLayers);
}

bool PhysicsLayers::Load(const std::filesystem::path& file, DataErrors& errors) {
    const std::string where = DataPaths::Relative(file);
    const size_t before = errors.size();
    auto fail = [&](std::string pointer, std::string message) {
        errors.push_back(DataError{where, std::move(pointer), std::move(message)});
    };
    nlohmann::json doc;
    if (!ReadJsonFile(file.string(), doc, errors)) return false;
    if (!doc.is_object()) {
        fail("", "expected a JSON object with \"layers\" and \"ignoredPairs\"");
        return false;
    }

    std::array<std::string, kLayerCount> names;
    std::array<uint32_t, kLayerCount> collides;
    collides.fill(kAllLayers);

    const auto layers = doc.find("layers");
    if (layers == doc.end() || !layers->is_array() || layers->size() != kLayerCount) {
        fail("/layers", "expected an array of 32 layer names (\"\" for unused layers)");
        return false;
    }
    for (int i = 0; i < kLayerCount; ++i) {
        const auto& n = (*layers)[i];
        if (!n.is_string()) {
            fail("/layers/" + std::to_string(i), "expected a string");
            continue;
        }
        names[i] = n.get<std::string>();
        for (int j = 0; j < i; ++j)
            if (!names[i].empty() && names[j] == names[i])
                fail("/layers/" + std::to_string(i), "layer name \"" + names[i] + "\" is used twice");
    }
    auto find = [&](const std::string& name) {
        for (int i = 0; i < kLayerCount; ++i)
            if (!name.empty() && names[i] == name) return i;
        return -1;
    };
    if (const auto pairs = doc.find("ignoredPairs"); pairs != doc.end()) {
        if (!pairs->is_array()) {
            fail("/ignoredPairs", "expected an array of [layer, layer] pairs");
        } else {
            for (size_t k = 0; k < pairs->size(); ++k) {
                const auto& p = (*pairs)[k];
                const std::string ptr = "/ignoredPairs/" + std::to_string(k);
                if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) {
                    fail(ptr, "expected a pair of layer names");
                    continue;
                }
                const int a = find(p[0].get<std::string>());
                const int b = find(p[1].get<std::string>());
                if (a < 0 || b < 0) {
                    fail(ptr, "unknown layer name \"" + p[a < 0 ? 0 : 1].get<std::string>() + "\"");
                    continue;
                }
                collides[a] &= ~(1u << b);
                collides[b] &= ~(1u << a);
            }
        }
    }
    if (errors.size() != before) return false;
    names_ = names;
    collides_ = collides;
    return true;
}

bool PhysicsLayers::LoadDefault(DataErrors& errors) {
    return Load(DataPaths::Root() / "physics.json", errors);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? names_[layer] : none;
}

namespace {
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
