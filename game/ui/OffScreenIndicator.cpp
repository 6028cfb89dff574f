/*
 * Turns registered world targets into arrows on a band just inside the screen edge. On each Build,
 * ComputeArrows projects the targets and yields positions and angles, StyleOf supplies colour and
 * size, and ArrowTexture supplies a picture already turned to the nearest of 32 directions.
 * Pictures are made on first use and kept in a table shared by all instances.
 */
#include "game/ui/OffScreenIndicator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/core/PlayerSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UITextures.h"

namespace Orvane {

namespace {
constexpr int kDirections = 32;   // arrow pictures, one per 11.25 degrees
constexpr int kArrowPixels = 64;  // size of each picture

// A white arrowhead with a soft dark rim pointing at `degrees` (0 = right, counter-clockwise, y up),
// drawn once per direction because the draw list only has axis-aligned quads.
platform::UITexture ArrowPicture(float degrees) {
    platform::UITexture t;
    t.width = t.height = kArrowPixels;
    t.pixels.assign(static_cast<size_t>(kArrowPixels * kArrowPixels * 4), 0);
    float rad = glm::radians(degrees);
    glm::vec2 dir{std::cos(rad), std::sin(rad)};
    glm::vec2 side{-dir.y, dir.x};
    float half = kArrowPixels * 0.5f;
    // Triangle: tip ahead of the centre, two back corners.
    glm::vec2 tip = dir * (half * 0.9f);
    // With a half size of 32 the tip lies 28.8 pixels ahead of the centre, and the back corners
    // 17.6 behind it and 22.4 to either side. This leaves room for the rim inside the picture at
    // any angle.
    glm::vec2 backL = -dir * (half * 0.55f) + side * (half * 0.7f);
    glm::vec2 backR = -dir * (half * 0.55f) - side * (half * 0.7f);
    // The sign of this cross product tells which side of the line a-b the point lies on.
    auto edge = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) {
        glm::vec2 e = b - a;
        return (p.x - a.x) * e.y - (p.y - a.y) * e.x;
    };
    // Distance to the segment rather than to the endless line: t0 is clamped so that points past
    // an end measure to that corner.
    auto dist = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) {
        glm::vec2 ab = b - a;
        float t0 = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - (a + ab * t0));
    };
    for (int y = 0; y < kArrowPixels; ++y)
        for (int x = 0; x < kArrowPixels; ++x) {
            // Texture rows run top to bottom; the arrow is defined with y up.
            glm::vec2 p{x + 0.5f - half, half - (y + 0.5f)};
            float e0 = edge(tip, backL, p), e1 = edge(backL, backR, p), e2 = edge(backR, tip, p);
            // Accepts three signs of either kind, so the test does not depend on the winding order
            // of the corners.
            bool inside = (e0 <= 0 && e1 <= 0 && e2 <= 0) || (e0 >= 0 && e1 >= 0 && e2 >= 0);
            float d = std::min({dist(tip, backL, p), dist(backL, backR, p), dist(backR, tip, p)});
            uint8_t* px = &t.pixels[static_cast<size_t>((y * kArrowPixels + x) * 4)];
            if (inside && d > 3.0f) {
                // Blends from dark 40 to white 255 over one pixel, from 3 to 4 pixels inside the
                // edge, to smooth the border between rim and fill.
                float a = std::clamp(d - 3.0f, 0.0f, 1.0f);
                uint8_t v = static_cast<uint8_t>(255 * a + 40 * (1 - a));
                px[0] = px[1] = px[2] = v;
                px[3] = 255;
            } else if (inside || d < 2.0f) {
                // The rim: dark, so the arrow reads on bright sky and dark asphalt alike.
                px[0] = px[1] = px[2] = 30;
                // The rim is opaque inside the triangle and thins out beyond it: one pixel outside
                // gives 255 * 1.5 / 2.5 = 153. From two pixels on, the picture stays transparent.
                px[3] = static_cast<uint8_t>(
                    std::clamp(255.0f * (2.5f - (inside ? 0.0f : d)) / 2.5f, 0.0f, 255.0f));
            }
        }
    return t;
}

// Rounds to the nearest step of 11.25 degrees: 100 degrees gives index 9, drawn at 101.25. The
// modulo brings 359 degrees, which rounds to 32, back to index 0. An id of 0 marks a direction not
// drawn yet.
uint32_t ArrowTexture(float degrees) {
    static std::array<uint32_t, kDirections> ids{};
    float step = 360.0f / kDirections;
    int i = static_cast<int>(std::lround(degrees / step)) % kDirections;
    if (i < 0) i += kDirections;
    if (ids[static_cast<size_t>(i)] == 0)
        ids[static_cast<size_t>(i)] = platform::UITextures::Add(ArrowPicture(i * step));
    return ids[static_cast<size_t>(i)];
}
}  // namespace

void OffScreenIndicator::Style::Describe(platform::Fields& f) {
    f.Field("colour", colour, {.min = 0, .max = 1});
    f.Field("size", size, {.min = 1, .doc = "canvas units"});
}

OffScreenIndicator::OffScreenIndicator() { raycastTarget = false; }

