/*
 * Turns one TrueType file into what text layout and drawing need. Loading gives each supported
 * codepoint a slot, and that index is the shared key: advances, lookup tables and the glyphs of
 * each baked atlas are all ordered by it. Metrics stay in font units and are scaled per request,
 * so they serve any size, while bitmaps are baked per whole pixel size when first asked for.
 * Kerning pairs and atlases then stay cached as long as the font lives.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <spdlog/spdlog.h>

#include "platform/ui/UITextures.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace platform {

struct Font::Info {
    stbtt_fontinfo font;
};

namespace {
// Symbols beyond Latin-1 that the game's texts use.
constexpr uint32_t kExtras[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                                0x20AC, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2713};
}  // namespace

// Defined here because the unique_ptr to Info can only be destroyed where Info is a complete type.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        spdlog::error("ui: cannot open font {}", path);
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    // stb_truetype keeps pointers into these bytes instead of copying them, so data_ must stay
    // unchanged for as long as info_ is used.
    f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f->info_ = std::make_unique<Info>();
    if (f->data_.size() < 12 || stbtt_GetFontOffsetForIndex(f->data_.data(), 0) < 0 ||
        !stbtt_InitFont(&f->info_->font, f->data_.data(), stbtt_GetFontOffsetForIndex(f->data_.data(), 0))) {
        spdlog::error("ui: {} is not a TrueType font", path);
        return nullptr;
    }
    stbtt_fontinfo& info = f->info_->font;
    f->emScale_ = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    stbtt_GetFontVMetrics(&info, &f->ascent_, &f->descent_, &f->lineGap_);
    std::fill(std::begin(f->latinSlot_), std::end(f->latinSlot_), -1);
    auto add = [&](uint32_t cp) {
        // Glyph index 0 means the face lacks the character: it gets no slot, and Slot() answers
        // with the one for '?'. Space skips the test and always gets a slot.
        if (cp > 32 && stbtt_FindGlyphIndex(&info, int(cp)) == 0) return;
        int slot = int(f->codepoints_.size());
        f->codepoints_.push_back(cp);
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, int(cp), &adv, &lsb);
        f->advance_.push_back(adv);
        if (cp < 256)
            f->latinSlot_[cp] = slot;
        else
            f->slotOf_[cp] = slot;
    };
    for (uint32_t cp = 32; cp < 127; ++cp) add(cp);
    for (uint32_t cp = 160; cp < 256; ++cp) add(cp);
    for (uint32_t cp : kExtras) add(cp);
    f->question_ = f->latinSlot_[size_t('?')];
    for (uint32_t d = '0'; d <= '9'; ++d)
        f->digitAdvance_ = std::max(f->digitAdvance_, f->advance_[f->Slot(d)]);
    return f;
}

int Font::Slot(uint32_t cp) const {
    if (cp < 256) {
        int s = latinSlot_[cp];
        return s >= 0 ? s : question_;
    }
    auto it = slotOf_.find(cp);
    return it == slotOf_.end() ? question_ : it->second;
}

float Font::Kern(uint32_t a, uint32_t b, float size) const {
    // The pair is ordered, first codepoint in the high half. The cached value is in font units, so
    // one entry serves every size.
    uint64_t key = (uint64_t(a) << 32) | b;
    auto it = kern_.find(key);
    if (it == kern_.end())
        it = kern_.emplace(key, float(stbtt_GetCodepointKernAdvance(&info_->font, int(a), int(b)))).first;
    return it->second * Scale(size);
}

const Font::Atlas& Font::AtlasFor(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 6, 96);
    if (auto it = atlases_.find(pixelSize); it != atlases_.end()) return *it->second;
    auto atlas = std::make_unique<Atlas>();
    atlas->pixelSize = pixelSize;
    // Side from the glyph count and size, with room for the packer's padding.
    int side = 128;
    // With all 207 codepoints at 20 pixels the estimate is 207 * 23 * 23 * 0.9, about 98553
    // texels: 256 squared is too small, so the side starts at 512.
    while (float(side) * float(side) <
           float(codepoints_.size()) * float(pixelSize + 3) * float(pixelSize + 3) * 0.9f)
        side *= 2;
    std::vector<stbtt_packedchar> packed(codepoints_.size());
    std::vector<int> cps(codepoints_.begin(), codepoints_.end());
    std::vector<uint8_t> pixels;
    for (;; side *= 2) {
        pixels.assign(size_t(side) * size_t(side), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, pixels.data(), side, side, 0, 1, nullptr)) break;
        stbtt_pack_range range{};
        range.font_size = STBTT_POINT_SIZE(float(pixelSize));  // em size, like the layout metrics
        range.array_of_unicode_codepoints = cps.data();
        range.num_chars = int(cps.size());
        range.chardata_for_range = packed.data();
        int ok = stbtt_PackFontRanges(&pc, data_.data(), 0, &range, 1);
        stbtt_PackEnd(&pc);
        // A failed pack means some glyph did not fit, so the next round doubles the side and
        // starts from a blank buffer. Breaking here skips the doubling, which keeps `side` equal
        // to the size of `pixels` for the texture coordinates below.
        if (ok || side >= 4096) break;
    }
    atlas->glyphs.resize(packed.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        atlas->glyphs[i] = {p.xoff,
                            p.yoff,
                            p.xoff2,
                            p.yoff2,
                            float(p.x0) / float(side),
                            float(p.y0) / float(side),
                            float(p.x1) / float(side),
                            float(p.y1) / float(side)};
    }
    UITexture tex;
    tex.width = tex.height = side;
    tex.alphaOnly = true;
    tex.pixels = std::move(pixels);
    atlas->texture = UITextures::Add(std::move(tex));
    // The atlas lives on the heap, so this reference survives both the move into the map and later
    // rehashing.
    const Atlas& ref = *atlas;
    atlases_[pixelSize] = std::move(atlas);
    return ref;
}

}  // namespace platform
