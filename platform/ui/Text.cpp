/*
 * Keeps one cached layout of its string in canvas units and turns it into textured quads in screen
 * pixels. Build takes the box from the RectTransform and BuildAt takes it from the caller; both
 * get their glyph positions from LayoutFor and hand them to Emit. Scale to pixels is applied only
 * in Emit, so a change of screen scale alone reuses the layout when the box keeps its canvas size.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/data/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDrawList.h"

namespace platform {

Text::Text() { colour = uicolours::kText; }

void Text::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("text", text_);
    f.Field("font", font, {.doc = "data/fonts/<name>.ttf"});
    f.Field("fontSize", fontSize, {.min = 1, .max = 400, .doc = "canvas units"});
    f.Field("alignment", alignment);
    f.Field("wrap", wrap);
    f.Field("bestFit", bestFit);
    f.Field("minSize", minSize, {.min = 1, .max = 400, .doc = "canvas units, best fit"});
    f.Field("maxSize", maxSize, {.min = 1, .max = 400, .doc = "canvas units, best fit"});
    f.Field("lineSpacing", lineSpacing, {.min = 0.1, .max = 10});
    f.Field("tabularDigits", tabularDigits);
    f.Field("outline", outline);
    f.Field("outlineColour", outlineColour, {.min = 0, .max = 1});
    f.Field("outlineSize", outlineSize, {.min = 0, .max = 20, .doc = "canvas units"});
    f.Field("shadow", shadow);
    f.Field("shadowColour", shadowColour, {.min = 0, .max = 1});
    f.Field("shadowOffset", shadowOffset, {.doc = "canvas units, y up"});
}

// Returns a reference to the single cached layout, which the next call with another box or setting
// overwrites. Drawing one text at two box sizes in turn therefore lays it out each time.
const TextLayoutResult& Text::LayoutFor(float width, float height) {
    Key k{fontSize, width,   height, lineSpacing, int(alignment),
          minSize,  maxSize, wrap,   bestFit,     tabularDigits};
    // Colours, outline and shadow are not compared, because they change only how the glyphs are
    // drawn and not where they sit.
    if (hasLayout_ && k == key_ && keyText_ == text_ && keyFont_ == font) return layout_;
    key_ = k;
    keyText_ = text_;
    keyFont_ = font;
    hasLayout_ = true;
    Font* f = FontLibrary::Get(font);
    if (!f) {
        // The empty result is cached as well, so the font is not asked for again until the text, a
        // setting or the box changes.
        layout_ = {};
        return layout_;
    }
    TextSettings s;
    s.size = std::max(1.0f, fontSize);
    s.width = width;
    s.height = height;
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.tabularDigits = tabularDigits;
    layout_ =
        bestFit ? TextLayout::BestFit(*f, text_, s, minSize, maxSize) : TextLayout::Layout(*f, text_, s);
    return layout_;
}

const TextLayoutResult& Text::Layout() {
    RectTransform* rt = rectTransform();
    if (!rt) rt = gameObject().GetComponent<RectTransform>();
    // Without a RectTransform the box is a default UIRect.
    UIRect r = rt ? rt->localRect() : UIRect{};
    return LayoutFor(r.w, r.h);
}

void Text::Emit(UIDrawList& out, const TextLayoutResult& r, glm::vec2 topLeft, float pxPerUnit,
                const glm::vec4& c) {
    Font* f = FontLibrary::Get(font);
    if (!f || r.glyphs.empty() || c.a <= 0) return;
    float px = r.size * pxPerUnit;
    const Font::Atlas& atlas = f->AtlasFor(int(std::lround(px)));
    // The atlas is requested at a whole pixel size, and k scales its glyph boxes to the exact one.
    // Size 24 at 1.45 pixels per unit needs 34.8 pixels, so 35 is requested; an atlas of 35 gives
    // k of about 0.994.
    float k = px / float(atlas.pixelSize);
    auto pass = [&](glm::vec2 offset, const glm::vec4& colourOf) {
        for (const PlacedGlyph& g : r.glyphs) {
            const Font::Glyph& gl = atlas.glyphs[size_t(g.slot)];
            glm::vec2 pen = topLeft + glm::vec2(g.x, g.baseline) * pxPerUnit + offset;
            UIRect q{pen.x + gl.x0 * k, pen.y + gl.y0 * k, (gl.x1 - gl.x0) * k, (gl.y1 - gl.y0) * k};
            out.AddQuad(q, {gl.u0, gl.v0, gl.u1 - gl.u0, gl.v1 - gl.v0}, atlas.texture, colourOf);
        }
    };
    // The shadow goes in first, then the outline, then the face, so that the face lies on top.
    // Shadow and outline alpha are multiplied by the text's alpha to fade together: 0.6 under a
    // half-transparent text becomes 0.3.
    if (shadow) {
        glm::vec4 sc = shadowColour;
        sc.a *= c.a;
        // The offset is y up but screen y grows downwards, so (2, -2) lands right and below.
        pass(glm::vec2(shadowOffset.x, -shadowOffset.y) * pxPerUnit, sc);
    }
    if (outline && outlineSize > 0) {
        glm::vec4 oc = outlineColour;
        oc.a *= c.a;
        float o = outlineSize * pxPerUnit;
        // Unit directions, with 0.7071 on the diagonals, keep all eight copies at the same
        // distance from the face.
        static const glm::vec2 kDirs[8] = {{1, 0},
                                           {-1, 0},
                                           {0, 1},
                                           {0, -1},
                                           {0.7071f, 0.7071f},
                                           {-0.7071f, 0.7071f},
                                           {0.7071f, -0.7071f},
                                           {-0.7071f, -0.7071f}};
        for (const glm::vec2& d : kDirs) pass(d * o, oc);
    }
    pass({0, 0}, c);
}

void Text::Build(UIDrawList& out, const Canvas& canvas) {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    const UIRect& local = rt->localRect();
    const TextLayoutResult& r = LayoutFor(local.w, local.h);
    const UIRect& world = rt->rect();
    // Canvas y points up, so the top edge is yMax, while baselines count down from it.
    glm::vec2 topLeft = canvas.CanvasToScreen(glm::vec2(world.x, world.yMax()));
    // Non-uniform scale squeezes the box; glyphs follow the vertical scale.
    float pxPerUnit = rt->toCanvasScale().y * canvas.scaleFactor();
    Emit(out, r, topLeft, pxPerUnit, DrawColour());
}

void Text::BuildAt(UIDrawList& out, const UIRect& box, float pxPerUnit, const glm::vec4& colourMul) {
    if (text_.empty() || pxPerUnit <= 0) return;
    // The box comes in pixels and layout works in canvas units: 300 pixels at 1.5 per unit is a
    // width of 200.
    const TextLayoutResult& r = LayoutFor(box.w / pxPerUnit, box.h / pxPerUnit);
    Emit(out, r, {box.x, box.y}, pxPerUnit, colour * tint() * colourMul);
}

}  // namespace platform