void OffScreenIndicator::Describe(platform::Fields& f) {
    Graphic::Describe(f);
    raycastTarget = false;  // edge arrows are decoration, whatever the data says
    f.Field("styles", styles);
    f.Field("edgeMargin", edgeMargin, {.min = 0, .doc = "canvas units"});
}

// Registering a target again only changes its style, so a target has at most one arrow.
void OffScreenIndicator::AddIndicator(platform::Ref<platform::Transform> target, int style) {
    if (!target) return;
    for (auto& t : targets_)
        if (t.target == target) {
            t.style = style;
            return;
        }
    targets_.push_back({std::move(target), style});
}

// Also sweeps out entries whose target has been destroyed. Until then ComputeArrows skips them.
void OffScreenIndicator::RemoveIndicator(const platform::Transform* target) {
    std::erase_if(targets_, [target](const Target& t) { return !t.target || t.target.get() == target; });
}

const OffScreenIndicator::Style& OffScreenIndicator::StyleOf(int index) const {
    // Static because the method returns a reference, which must outlive the call.
    static const Style fallback;
    if (styles.empty()) return fallback;
    if (index < 0 || index >= static_cast<int>(styles.size())) return styles.front();
    return styles[static_cast<size_t>(index)];
}

// Example on a 1920 x 1080 screen with a margin of 48 pixels: the band is 912 x 492 from the
// centre. A target projected to (2400, 180) has offset (1440, 360), so the scale is min(912/1440,
// 492/360) = 0.633. The arrow sits at (1872, 312) and points at about 14 degrees.
std::vector<OffScreenIndicator::Arrow> OffScreenIndicator::ComputeArrows(const platform::Camera& camera,
                                                                         glm::vec2 screen,
                                                                         float pxPerUnit) const {
    std::vector<Arrow> out;
    if (screen.x <= 0 || screen.y <= 0) return out;
    glm::ivec2 size{static_cast<int>(screen.x), static_cast<int>(screen.y)};
    glm::vec2 centre = screen * 0.5f;
    // The cap at 90% of the smaller half keeps the band positive on small screens, where a large
    // margin would turn it inside out.
    float margin = std::min(edgeMargin * pxPerUnit, std::min(centre.x, centre.y) * 0.9f);
    glm::vec2 halfBand = centre - glm::vec2(margin);
    for (const Target& t : targets_) {
        if (!t.target || !t.target->gameObject().activeInHierarchy()) continue;
        glm::vec3 p = camera.WorldToScreenPoint(t.target->position(), size);
        bool inFront = p.z > 0;
        if (inFront && p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y) continue;
        // Screen offset from the centre, y up. Behind the camera the projection mirrors, so flip it;
        // a target straight behind points down.
        glm::vec2 d{p.x - centre.x, centre.y - p.y};
        if (!inFront) d = -d;
        // Must come before the division below: it guarantees that at least one axis is large
        // enough to give a finite scale.
        if (glm::length(d) < 1e-3f) d = {0, -1};
        // Slide along the ray from the centre until it meets the edge band.
        float sx = std::abs(d.x) > 1e-6f ? halfBand.x / std::abs(d.x) : HUGE_VALF;
        float sy = std::abs(d.y) > 1e-6f ? halfBand.y / std::abs(d.y) : HUGE_VALF;
        // The nearer crossing wins, so the arrow stays within both limits. For a target behind the
        // camera the scale can exceed 1, which pushes the arrow out to the band.
        float s = std::min(sx, sy);
        glm::vec2 onBand = d * s;
        Arrow a;
        a.position = {centre.x + onBand.x, centre.y - onBand.y};
        a.angle = glm::degrees(std::atan2(d.y, d.x));
        // atan2 gives -180 to 180 degrees; this shifts the negative half, so straight down becomes
        // 270.
        if (a.angle < 0) a.angle += 360;
        a.style = t.style;
        out.push_back(a);
    }
    return out;
}

void OffScreenIndicator::Build(platform::UIDrawList& out, const platform::Canvas& canvas) {
    if (targets_.empty()) return;
    platform::Camera* camera = platform::Camera::Main(world());
    if (!camera) return;
    glm::vec2 canvasSize = canvas.size();
    platform::UIRect screenRect = canvas.CanvasToScreen(platform::UIRect{0, 0, canvasSize.x, canvasSize.y});
    float pxPerUnit = canvas.scaleFactor();
    glm::vec4 mul = DrawColour();
    for (const Arrow& a : ComputeArrows(*camera, {screenRect.w, screenRect.h}, pxPerUnit)) {
        const Style& st = StyleOf(a.style);
        // Style sizes are in canvas units while the arrows are in screen pixels, hence the canvas
        // scale.
        float sizePx = st.size * pxPerUnit;
        platform::UIRect r{a.position.x - sizePx * 0.5f, a.position.y - sizePx * 0.5f, sizePx, sizePx};
        out.AddQuad(r, {0, 0, 1, 1}, ArrowTexture(a.angle), PlayerSettings::MeaningColour(st.colour) * mul);
    }
}

}  // namespace Orvane
