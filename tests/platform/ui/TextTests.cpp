/*
 * Lays out strings with the real fonts and checks the glyph positions, line breaks, sizes and
 * decoded characters that come back. Most tests call TextLayout directly with a TextSettings box,
 * and the last goes through a Text widget to the draw list. Expected positions are computed from
 * the font's own metrics instead of fixed pixel values. Spaces take up width but produce no glyph,
 * so glyph indices and counts here skip them.
 */
#include <string>

#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIDrawList.h"

using namespace platform;
using namespace uitest;

namespace {
Font& Regular() {
    Font* f = FontLibrary::Get(FontLibrary::kRegular);
    // Throwing fails the calling test with a clear message instead of dereferencing null.
    if (!f) throw std::runtime_error("data/fonts/DejaVuSans.ttf is missing");
    return *f;
}
std::string LineText(const TextLayoutResult& r, const TextLine& l) {
    std::string s;
    // A line is a range of indices into the shared glyph array. The cast to char keeps only ASCII
    // intact, which is enough for the strings compared here.
    for (size_t i = l.first; i < l.first + l.count; ++i) s += char(r.glyphs[i].codepoint);
    return s;
}
}  // namespace

TEST(UI_Text, BothFontsLoadAndAnUnknownNameFallsBackToRegular) {
    ASSERT_NE(FontLibrary::Get(FontLibrary::kRegular), nullptr);
    ASSERT_NE(FontLibrary::Get(FontLibrary::kBold), nullptr);
    EXPECT_NE(FontLibrary::Get(FontLibrary::kBold), FontLibrary::Get(FontLibrary::kRegular));
    EXPECT_EQ(FontLibrary::Get("NoSuchFont"), FontLibrary::Get(FontLibrary::kRegular));
    EXPECT_EQ(FontLibrary::Get("../etc/passwd"), FontLibrary::Get(FontLibrary::kRegular));
}

TEST(UI_Text, WrapsAtSpacesWithinTheBoxAndKeepsEveryWord) {
    Font& f = Regular();
    TextSettings s;
    s.size = 20;
    s.width = 130;
    s.height = 400;
    const std::string text = "Enemies approach from the north gate quickly";
    TextLayoutResult r = TextLayout::Layout(f, text, s);
    ASSERT_GT(r.lines.size(), 2u);
    // Joining all lines and comparing with the text stripped of spaces catches a word that is
    // lost, repeated or out of order at a break.
    std::string joined;
    for (auto& l : r.lines) {
        EXPECT_LE(l.width, s.width + 0.01f);
        std::string line = LineText(r, l);
        EXPECT_EQ(line.find(' '), std::string::npos);  // spaces are not placed
        joined += line;
    }
    std::string noSpaces;
    for (char c : text)
        if (c != ' ') noSpaces += c;
    EXPECT_EQ(joined, noSpaces);
    // A break falls between words: each line's glyphs are whole words of the text.
    EXPECT_EQ(LineText(r, r.lines[0]), "Enemies");
    EXPECT_TRUE(r.fits);
    // Without wrapping it is one line, wider than the box, and reported as not fitting.
    s.wrap = false;
    TextLayoutResult one = TextLayout::Layout(f, text, s);
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.width, s.width);
    EXPECT_FALSE(one.fits);
}

TEST(UI_Text, AWordWiderThanTheBoxBreaksBetweenCharactersAndNewlinesBreak) {
    Font& f = Regular();
    TextSettings s;
    s.size = 20;
    s.width = 60;
    s.height = 400;
    TextLayoutResult r = TextLayout::Layout(f, "WWWWWWWWWW", s);
    ASSERT_GT(r.lines.size(), 1u);
    size_t total = 0;
    for (auto& l : r.lines) {
        EXPECT_LE(l.width, s.width + 0.01f);
        // An empty line here would mean the breaker emitted a line without taking a character,
        // even though one W may nearly fill the box.
        EXPECT_GT(l.count, 0u);
        total += l.count;
    }
    EXPECT_EQ(total, 10u);
    s.width = 1000;
    // The carriage return leaves no glyph, and the two newlines in a row give an empty third line
    // that still counts towards the height.
    TextLayoutResult lines = TextLayout::Layout(f, "one\ntwo\r\n\nfour", s);
    ASSERT_EQ(lines.lines.size(), 4u);
    EXPECT_EQ(LineText(lines, lines.lines[1]), "two");
    EXPECT_EQ(lines.lines[2].count, 0u);
    EXPECT_FLOAT_EQ(lines.height, 4 * f.LineHeight(20));
}

TEST(UI_Text, NineWayAlignmentPlacesTheBlockInTheBox) {
    Font& f = Regular();
    const float W = 400, H = 200, size = 24;
    TextSettings base;
    base.size = size;
    base.width = W;
    base.height = H;
    const float lineWidth = TextLayout::Layout(f, "Ready", base).lines[0].width;
    const float lh = f.LineHeight(size), ascent = f.Ascent(size);
    for (int a = 0; a < 9; ++a) {
        TextSettings s = base;
        s.alignment = TextAnchor(a);
        TextLayoutResult r = TextLayout::Layout(f, "Ready", s);
        ASSERT_FALSE(r.glyphs.empty());
        // The anchor's remainder by 3 is the column and its quotient is the row, each moving the
        // block by half of the free space. Anchor 5 is column 2, row 1: x is W - lineWidth, and
        // the line is centred vertically.
        float expectX = (a % 3) * (W - lineWidth) * 0.5f;
        float expectBaseline = (a / 3) * (H - lh) * 0.5f + ascent;
        EXPECT_NEAR(r.glyphs[0].x, expectX, 1e-3f) << "anchor " << a;
        EXPECT_NEAR(r.glyphs[0].baseline, expectBaseline, 1e-3f) << "anchor " << a;
    }
}

