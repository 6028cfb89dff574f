#pragma once
// Places the characters of a text in a box: UTF-8 decoding, explicit line breaks, word wrapping at
// spaces (a word longer than the box breaks between characters), 9-way alignment, line spacing,
// tabular figures (every digit takes the widest digit's cell, so counters do not jitter), and
// best fit (the largest whole size between a minimum and a maximum at which the text fits the box).
// Pure and headless: Text draws from its result, tests measure it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/data/EnumTable.h"

namespace platform {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSettings {
    float size = 24;  // em size, canvas units, > 0
    float width = 0;  // box, canvas units
    float height = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       // wrap at the box width; false lets lines run past it
    float lineSpacing = 1;  // multiple of the font's line height
    bool tabularDigits = true;
};

struct PlacedGlyph {
    uint32_t codepoint;
    int slot;        // the font's glyph slot
    float x;         // pen position from the box's left edge, canvas units
    float baseline;  // from the box's top edge, downwards
};

struct TextLine {
    size_t first = 0, count = 0;  // glyph range
    float width = 0;              // without trailing spaces
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;  // spaces are not placed
    std::vector<TextLine> lines;
    float size = 0;    // the size laid out at (best fit may choose it)
    float width = 0;   // widest line
    float height = 0;  // lines × line height
    bool fits = true;  // within the box (width only counts when not wrapping)
};

class TextLayout {
public:
    static TextLayoutResult Layout(Font& font, std::string_view utf8, const TextSettings& settings);
    // The largest whole size in [minSize, maxSize] that fits the box (minSize when none does).
    static TextLayoutResult BestFit(Font& font, std::string_view utf8, TextSettings settings, int minSize,
                                    int maxSize);
    // Decodes UTF-8; malformed bytes read as U+FFFD (drawn as '?').
    static void Decode(std::string_view utf8, std::vector<uint32_t>& out);
};

}  // namespace platform

ORVANE_ENUM_NAMES(platform::TextAnchor, "TextAnchor",
                  {{"UpperLeft", 0},
                   {"UpperCenter", 1},
                   {"UpperRight", 2},
                   {"MiddleLeft", 3},
                   {"MiddleCenter", 4},
                   {"MiddleRight", 5},
                   {"LowerLeft", 6},
                   {"LowerCenter", 7},
                   {"LowerRight", 8}});
