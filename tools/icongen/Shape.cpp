/*
 * Builds filled 2D shapes as functions that return the signed distance from a point to the shape's
 * edge. The primitives capture their numbers by value, and the operators and transforms wrap
 * copies of their operands in a new function, so a finished shape can outlive the ones it was made
 * from. Sampling the outermost function runs down through the nested ones, which change the point
 * or the distance on the way.
 */
#include "tools/icongen/Shape.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace icons {

Shape Shape::Circle(glm::vec2 centre, float radius) {
    return Shape([=](glm::vec2 p) { return glm::length(p - centre) - radius; });
}

// Measures from the box shrunk by the corner radius, then takes the radius off again. The radius
// is held to half the shorter side, so a 20 by 3 box gets 1.5 at most.
Shape Shape::Box(glm::vec2 min, glm::vec2 max, float cornerRadius) {
    const glm::vec2 centre = (min + max) * 0.5f;
    const glm::vec2 half = glm::abs(max - min) * 0.5f;
    const float r = std::min({cornerRadius, half.x, half.y});
    return Shape([=](glm::vec2 p) {
        glm::vec2 q = glm::abs(p - centre) - half + r;
        return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    });
}

Shape Shape::Polygon(std::vector<glm::vec2> points, float cornerRadius) {
    Shape sharp([v = std::move(points)](glm::vec2 p) {
        const size_t n = v.size();
        float d = glm::dot(p - v[0], p - v[0]);
        float sign = 1;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const glm::vec2 e = v[j] - v[i];
            const glm::vec2 w = p - v[i];
            // Offset from the nearest point of this edge, clamped to its ends. Neighbouring points
            // must differ, since a zero-length edge divides by zero.
            const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            // Crossing count by the edges that straddle the point's row decides inside or out.
            const bool up = p.y >= v[i].y, down = p.y<v[j].y, left = e.x * w.y> e.y * w.x;
            if ((up && down && left) || (!up && !down && !left)) sign = -sign;
        }
        return sign * std::sqrt(d);
    });
    return cornerRadius > 0 ? sharp.Grown(-cornerRadius).Grown(cornerRadius) : sharp;
}

Shape Shape::Capsule(glm::vec2 a, glm::vec2 b, float radius) {
    return Shape([=](glm::vec2 p) {
        const glm::vec2 pa = p - a, ba = b - a;
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - radius;
    });
}

Shape Shape::Ring(glm::vec2 centre, float radius, float thickness) {
    return Shape([=](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - thickness * 0.5f; });
}

Shape Shape::HalfPlane(glm::vec2 point, glm::vec2 inside) {
    const glm::vec2 n = glm::normalize(inside);
    return Shape([=](glm::vec2 p) { return -glm::dot(p - point, n); });
}

Shape Shape::operator|(const Shape& other) const {
    return Shape([a = *this, b = other](glm::vec2 p) { return std::min(a(p), b(p)); });
}

// The sign is right everywhere, but past a corner the distance can fall short: 3 pixels beyond one
// straight edge and 4 beyond another at right angles gives 4, not 5.
Shape Shape::operator&(const Shape& other) const {
    return Shape([a = *this, b = other](glm::vec2 p) { return std::max(a(p), b(p)); });
}

Shape Shape::operator-(const Shape& other) const {
    return Shape([a = *this, b = other](glm::vec2 p) { return std::max(a(p), -b(p)); });
}

Shape Shape::Grown(float pixels) const {
    return Shape([a = *this, pixels](glm::vec2 p) { return a(p) - pixels; });
}

Shape Shape::Rotated(float degrees, glm::vec2 pivot) const {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return Shape([a = *this, c, s, pivot](glm::vec2 p) {
        // Sample the unturned shape at the point turned back.
        const glm::vec2 d = p - pivot;
        // At 90 degrees the point one below the pivot reads the shape one to its right, hence
        // clockwise.
        return a(pivot + glm::vec2(c * d.x + s * d.y, -s * d.x + c * d.y));
    });
}

Shape Shape::Moved(glm::vec2 by) const {
    return Shape([a = *this, by](glm::vec2 p) { return a(p - by); });
}

Shape Shape::Mirrored(float axisX) const {
    return Shape([a = *this, axisX](glm::vec2 p) { return a({2 * axisX - p.x, p.y}); });
}

}  // namespace icons
