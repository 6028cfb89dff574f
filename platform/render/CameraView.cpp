/*
 * Builds left-handed view and projection matrices, with clip depth from -1 to 1, and limits lens
 * values that would make the projection degenerate.
 */
#include "platform/render/CameraView.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

glm::mat4 CameraView::View() const {
    glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    return glm::lookAtLH(position, position + forward, up);
}

glm::mat4 CameraView::Projection(float aspect) const {
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    float n = std::max(nearClip, 1e-4f);
    // Equal planes would divide by zero; near 0.1 forces far to at least 0.1001.
    float f = std::max(farClip, n * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-4f), n, f);
}

}  // namespace platform
