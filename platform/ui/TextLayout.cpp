/*
 * Turns a UTF-8 string into placed glyphs in three stages: decode to codepoints, cut those into
 * line ranges, then position each range by alignment. Both the cutting and the placing measure
 * with the same advance and kerning rules, and they must stay in step or lines would break at one
 * width and be drawn at another. Positions run right and down from the box's top left. Best fit
 * repeats the whole process at different sizes and reads only whether the result fits.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Font.h"

namespace platform {

void TextLayout::Decode(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    out.reserve(s.size());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            // Dropping the carriage return makes a CR LF pair count as one line break.
            if (c != '\r') out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's high bits give the number of continuation bytes, and -1 marks a byte
        // that cannot lead. For C3 A9, extra is 1, the lead leaves 3, and 3 * 64 + 0x29 gives
        // U+00E9.
        int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra > 0 ? (c & (0x3Fu >> extra)) : 0;
        bool ok = extra > 0 && i + size_t(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Only one byte is skipped, so decoding picks up again at the next byte even when a
        // sequence is cut short.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
}

namespace {
bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }
}  // namespace

TextLayoutResult TextLayout::Layout(Font& font, std::string_view utf8, const TextSettings& s) {
    // Kept per thread so that the repeated layouts of a best fit reuse its storage.
    thread_local std::vector<uint32_t> cps;
    Decode(utf8, cps);
    TextLayoutResult r;
    r.size = s.size;
    const float size = s.size;
    const float lineHeight = font.LineHeight(size) * s.lineSpacing;
    const float digit = font.DigitAdvance(size);
    const bool wrap = s.wrap && s.width > 0;

    auto advanceOf = [&](uint32_t c) {
        return s.tabularDigits && IsDigit(c) ? digit : font.Advance(c, size);
    };
    auto kernOf = [&](uint32_t a, uint32_t b) {
        // Kerning beside a digit would shift the fixed cells as a number changes.
        if (s.tabularDigits && (IsDigit(a) || IsDigit(b))) return 0.0f;
        return font.Kern(a, b, size);
    };

    // Break into lines of codepoint ranges first, then place each line with its alignment.
    struct Range {
        size_t begin, end;  // [begin, end) in cps, trailing spaces excluded from width
        float width;
    };
    std::vector<Range> lines;
    // Ink width of [b, e): trailing spaces do not count.
    auto widthOf = [&](size_t b, size_t e) {
        float w = 0, ink = 0;
        for (size_t k = b; k < e; ++k) {
            if (k > b) w += kernOf(cps[k - 1], cps[k]);
            w += advanceOf(cps[k]);
            if (cps[k] != ' ') ink = w;
        }
        return ink;
    };
    // Unlike widthOf this counts trailing spaces, since the next character starts after them.
    auto penOf = [&](size_t b, size_t e) {
        float w = 0;
        for (size_t k = b; k < e; ++k) w += (k > b ? kernOf(cps[k - 1], cps[k]) : 0.0f) + advanceOf(cps[k]);
        return w;
    };
    size_t lineStart = 0;
    float pen = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        uint32_t c = cps[i];
        if (c == '\n') {
            lines.push_back({lineStart, i, widthOf(lineStart, i)});
            lineStart = i + 1;
            pen = 0;
            continue;
        }
        pen += (i > lineStart ? kernOf(cps[i - 1], c) : 0.0f) + advanceOf(c);
        // Spaces never cause a break, so they may hang past the edge. The loop repeats because the
        // part moved down can still be too wide, and i > lineStart leaves at least one character
        // on each line, so it ends even in a tiny box. With advances of 10 and width 45, "aa bbb"
        // reaches 50 at the second b; "aa" becomes a line and pen restarts at 20.
        while (wrap && c != ' ' && pen > s.width && i > lineStart) {
            size_t space = SIZE_MAX;
            for (size_t k = i; k-- > lineStart;)
                if (cps[k] == ' ') {
                    space = k;
                    break;
                }
            // A space at the very start of the line is no break point, as it would leave an empty
            // line.
            if (space != SIZE_MAX && space > lineStart) {
                lines.push_back({lineStart, space, widthOf(lineStart, space)});
                lineStart = space + 1;
                while (lineStart < i && cps[lineStart] == ' ') ++lineStart;
            } else {
                // One word wider than the box: break it between characters.
                lines.push_back({lineStart, i, widthOf(lineStart, i)});
                lineStart = i;
            }
            pen = penOf(lineStart, i + 1);
        }
    }
    // Runs for empty text too, which therefore has one line and its height; a final newline
    // likewise adds an empty line.
    lines.push_back({lineStart, cps.size(), widthOf(lineStart, cps.size())});

    // The anchors are ordered row by row: MiddleRight is 5, giving column 2 and row 1.
    int h = int(s.alignment) % 3, v = int(s.alignment) / 3;
    r.height = lineHeight * float(lines.size());
    // Text taller than the box gets a negative top when centred or bottom-aligned, and so starts
    // above the box.
    float top = v == 0 ? 0 : v == 1 ? (s.height - r.height) * 0.5f : s.height - r.height;
    float ascent = font.Ascent(size);
    r.glyphs.reserve(cps.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        const Range& L = lines[li];
        r.width = std::max(r.width, L.width);
        float x = h == 0 ? 0 : h == 1 ? (s.width - L.width) * 0.5f : s.width - L.width;
        float baseline = top + lineHeight * float(li) + ascent;
        TextLine out{r.glyphs.size(), 0, L.width};
        uint32_t p = 0;
        for (size_t k = L.begin; k < L.end; ++k) {
            uint32_t c = cps[k];
            // Zero means no previous character, so a line's first glyph is not kerned against the
            // line before.
            if (p) x += kernOf(p, c);
            float adv = advanceOf(c);
            if (c != ' ') {
                // A digit sits centred in its tabular cell.
                float inset = s.tabularDigits && IsDigit(c) ? (adv - font.Advance(c, size)) * 0.5f : 0.0f;
                r.glyphs.push_back({c, font.Slot(c), x + inset, baseline});
            }
            x += adv;
            p = c;
        }
        out.count = r.glyphs.size() - out.first;
        r.lines.push_back(out);
    }
    // Absorbs float rounding, so text exactly as large as its box still fits.
    const float slack = 0.01f;
    r.fits = r.height <= s.height + slack && (wrap || s.width <= 0 || r.width <= s.width + slack);
    if (wrap) {
        // A wrapped line can still be too wide when a single character exceeds the box.
        for (auto& L : r.lines) r.fits = r.fits && L.width <= s.width + slack;
    }
    return r;
}

TextLayoutResult TextLayout::BestFit(Font& font, std::string_view utf8, TextSettings s, int minSize,
                                     int maxSize) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    int lo = minSize, hi = maxSize, best = minSize;
    // Fitting is monotonic in size for a fixed box, so a binary search finds the largest that fits.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        s.size = float(mid);
        if (Layout(font, utf8, s).fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // The last size tried may have failed, so the chosen one is laid out again. If 30 is the
    // largest fit in 10 to 40, the tries are 25, 33, 29, 31 and 30.
    s.size = float(best);
    return Layout(font, utf8, s);
}

}  // namespace platform
