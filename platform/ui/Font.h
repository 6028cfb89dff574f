#pragma once
// One TrueType face (DejaVu Sans or its bold cut) read with stb_truetype: metrics for laying text out
// at any size in canvas units, and glyph atlases baked on demand at whole pixel sizes for drawing
// crisp text at the size it appears on screen. Covers printable ASCII, Latin-1 and a few symbols
// the game's texts use (€, •, …, dashes, quotes, arrows); any other character shows as '?'.
// Fonts are shared process-wide through FontLibrary.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class Font {
public:
    struct Glyph {             // one packed glyph of an atlas, pixels at the atlas's size
        float x0, y0, x1, y1;  // box relative to the pen on the baseline, y down
        float u0, v0, u1, v1;  // texture rectangle 0..1
    };
    struct Atlas {
        int pixelSize = 0;
        uint32_t texture = 0;       // UITextures id
        std::vector<Glyph> glyphs;  // by glyph slot (see Slot)
    };

    // Null (and a log line naming the file) when the file is missing or is not a font.
    static std::unique_ptr<Font> Load(const std::string& path);
    ~Font();

    // Metrics at `size` (the em size in canvas units), y down from the baseline.
    float Ascent(float size) const { return ascent_ * Scale(size); }
    float Descent(float size) const { return -descent_ * Scale(size); }  // positive below the baseline
    float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * Scale(size); }
    float Advance(uint32_t codepoint, float size) const {
        return float(advance_[Slot(codepoint)]) * Scale(size);
    }
    float Kern(uint32_t a, uint32_t b, float size) const;
    // The widest digit's advance: the cell every digit takes with tabular figures.
    float DigitAdvance(float size) const { return float(digitAdvance_) * Scale(size); }

    // The glyph slot drawn for a codepoint ('?' when the font set lacks it).
    int Slot(uint32_t codepoint) const;
    // The atlas for a pixel size (clamped to 6..96); baked on first use.
    const Atlas& AtlasFor(int pixelSize);

private:
    Font() = default;
    float Scale(float size) const { return size * emScale_; }

    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    float emScale_ = 0;  // 1 / units per em
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::vector<uint32_t> codepoints_;  // slot → codepoint
    std::vector<int> advance_;          // slot → font units
    int digitAdvance_ = 0;
    int question_ = 0;
    std::unordered_map<uint32_t, int> slotOf_;  // codepoints above 255
    int latinSlot_[256];
    mutable std::unordered_map<uint64_t, float> kern_;  // pair → font units
    std::unordered_map<int, std::unique_ptr<Atlas>> atlases_;
};

}  // namespace platform
