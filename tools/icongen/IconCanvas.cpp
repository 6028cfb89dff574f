/*
 * Paints an icon as a stack of distance-field shapes and turns them into pixels only at the end.
 * Fill, Detail and Part just append layers, so call order is painting order and a view must be set
 * before the shapes it turns. Render measures the outlined layers, then fits and blends the whole
 * stack pixel by pixel.
 */
#include "tools/icongen/IconCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

namespace icons {

namespace {
constexpr float kOutline = 3.0f;  // pixels of dark line round the silhouette
constexpr float kRim = 1.75f;     // pixels of light rim outside the dark line
const glm::vec4 kOutlineColour = Rgb(0x121417);
const glm::vec4 kRimColour = glm::vec4(0.94f, 0.92f, 0.86f, 0.85f);

// Takes a distance in output pixels and softens the edge over one pixel: -0.5 gives 1, the edge
// itself 0.5, and 0.5 gives 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Premultiplied "over".
void Over(glm::vec4& dst, glm::vec4 colour, float coverage) {
    const float a = colour.a * coverage;
    dst = glm::vec4(glm::vec3(colour) * a, a) + dst * (1 - a);
}
}  // namespace

glm::vec4 Rgb(uint32_t hex, float shade) {
    glm::vec3 c(float((hex >> 16) & 0xff) / 255, float((hex >> 8) & 0xff) / 255, float(hex & 0xff) / 255);
    // A shade of 0.5 halves each channel; 1.2 moves each a fifth of the way to white.
    c = shade <= 1 ? c * shade : c + (glm::vec3(1) - c) * (shade - 1);
    return glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1);
}

void IconCanvas::SetView(float degrees) { viewDegrees_ = degrees; }

Shape IconCanvas::Viewed(const Shape& shape) const {
    return viewDegrees_ == 0 ? shape : shape.Rotated(viewDegrees_, glm::vec2(kSize * 0.5f));
}

float IconCanvas::Silhouette(glm::vec2 p) const {
    float d = std::numeric_limits<float>::max();
    for (const Layer& l : layers_)
        if (l.outlined) d = std::min(d, l.shape(p));
    return d;
}

void IconCanvas::Fill(const Shape& shape, glm::vec4 colour) {
    layers_.push_back({Viewed(shape), colour, true});
}

void IconCanvas::Detail(const Shape& shape, glm::vec4 colour) {
    // Being left out of Silhouette, the shape affects neither the outline nor the fitted size, and
    // nothing clips it to the fills below.
    layers_.push_back({Viewed(shape), colour, false});
}

void IconCanvas::Part(const Shape& shape, glm::vec4 colour, float splitY) {
    Fill(shape, colour);
    const glm::vec4 dark(glm::vec3(colour) * 0.78f, colour.a);
    // The cut is made before Fill turns the shape, so the split line turns with the part.
    Fill(shape & Shape::HalfPlane({0, splitY}, {0, 1}), dark);
}

std::vector<uint8_t> IconCanvas::Render() const {
    std::vector<uint8_t> out(size_t(kSize) * kSize * 4, 0);
    // The silhouette's bounds, looked for well beyond the square: recipes may draw past its edges.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (float y = -kSize * 0.5f; y < kSize * 1.5f; y += 0.5f)
        for (float x = -kSize * 0.5f; x < kSize * 1.5f; x += 0.5f)
            if (Silhouette({x, y}) <= 0) {
                lo = glm::min(lo, glm::vec2(x, y));
                hi = glm::max(hi, glm::vec2(x, y));
            }
    // No sample fell inside an outlined shape, so the picture stays fully transparent.
    if (lo.x > hi.x) return out;
    const float room = kSize - 2 * (kMargin + kOutline + kRim);
    // The longer side decides, which keeps the proportions: room is 128 - 2 * 6.75 = 114.5, so a
    // silhouette 100 wide and 80 high is scaled by 1.145.
    const float scale = room / std::max(hi.x - lo.x, hi.y - lo.y);
    const glm::vec2 middle = (lo + hi) * 0.5f, centre(kSize * 0.5f);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distances are measured in the recipe's frame and scaled into output pixels, so the
            // outline and the edges' softness are the same width on every icon.
            const glm::vec2 p = middle + (glm::vec2(x + 0.5f, y + 0.5f) - centre) / scale;
            const float silhouette = Silhouette(p) * scale;
            glm::vec4 c(0);
            // Back to front: the rim reaches 4.75 pixels out, and the dark line then covers all
            // but its outer 1.75.
            Over(c, kRimColour, Coverage(silhouette - kOutline - kRim));
            Over(c, kOutlineColour, Coverage(silhouette - kOutline));
            for (const Layer& l : layers_) Over(c, l.colour, Coverage(l.shape(p) * scale));
            uint8_t* px = &out[(size_t(y) * kSize + size_t(x)) * 4];
            const glm::vec3 straight = c.a > 0 ? glm::vec3(c) / c.a : glm::vec3(0);
            for (int i = 0; i < 3; ++i)
                px[i] = uint8_t(std::lround(std::clamp(straight[i], 0.0f, 1.0f) * 255));
            px[3] = uint8_t(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
        }
    return out;
}

}  // namespace icons
