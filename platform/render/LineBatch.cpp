#include "platform/render/LineBatch.h"

#include <cmath>

namespace platform {

namespace {

// The ribbon's half-width direction at a point: across the line and across the view.
glm::vec3 Side(const glm::vec3& dir, const glm::vec3& p, const glm::vec3& eye) {
    glm::vec3 s = glm::cross(dir, eye - p);
    float len = glm::length(s);
    if (len < 1e-6f) {
        // Looking straight down the line: any direction across it will do.
        s = glm::cross(dir, std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
        len = glm::length(s);
    }
    return s / len;
}

}  // namespace

void LineBatch::Build(const LinePath& path, const glm::vec3& eye, std::vector<LineVertex>& out) {
    if (path.points.size() < 2 || !(path.width > 0)) return;
    const float half = path.width * 0.5f;
    for (size_t i = 0; i + 1 < path.points.size(); ++i) {
        glm::vec3 a = path.points[i], b = path.points[i + 1];
        glm::vec3 d = b - a;
        float len = glm::length(d);
        if (len < 1e-6f) continue;
        d /= len;
        glm::vec3 sa = Side(d, a, eye) * half, sb = Side(d, b, eye) * half;
        LineVertex v0{a - sa, path.colour}, v1{a + sa, path.colour}, v2{b + sb, path.colour},
            v3{b - sb, path.colour};
        out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
    }
}

}  // namespace platform
