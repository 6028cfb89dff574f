#pragma once
// World-space polylines (tracers, aim lines, laser sights, debug paths) turned into flat ribbons
// that face the camera, so a line keeps its width in metres from any angle. The renderer rebuilds the
// ribbons for each camera; the builder is GL-free so its geometry can be tested.
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct LinePath {
    std::vector<glm::vec3> points;  // world metres; fewer than two draws nothing
    float width = 0.05f;            // metres, > 0
    glm::vec4 colour{1};            // sRGB with alpha
    bool additive = false;          // glows (tracers) instead of covering
};

struct LineVertex {
    glm::vec3 position;
    glm::vec4 colour;
};

class LineBatch {
public:
    // Appends two triangles per segment of `path`, facing `eye`, to `out`.
    static void Build(const LinePath& path, const glm::vec3& eye, std::vector<LineVertex>& out);
};

}  // namespace platform
