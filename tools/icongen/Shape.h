#pragma once
// A filled 2D shape for the icon painter, held as a signed distance: pixels from the edge, negative
// inside. Distances make anti-aliased edges exact at any scale, and an outline is simply the shape
// grown by the outline's width. Icon recipes build shapes from these primitives and combine them.
// Coordinates are icon pixels with y down.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace icons {

class Shape {
public:
    using Distance = std::function<float(glm::vec2)>;
    explicit Shape(Distance distance) : distance_(std::move(distance)) {}

    float operator()(glm::vec2 p) const { return distance_(p); }

    static Shape Circle(glm::vec2 centre, float radius);
    // A rectangle given by two opposite corners, with rounded corners (radius in pixels, >= 0).
    static Shape Box(glm::vec2 min, glm::vec2 max, float cornerRadius = 0);
    // Any simple polygon, either winding; `cornerRadius` rounds it by shrinking and growing back.
    static Shape Polygon(std::vector<glm::vec2> points, float cornerRadius = 0);
    // A thick line with round ends.
    static Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
    // A circle's band: `radius` to the middle of the band, `thickness` across it.
    static Shape Ring(glm::vec2 centre, float radius, float thickness);
    // Everything on the side of the line through `point` that `inside` points to.
    static Shape HalfPlane(glm::vec2 point, glm::vec2 inside);

    Shape operator|(const Shape& other) const;  // union
    Shape operator&(const Shape& other) const;  // intersection
    Shape operator-(const Shape& other) const;  // this without other
    Shape Grown(float pixels) const;            // negative shrinks
    // Turned by `degrees` (clockwise on screen, y being down) around `pivot`.
    Shape Rotated(float degrees, glm::vec2 pivot) const;
    Shape Moved(glm::vec2 by) const;
    Shape Mirrored(float axisX) const;  // reflected across the vertical line x = axisX

private:
    Distance distance_;
};

}  // namespace icons
