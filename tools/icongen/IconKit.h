#pragma once
// Shorthands and the house colours the icon recipes share (ART.md's palette plus a few steel and
// polymer tones for weapons), so every icon is drawn from the same small set.
#include <initializer_list>
#include <vector>

#include <glm/glm.hpp>

#include "tools/icongen/IconCanvas.h"
#include "tools/icongen/Shape.h"

namespace icons::kit {

using V = glm::vec2;

inline Shape Box(float x0, float y0, float x1, float y1, float cornerRadius = 0) {
    return Shape::Box({x0, y0}, {x1, y1}, cornerRadius);
}
inline Shape Poly(std::initializer_list<V> points, float cornerRadius = 0) {
    return Shape::Polygon(std::vector<V>(points), cornerRadius);
}
inline Shape Circle(float x, float y, float radius) { return Shape::Circle({x, y}, radius); }
inline Shape Line(float x0, float y0, float x1, float y1, float radius) {
    return Shape::Capsule({x0, y0}, {x1, y1}, radius);
}

// Weapons: steel, blued steel, polymer and wood.
constexpr uint32_t kSteelDark = 0x3a4047;
constexpr uint32_t kSteel = 0x5a626b;
constexpr uint32_t kSteelLight = 0x858e97;
constexpr uint32_t kBright = 0xc3c9cf;  // polished blades, stainless
constexpr uint32_t kPolymer = 0x2c3035;
constexpr uint32_t kWood = 0xa57a4a;
constexpr uint32_t kWoodDark = 0x7f5a34;
constexpr uint32_t kOlive = 0x55603f;
constexpr uint32_t kGreen = 0x5d6b4f;  // warehouse green
constexpr uint32_t kTan = 0xc2a878;
constexpr uint32_t kBrass = 0xd9a93a;
// Interface colours.
constexpr uint32_t kPanel = 0x2a303a;
constexpr uint32_t kAccent = 0xf2a93b;
constexpr uint32_t kDanger = 0xd64541;
constexpr uint32_t kSuccess = 0x4caf50;
constexpr uint32_t kHazard = 0xe0b830;
constexpr uint32_t kPaper = 0xefe9dc;
constexpr uint32_t kSky = 0x8fb7d9;

}  // namespace icons::kit
