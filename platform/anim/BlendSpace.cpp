#include "platform/anim/BlendSpace.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace platform {
namespace {

constexpr float kEps = 1e-5f;

float SignedAngle(glm::vec2 a, glm::vec2 b) { return std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b)); }

void Normalise(std::vector<float>& w) {
    float sum = 0.0f;
    for (float x : w) {
        sum += x;
    }
    if (sum <= kEps) {
        std::fill(w.begin(), w.end(), 0.0f);
        if (!w.empty()) {
            w[0] = 1.0f;
        }
        return;
    }
    for (float& x : w) {
        x /= sum;
    }
}

}  // namespace

void BlendSpace::Weights1D(std::span<const float> thresholds, float value, std::vector<float>& out) {
    out.assign(thresholds.size(), 0.0f);
    if (thresholds.empty()) {
        return;
    }
    // Thresholds are taken in the order given; the loader rejects unsorted ones.
    if (value <= thresholds.front()) {
        out.front() = 1.0f;
        return;
    }
    if (value >= thresholds.back()) {
        out.back() = 1.0f;
        return;
    }
    for (std::size_t i = 0; i + 1 < thresholds.size(); ++i) {
        const float a = thresholds[i];
        const float b = thresholds[i + 1];
        if (value >= a && value <= b) {
            const float u = b - a > kEps ? (value - a) / (b - a) : 0.0f;
            out[i] = 1.0f - u;
            out[i + 1] = u;
            return;
        }
    }
}

void BlendSpace::WeightsSimpleDirectional(std::span<const glm::vec2> positions, glm::vec2 input,
                                          std::vector<float>& out) {
    out.assign(positions.size(), 0.0f);
    if (positions.empty()) {
        return;
    }
    int centre = -1;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (glm::length(positions[i]) < kEps) {
            centre = static_cast<int>(i);
        }
    }
    const float inputLen = glm::length(input);
    if (inputLen < kEps) {
        if (centre >= 0) {
            out[static_cast<std::size_t>(centre)] = 1.0f;
        } else {
            std::fill(out.begin(), out.end(), 1.0f);
            Normalise(out);
        }
        return;
    }
    // The two directional clips whose directions bracket the input angle most tightly.
    int left = -1;
    int right = -1;
    float bestLeft = std::numeric_limits<float>::max();
    float bestRight = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (static_cast<int>(i) == centre) {
            continue;
        }
        const float a = SignedAngle(input, positions[i]);
        if (a >= 0.0f && a < bestLeft) {
            bestLeft = a;
            left = static_cast<int>(i);
        }
        if (a <= 0.0f && -a < bestRight) {
            bestRight = -a;
            right = static_cast<int>(i);
        }
    }
    if (left < 0 || right < 0 || left == right) {
        const int only = left >= 0 ? left : right;
        if (only < 0) {
            out[static_cast<std::size_t>(centre)] = 1.0f;
            return;
        }
        // One side only (clips span less than a half turn) or an exact hit: the nearest clip, faded
        // towards the centre by how far the input falls short of it.
        const glm::vec2 p = positions[static_cast<std::size_t>(only)];
        const float along = std::clamp(glm::dot(input, p) / glm::dot(p, p), 0.0f, 1.0f);
        if (centre >= 0) {
            out[static_cast<std::size_t>(only)] = along;
            out[static_cast<std::size_t>(centre)] = 1.0f - along;
        } else {
            out[static_cast<std::size_t>(only)] = 1.0f;
        }
        return;
    }
    // Barycentric coordinates of the input in the triangle (centre, right, left); past the outer edge
    // the input is pulled back onto it.
    const glm::vec2 a = positions[static_cast<std::size_t>(right)];
    const glm::vec2 b = positions[static_cast<std::size_t>(left)];
    const float det = a.x * b.y - a.y * b.x;
    if (std::abs(det) < kEps) {
        out[static_cast<std::size_t>(right)] = 0.5f;
        out[static_cast<std::size_t>(left)] = 0.5f;
        return;
    }
    float wa = (input.x * b.y - input.y * b.x) / det;
    float wb = (a.x * input.y - a.y * input.x) / det;
    wa = std::max(wa, 0.0f);
    wb = std::max(wb, 0.0f);
    if (wa + wb > 1.0f || centre < 0) {
        const float s = wa + wb;
        wa /= s;
        wb /= s;
    }
    out[static_cast<std::size_t>(right)] = wa;
    out[static_cast<std::size_t>(left)] = wb;
    if (centre >= 0) {
        out[static_cast<std::size_t>(centre)] = std::max(0.0f, 1.0f - wa - wb);
    }
}

void BlendSpace::WeightsFreeformDirectional(std::span<const glm::vec2> positions, glm::vec2 input,
                                            std::vector<float>& out) {
    // Gradient band interpolation in polar space: each clip's influence falls off linearly across the
    // band towards every other clip, measured in (radial difference, angle) rather than in x/y, so
    // clips at equal speeds in different directions blend by angle.
    constexpr float kAngleWeight = 2.0f;
    const std::size_t n = positions.size();
    out.assign(n, 0.0f);
    if (n == 0) {
        return;
    }
    if (n == 1) {
        out[0] = 1.0f;
        return;
    }
    const float inputLen = glm::length(input);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 pi = positions[i];
        const float li = glm::length(pi);
        float w = 1.0f;
        for (std::size_t j = 0; j < n && w > 0.0f; ++j) {
            if (i == j) {
                continue;
            }
            const glm::vec2 pj = positions[j];
            const float lj = glm::length(pj);
            const float meanLen = (li + lj) * 0.5f;
            if (meanLen < kEps) {
                continue;
            }
            // A clip at the centre has no direction of its own: it takes the input's.
            const glm::vec2 di = li > kEps ? pi : (inputLen > kEps ? input : pj);
            const glm::vec2 dj = lj > kEps ? pj : (inputLen > kEps ? input : pi);
            const glm::vec2 dp = inputLen > kEps ? input : di;
            const glm::vec2 vij((lj - li) / meanLen, SignedAngle(di, dj) * kAngleWeight);
            const glm::vec2 vip((inputLen - li) / meanLen, SignedAngle(di, dp) * kAngleWeight);
            const float len2 = glm::dot(vij, vij);
            if (len2 < kEps) {
                continue;
            }
            const float h = std::clamp(1.0f - glm::dot(vip, vij) / len2, 0.0f, 1.0f);
            w = std::min(w, h);
        }
        out[i] = w;
    }
    Normalise(out);
}

}  // namespace platform
