/*
 * Keeps the UI's textures in one static registry, where an id is the position in the vector plus
 * one, which leaves 0 free to mean no texture. Sprites are decoded at the first request and found
 * by name afterwards, while the disc is computed once. Both are stored through Add, and nothing is
 * removed, so an id stays good for the life of the process.
 */
#include "platform/ui/UITextures.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "platform/data/DataPaths.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace platform {

namespace {
struct Registry {
    std::vector<UITexture> textures;  // id - 1
    std::unordered_map<std::string, uint32_t> sprites;
    uint32_t disc = 0;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

uint32_t UITextures::Add(UITexture texture) {
    // Growth can move the stored textures, so a pointer from Get or GetMutable holds only until
    // the next Add. Keep the id instead.
    R().textures.push_back(std::move(texture));
    return uint32_t(R().textures.size());
}

const UITexture* UITextures::Get(uint32_t id) { return GetMutable(id); }

UITexture* UITextures::GetMutable(uint32_t id) {
    if (id == 0 || id > R().textures.size()) return nullptr;
    return &R().textures[id - 1];
}

size_t UITextures::Count() { return R().textures.size(); }

uint32_t UITextures::Sprite(const std::string& name) {
    auto& r = R();
    if (auto it = r.sprites.find(name); it != r.sprites.end()) return it->second;
    uint32_t id = 0;
    if (!DataPaths::IsSafeName(name)) {
        spdlog::warn("ui: sprite name '{}' is not a valid texture name", name);
    } else if (auto path = DataPaths::Picture(name); !path) {
        spdlog::warn("ui: no picture {}.png in data/textures or {}", name,
                     DataPaths::GeneratedPictures().string());
    } else {
        int w = 0, h = 0, n = 0;
        // The final 4 asks for RGBA whatever channels the file has, so the copy below takes four
        // bytes per pixel: 512 for a 16×8 picture.
        stbi_uc* px = stbi_load(path->string().c_str(), &w, &h, &n, 4);
        if (!px) {
            spdlog::warn("ui: cannot read sprite {}: {}", DataPaths::Relative(*path), stbi_failure_reason());
        } else {
            UITexture t;
            t.width = w;
            t.height = h;
            t.pixels.assign(px, px + size_t(w) * size_t(h) * 4);
            stbi_image_free(px);
            id = Add(std::move(t));
        }
    }
    r.sprites[name] = id;  // a missing sprite is reported once, not every frame
    return id;
}

uint32_t UITextures::Disc() {
    auto& r = R();
    if (r.disc) return r.disc;
    constexpr int kSize = 64;
    UITexture t;
    t.width = t.height = kSize;
    t.alphaOnly = true;
    t.pixels.resize(kSize * kSize);
    const float radius = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            // Gives a soft rim about one pixel wide. Pixel (0, 32) lies about 31.5 from the
            // centre, so its coverage is about 0.996 and its byte 254; corner (0, 0) lies about
            // 44.5 away and clamps to 0.
            float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            t.pixels[size_t(y) * kSize + size_t(x)] = uint8_t(std::lround(coverage * 255));
        }
    r.disc = Add(std::move(t));
    return r.disc;
}

}  // namespace platform
