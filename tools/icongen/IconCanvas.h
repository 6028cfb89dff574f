#pragma once
// One icon being painted: shapes filled in order over a transparent square, then framed by the
// house outline (a dark line round the whole silhouette and a thin light rim outside it, so the icon
// reads on the dark interface panels and on the bright 3D view alike). The drawing is centred and
// scaled to fill the square less a small margin, so every icon has the same weight whatever size
// its recipe drew it at; recipes may turn it (long guns lie diagonally to use the square).
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "tools/icongen/Shape.h"

namespace icons {

// 0xRRGGBB as an opaque colour; `shade` darkens below 1 and lightens above 1.
glm::vec4 Rgb(uint32_t hex, float shade = 1);

class IconCanvas {
public:
    static constexpr int kSize = 128;    // pixels, square
    static constexpr float kMargin = 2;  // pixels left clear round the outline

    // Every later Fill is drawn turned by `degrees` (clockwise) about the centre.
    void SetView(float degrees);
    void Fill(const Shape& shape, glm::vec4 colour);
    // A flat low-poly part: `colour` above the line y = splitY (in the shape's own frame), a darker
    // shade of it below, as if lit from above.
    void Part(const Shape& shape, glm::vec4 colour, float splitY);
    // Leaves the shape out of the outline's silhouette (thin details that would blot under it).
    void Detail(const Shape& shape, glm::vec4 colour);

    // Straight-alpha RGBA8, kSize × kSize, rows top to bottom.
    std::vector<uint8_t> Render() const;

private:
    struct Layer {
        Shape shape;
        glm::vec4 colour;
        bool outlined;
    };
    Shape Viewed(const Shape& shape) const;
    float Silhouette(glm::vec2 p) const;

    std::vector<Layer> layers_;
    float viewDegrees_ = 0;
};

}  // namespace icons
