#pragma once
// A text in a UI rectangle: font by name (DejaVuSans, DejaVuSans-Bold), size in canvas units,
// colour, 9-way alignment, wrapping, best fit between a minimum and a maximum size, an outline or a
// drop shadow for text over the 3D view, and tabular digits for numbers that count. Game code sets
// `SetText`; the layout is cached until the text, the settings or the rectangle change.
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace platform {

class Font;

class Text : public Graphic {
public:
    std::string font = "DejaVuSans";
    float fontSize = 24;  // canvas units (em), > 0; body text >= 16
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;   // choose the largest size in [minSize, maxSize] that fits
    int minSize = 10;       // canvas units
    int maxSize = 40;       // canvas units
    float lineSpacing = 1;  // multiple of the font's line height
    bool tabularDigits = true;
    bool outline = false;
    glm::vec4 outlineColour{0, 0, 0, 0.85f};
    float outlineSize = 1.5f;  // canvas units
    bool shadow = false;
    glm::vec4 shadowColour{0, 0, 0, 0.6f};
    glm::vec2 shadowOffset{2, -2};  // canvas units, y up

    Text();
    void Describe(Fields& f) override;
    void Build(UIDrawList& out, const Canvas& canvas) override;

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    // The layout for the current rectangle (laid out again only when something changed).
    const TextLayoutResult& Layout();
    // Draws at an explicit screen-pixel box instead of the RectTransform (immediate labels and
    // world-space text use this); `pxPerUnit` converts this text's canvas units to pixels.
    void BuildAt(UIDrawList& out, const UIRect& screenBox, float pxPerUnit, const glm::vec4& colourMul);

private:
    const TextLayoutResult& LayoutFor(float width, float height);
    void Emit(UIDrawList& out, const TextLayoutResult& r, glm::vec2 topLeftPx, float pxPerUnit,
              const glm::vec4& c);

    std::string text_;
    TextLayoutResult layout_;
    // What the cached layout was made for; the text and font are compared in place, so a frame
    // whose text did not change copies no strings.
    struct Key {
        float size, width, height, lineSpacing;
        int alignment, minSize, maxSize;
        bool wrap, bestFit, tabular;
        bool operator==(const Key&) const = default;
    };
    Key key_{};
    std::string keyText_, keyFont_;
    bool hasLayout_ = false;
};

}  // namespace platform
