#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/BlendSpace.h"

namespace platform {
namespace {

float Sum(const std::vector<float>& w) {
    float s = 0.0f;
    for (float x : w) {
        s += x;
    }
    return s;
}

TEST(AnimBlend, OneDimensionalWeightsInterpolateBetweenNeighbours) {
    const std::vector<float> thresholds = {0.0f, 1.5f, 3.5f};
    struct Case {
        float value;
        std::vector<float> expected;
    };
    const Case cases[] = {{-1.0f, {1, 0, 0}}, {0.0f, {1, 0, 0}},         {0.75f, {0.5f, 0.5f, 0}},
                          {1.5f, {0, 1, 0}},  {2.0f, {0, 0.75f, 0.25f}}, {9.0f, {0, 0, 1}}};
    for (const Case& k : cases) {
        std::vector<float> w;
        BlendSpace::Weights1D(thresholds, k.value, w);
        ASSERT_EQ(w.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(w[i], k.expected[i], 1e-5f) << "value " << k.value << " clip " << i;
        }
    }
}

// The player's locomotion space: idle at the centre, walk/run forward, walk back, strafes.
const std::vector<glm::vec2> kLocomotion = {{0, 0}, {0, 1}, {0, 2}, {0, -1}, {-1, 0}, {1, 0}};

TEST(AnimBlend, FreeformWeightsAreOneOnEachClipAndSumToOne) {
    std::vector<float> w;
    for (std::size_t i = 0; i < kLocomotion.size(); ++i) {
        BlendSpace::WeightsFreeformDirectional(kLocomotion, kLocomotion[i], w);
        EXPECT_NEAR(w[i], 1.0f, 1e-4f) << "on clip " << i;
    }
    for (float x = -2.5f; x <= 2.5f; x += 0.5f) {
        for (float y = -2.5f; y <= 2.5f; y += 0.5f) {
            BlendSpace::WeightsFreeformDirectional(kLocomotion, {x, y}, w);
            EXPECT_NEAR(Sum(w), 1.0f, 1e-4f) << x << "," << y;
            for (float v : w) {
                EXPECT_GE(v, 0.0f);
            }
        }
    }
}

TEST(AnimBlend, FreeformBlendsAlongASpeedLineAndAcrossDirections) {
    struct Case {
        glm::vec2 input;
        std::size_t a;
        std::size_t b;
        float weightA;  // weight of clip a; clip b has the rest
    };
    const Case cases[] = {
        {{0, 0.5f}, 0, 1, 0.5f},   // half way from idle to walk
        {{0, 1.5f}, 1, 2, 0.5f},   // half way from walk to run
        {{0, -0.5f}, 0, 3, 0.5f},  // half way to walking back
    };
    std::vector<float> w;
    for (const Case& k : cases) {
        BlendSpace::WeightsFreeformDirectional(kLocomotion, k.input, w);
        EXPECT_NEAR(w[k.a], k.weightA, 0.02f) << k.input.x << "," << k.input.y;
        EXPECT_NEAR(w[k.b], 1.0f - k.weightA, 0.02f) << k.input.x << "," << k.input.y;
    }
    // Diagonal forward-right at walking speed: walk and strafe right share it evenly and carry most of
    // it (the bands towards idle keep a little); the clips behind and to the left get nothing.
    const float d = std::sqrt(0.5f);
    BlendSpace::WeightsFreeformDirectional(kLocomotion, {d, d}, w);
    EXPECT_NEAR(w[1], w[5], 0.02f);
    EXPECT_GT(w[1] + w[5], 0.6f);
    EXPECT_NEAR(w[4], 0.0f, 1e-4f);
    EXPECT_NEAR(w[3], 0.0f, 1e-4f);
}

TEST(AnimBlend, SimpleDirectionalUsesTheTriangleOfTheTwoNearestDirections) {
    const std::vector<glm::vec2> positions = {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    const float d = std::sqrt(0.5f);
    struct Case {
        glm::vec2 input;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0, 0, 0, 0}},
        {{0, 1}, {0, 1, 0, 0, 0}},
        {{0, 0.25f}, {0.75f, 0.25f, 0, 0, 0}},
        {{d, d}, {0, 0.5f, 0.5f, 0, 0}},  // past the outer edge: pulled back onto it
        {{0.5f * d, 0.5f * d}, {1.0f - d, 0.5f * d, 0.5f * d, 0, 0}},
        {{-0.5f, -0.5f}, {0, 0, 0, 0.5f, 0.5f}},
        {{0, 3}, {0, 1, 0, 0, 0}},
    };
    std::vector<float> w;
    for (const Case& k : cases) {
        BlendSpace::WeightsSimpleDirectional(positions, k.input, w);
        ASSERT_EQ(w.size(), positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            EXPECT_NEAR(w[i], k.expected[i], 1e-4f)
                << "input " << k.input.x << "," << k.input.y << " clip " << i;
        }
        EXPECT_NEAR(Sum(w), 1.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace platform
