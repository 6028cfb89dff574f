#pragma once
// The pictures the UI draws with: font atlases, the procedural rounded-corner disc and sprites loaded
// by name (data/textures, then the pictures the build generates). Each has a small id the draw list
// carries and a version that grows when its pixels change, so the render adapter uploads it once and
// again only after a change.
// Process-wide, like the fonts it holds atlases for; used from the game thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct UITexture {
    int width = 0, height = 0;  // pixels
    bool alphaOnly = false;     // A8 (reads as white with the texel as alpha) instead of RGBA8
    std::vector<uint8_t> pixels;
    uint64_t version = 1;
};

class UITextures {
public:
    static uint32_t Add(UITexture texture);
    static const UITexture* Get(uint32_t id);   // null for 0 or an unknown id
    static UITexture* GetMutable(uint32_t id);  // bump `version` after changing pixels
    // The picture <name>.png found by DataPaths::Picture (data/textures, then the generated pictures),
    // loaded once; 0 (and one log line) when the name is unsafe or the file is missing or unreadable.
    static uint32_t Sprite(const std::string& name);
    // A 64×64 anti-aliased white disc: its quarters are the corners of rounded panels.
    static uint32_t Disc();
    static size_t Count();
};

}  // namespace platform