TEST(UI_Text, TabularDigitsTakeEqualCellsSoCountersDoNotShift) {
    Font& f = Regular();
    TextSettings s;
    s.size = 32;
    s.width = 1000;
    s.height = 100;
    TextLayoutResult a = TextLayout::Layout(f, "11:11 $", s);
    TextLayoutResult b = TextLayout::Layout(f, "08:47 $", s);
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    EXPECT_FLOAT_EQ(a.width, b.width);
    // The colon and the sign after the digits sit at the same place in both.
    EXPECT_FLOAT_EQ(a.glyphs[2].x, b.glyphs[2].x);
    EXPECT_FLOAT_EQ(a.glyphs.back().x, b.glyphs.back().x);
    // Each digit cell is the widest digit's advance.
    EXPECT_NEAR(a.glyphs[1].x - a.glyphs[0].x, f.DigitAdvance(32), 1e-3f);
    // Letters stay proportional: the measure is not blind to glyph widths.
    EXPECT_GT(TextLayout::Layout(f, "WWWW", s).width, TextLayout::Layout(f, "iiii", s).width * 2);
}

TEST(UI_Text, BestFitChoosesTheLargestSizeThatFits) {
    Font& f = Regular();
    TextSettings s;
    s.width = 240;
    s.height = 60;
    const std::string text = "Mission complete: all hostiles down";
    struct Case {
        int min, max;
    };
    // The ranges are inclusive. A result at the minimum may still not fit, so fit is required only
    // above it.
    for (Case c : {Case{10, 40}, {8, 14}, {30, 60}}) {
        TextLayoutResult r = TextLayout::BestFit(f, text, s, c.min, c.max);
        EXPECT_GE(r.size, float(c.min));
        EXPECT_LE(r.size, float(c.max));
        if (r.size > float(c.min)) {
            EXPECT_TRUE(r.fits);
        }
        if (r.size < float(c.max)) {
            TextSettings bigger = s;
            // Sizes are tried in whole steps, so one unit more must fail for the result to be the
            // largest.
            bigger.size = r.size + 1;
            EXPECT_FALSE(TextLayout::Layout(f, text, bigger).fits)
                << "size " << r.size << " was not the largest";
        }
    }
}

TEST(UI_Text, DecodesUtf8AndReplacesMalformedBytes) {
    std::vector<uint32_t> cps;
    struct Case {
        std::string in;
        std::vector<uint32_t> out;
    };
    // 0xFF can never occur in UTF-8, so it becomes one replacement character. E2 82 are the first
    // two of the euro sign's three bytes, and each one is replaced separately.
    const Case cases[] = {
        {"A€b", {'A', 0x20AC, 'b'}},     {"\xC3\xA9", {0xE9}},
        {"x\xFFy", {'x', 0xFFFD, 'y'}},  {"\xE2\x82", {0xFFFD, 0xFFFD}},  // cut short
        {"\xF0\x9F\x98\x80", {0x1F600}},
    };
    for (const Case& c : cases) {
        // The same vector serves all cases, so Decode has to overwrite the previous contents, not
        // append to them.
        TextLayout::Decode(c.in, cps);
        EXPECT_EQ(cps, c.out) << c.in;
    }
    // A character outside the font's set draws as '?'.
    EXPECT_EQ(Regular().Slot(0x1F600), Regular().Slot('?'));
    EXPECT_NE(Regular().Slot(0x20AC), Regular().Slot('?'));
}

TEST(UI_Text, DrawsOneGlyphQuadPerVisibleCharacterPlusOutlinePasses) {
    UIWorld u;
    GameObject& o = u.Rect("label", {100, 100, 400, 60});
    auto& t = o.AddComponent<Text>();
    t.SetText("Cash 1200");
    t.fontSize = 24;
    // Nine characters less the space give eight quads.
    EXPECT_EQ(u.ui.BuildDrawList().quadCount(), 8u);
    const auto& q = u.ui.drawList().commands();
    for (auto& c : q) {
        EXPECT_NE(c.texture, 0u);
        EXPECT_GE(c.rect.x, 100 - 2);  // inside the box (screen y: 720-160 .. 720-100)
        EXPECT_GE(c.rect.y, 560 - 2);
        EXPECT_LE(c.rect.yMax(), 620 + 2);
    }
    t.outline = true;
    // With the outline on, each glyph is drawn nine times: itself and eight outline copies.
    EXPECT_EQ(u.ui.BuildDrawList().quadCount(), 8u * 9u);
    t.outline = false;
    // The outline is switched off first so the shadow's single extra copy per glyph is counted
    // alone.
    t.shadow = true;
    EXPECT_EQ(u.ui.BuildDrawList().quadCount(), 16u);
}
