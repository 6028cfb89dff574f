/*
 * Draws a picture or a plain colour as axis-aligned quads, whole or cut to the fill amount. Build
 * settles the colour, texture and screen rectangle, then picks one path: a full quad, a straight
 * cut along one axis, or a radial wedge made of strips. Rounded corners apply to untextured images
 * and are assembled from plain quads and quarters of a disc texture. Radial fills ignore the
 * corner radius.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UITextures.h"

namespace platform {

void Image::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("sprite", sprite, {.doc = "picture name (data/textures or generated), empty for a plain colour"});
    f.Field("imageType", type);  // "type" names the component in data
    f.Field("fillMethod", fillMethod);
    f.Field("fillOrigin", fillOrigin, {.min = 0, .max = 3});
    f.Field("fillClockwise", fillClockwise);
    f.Field("fillAmount", fillAmount_, {.min = 0, .max = 1});
    f.Field("cornerRadius", cornerRadius, {.min = 0, .doc = "canvas units"});
}

void Image::SetFillAmount(float amount) {
    // The finite test comes first because std::clamp would pass NaN through.
    fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0;
}

uint32_t Image::Texture() {
    // The lookup runs again only after the name changes, so `sprite` can be assigned directly and
    // takes effect at the next draw.
    if (sprite != loadedSprite_) {
        loadedSprite_ = sprite;
        texture_ = sprite.empty() ? 0 : UITextures::Sprite(sprite);
    }
    return texture_;
}

void Image::Build(UIDrawList& out, const Canvas& canvas) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    glm::vec4 c = DrawColour();
    if (c.a <= 0) return;
    uint32_t tex = Texture();
    UIRect full = rt->rect();
    UIRect screen = canvas.CanvasToScreen(full);
    float radiusPx = tex ? 0 : cornerRadius * rt->toCanvasScale().y * canvas.scaleFactor();
    auto draw = [&](const UIRect& s) {
        if (radiusPx > 0.5f)
            DrawRounded(out, s, radiusPx, c);
        else
            out.AddQuad(s, {0, 0, 1, 1}, tex, c);
    };
    float fill = fillAmount_;
    if (type == Type::Simple || fill >= 1) {
        draw(screen);
        return;
    }
    if (fill <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
        DrawRadial(out, canvas, tex, c);
        return;
    }
    // Horizontal and vertical fills cut the rectangle (and the texture) at the fill line; rounded
    // panels are clipped instead so their corners keep their shape.
    UIRect part = screen, uv{0, 0, 1, 1};
    // For a horizontal fill of 0.25 on 200 pixels, origin 1 keeps the right-hand 50 pixels and
    // starts the texture at u = 0.75, so the picture is revealed in place and not squeezed.
    bool fromFar = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal) {
        part.w = screen.w * fill;
        uv.w = fill;
        if (fromFar) {
            part.x = screen.xMax() - part.w;
            uv.x = 1 - fill;
        }
    } else {
        part.h = screen.h * fill;
        uv.h = fill;
        if (!fromFar) {  // from the bottom: screen y grows downwards
            part.y = screen.yMax() - part.h;
            uv.y = 1 - fill;
        }
    }
    if (radiusPx > 0.5f) {
        out.PushClip(part);
        DrawRounded(out, screen, radiusPx, c);
        out.PopClip();
    } else {
        out.AddQuad(part, uv, tex, c);
    }
}

void Image::DrawRounded(UIDrawList& out, const UIRect& s, float r, const glm::vec4& c) const {
    // Limits the radius to half the shorter side: 30 on a panel 40 pixels high becomes 20, and the
    // side strips shrink to zero height. The seven quads meet without overlapping, so a
    // translucent colour is not blended twice.
    r = std::min({r, s.w * 0.5f, s.h * 0.5f});
    uint32_t disc = UITextures::Disc();
    out.AddQuad({s.x + r, s.y, s.w - 2 * r, s.h}, c);
    out.AddQuad({s.x, s.y + r, r, s.h - 2 * r}, c);
    out.AddQuad({s.xMax() - r, s.y + r, r, s.h - 2 * r}, c);
    out.AddQuad({s.x, s.y, r, r}, {0, 0, 0.5f, 0.5f}, disc, c);
    out.AddQuad({s.xMax() - r, s.y, r, r}, {0.5f, 0, 0.5f, 0.5f}, disc, c);
    out.AddQuad({s.x, s.yMax() - r, r, r}, {0, 0.5f, 0.5f, 0.5f}, disc, c);
    out.AddQuad({s.xMax() - r, s.yMax() - r, r, r}, {0.5f, 0.5f, 0.5f, 0.5f}, disc, c);
}

// The 2D batch draws axis-aligned quads only, so a radial fill is drawn as thin strips running
// away from the origin edge, each covering the part of its strip inside the swept wedge. The edge
// of the wedge is stepped by one strip width (about 4 screen pixels).
void Image::DrawRadial(UIDrawList& out, const Canvas& canvas, uint32_t tex, const glm::vec4& colour) const {
    const UIRect r = rectTransform()->rect();
    const glm::vec2 c = r.center();
    // Fill origins 0 to 3 are bottom, right, top and left, with y upwards.
    static const glm::vec2 kOrigins[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    glm::vec2 dv = kOrigins[std::clamp(fillOrigin, 0, 3)];
    glm::vec2 du{dv.y, -dv.x};  // clockwise from the origin direction
    if (!fillClockwise) du = -du;
    glm::vec2 half = r.size() * 0.5f;
    // Half extents along the rotated axes: for a left or right origin the strips run horizontally,
    // so width and height swap roles.
    float hu = std::abs(du.x) * half.x + std::abs(du.y) * half.y;
    float hv = std::abs(dv.x) * half.x + std::abs(dv.y) * half.y;
    const float pi = 3.14159265358979f;
    const float sweep = fillAmount_ * 2 * pi;
    // The wedge edge is the line v = u * cot. At a fill of 0.125 the sweep is 45 degrees and cot
    // is 1, so the strip at u = 10 is filled from v = 10 to the origin edge. Build has already
    // handled empty and full fills, and at exactly half the branches below do not use cot.
    const float cot = std::cos(sweep) / std::sin(sweep);
    float stripsPx = 2 * hu * canvas.scaleFactor() * rectTransform()->toCanvasScale().x;
    int strips = std::clamp(int(std::lround(stripsPx / 4)), 8, 96) & ~1;  // even: none straddles u = 0
    for (int i = 0; i < strips; ++i) {
        float u0 = -hu + 2 * hu * float(i) / float(strips), u1 = -hu + 2 * hu * float(i + 1) / float(strips);
        float uc = (u0 + u1) * 0.5f;
        float lo, hi;
        if (uc > 0) {
            if (sweep >= pi) {
                lo = -hv;
            } else {
                lo = std::max(-hv, uc * cot);
            }
            hi = hv;
        } else {
            // This half is reached only after a half turn. At a fill of 0.75 cot is about 0, so
            // these strips run from the far edge up to the centre.
            if (sweep <= pi) continue;
            lo = -hv;
            hi = sweep >= 2 * pi ? hv : std::min(hv, uc * cot);
        }
        if (hi <= lo) continue;
        glm::vec2 p0 = c + u0 * du + lo * dv, p1 = c + u1 * du + hi * dv;
        // du and dv can point in negative directions, so the corners are sorted before a rectangle
        // is made from them.
        glm::vec2 mn = glm::min(p0, p1), mx = glm::max(p0, p1);
        UIRect part{mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
        // Texture v runs downwards while canvas y runs upwards, so the strip's top edge gives the
        // starting v.
        UIRect uv{(mn.x - r.x) / r.w, 1 - (mx.y - r.y) / r.h, part.w / r.w, part.h / r.h};
        out.AddQuad(canvas.CanvasToScreen(part), uv, tex, colour);
    }
}

}  // namespace platform
