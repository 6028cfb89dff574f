#pragma once
// Weights of the clips of a blend tree for given parameter values: 1D by thresholds, 2D simple
// directional (one clip per direction and an optional centre clip) and 2D freeform directional
// (gradient bands in polar space, any number of clips per direction). The Controller calls it every
// update; weights always sum to 1 when there is at least one clip.

#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

class BlendSpace {
public:
    static void Weights1D(std::span<const float> thresholds, float value, std::vector<float>& out);
    static void WeightsSimpleDirectional(std::span<const glm::vec2> positions, glm::vec2 input,
                                         std::vector<float>& out);
    static void WeightsFreeformDirectional(std::span<const glm::vec2> positions, glm::vec2 input,
                                           std::vector<float>& out);
};

}  // namespace platform
