#pragma once
// Small levels the nav tests build meshes from. Ground tops are at y = 0.
#include "platform/nav/NavGeometry.h"

namespace navtest {

// A 20 m x 20 m floor centred on the origin.
inline void AddFloor(platform::NavGeometry& g, float halfSize = 10.0f,
                     int area = platform::NavAreas::kWalkable) {
    g.AddBox({0, -0.5f, 0}, {halfSize, 0.5f, halfSize}, 0, area);
}

// The floor with a 3 m wall across it along z = 0 from x = -6 to x = 6: gaps of 4 m at both ends.
inline platform::NavGeometry WallLevel() {
    platform::NavGeometry g;
    AddFloor(g);
    g.AddBox({0, 1.5f, 0}, {6, 1.5f, 0.25f});
    return g;
}

// Walkable ground for x < 0, cover ground for x > 0.
inline platform::NavGeometry CoverLevel() {
    platform::NavGeometry g;
    g.AddBox({-5, -0.5f, 0}, {5, 0.5f, 10});
    g.AddBox({5, -0.5f, 0}, {5, 0.5f, 10}, 0, platform::NavAreas::kCover);
    return g;
}

// Two floors 4 m apart with nothing joining them.
inline platform::NavGeometry IslandLevel() {
    platform::NavGeometry g;
    g.AddBox({-7, -0.5f, 0}, {5, 0.5f, 5});
    g.AddBox({7, -0.5f, 0}, {5, 0.5f, 5});
    return g;
}

}  // namespace navtest
