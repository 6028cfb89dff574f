// Maths helpers the game logic leans on: euler round trips, safe normalising, clamped lerps.
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

using namespace platform;

// Euler angles handed in may be negative or beyond a full turn, and ToEuler brings them back
// inside one: -30 returns as 330, 400 as 40 and -20 as 340.
TEST(Math, EulerRoundTripsIntoZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    for (auto c : {Case{{0, 90, 0}, {0, 90, 0}}, Case{{10, -30, 5}, {10, 330, 5}},
                   Case{{-20, 400, 0}, {340, 40, 0}}, Case{{0, 0, 0}, {0, 0, 0}}}) {
        glm::vec3 e = math::ToEuler(math::Euler(c.in));
        // DeltaAngle compares around the circle, so 359.9999 against an expected 0 counts as a
        // tiny error. A plain difference would be almost 360.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(math::DeltaAngle(e[i], c.out[i]), 0, 1e-3) << i;
        EXPECT_GE(e.y, 0);
        EXPECT_LT(e.y, 360);
    }
    // Yaw 90 turns forward (+Z) to +X: left-handed, Y up.
    glm::vec3 f = math::Euler({0, 90, 0}) * math::kForward;
    EXPECT_NEAR(glm::length(f - glm::vec3(1, 0, 0)), 0, 1e-5);
}

TEST(Math, DegenerateInputsNeverGiveNaN) {
    // The vector is about 1.7e-9 long, too short to divide by, so the result is exactly zero.
    EXPECT_EQ(math::SafeNormalize(glm::vec3(1e-9f)), glm::vec3(0));
    glm::quat keep = math::Euler(0, 45, 0);
    // A zero direction defines no rotation, so the third argument comes back instead.
    EXPECT_TRUE(math::Approximately(math::LookRotation(glm::vec3(0), math::kUp, keep), keep));
    EXPECT_EQ(math::StepFactor(1, 0), 1);
    EXPECT_EQ(math::StepFactor(0, 0), 1);
    // A factor of 2 is clamped to 1 and stops at 3; unclamped it would give 5.
    EXPECT_EQ(math::Lerp(glm::vec3(1), glm::vec3(3), 2.0f), glm::vec3(3));
    EXPECT_EQ(math::InverseLerp(2, 2, 5), 0);
}

TEST(Math, PadNumberRoundsHalfAwayFromZeroWithoutMinusZero) {
    struct Case {
        float v;
        int digits;
        const char* text;
    };
    // The digit count leaves out the minus sign, so -2.5 with two digits gives "-03", while -0.4
    // rounds to zero and drops its sign.
    for (auto c : {Case{2.5f, 2, "03"}, Case{-0.4f, 2, "00"}, Case{3.7f, 2, "04"}, Case{120, 3, "120"},
                   Case{7, 1, "7"}, Case{-2.5f, 2, "-03"}}) {
        EXPECT_EQ(math::PadNumber(c.v, c.digits), c.text) << c.v;
    }
}

TEST(Random, SameSeedReplaysAndRangesHold) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(3, 7);
        // Each draw from a is matched by the same draw from b. An extra draw on one side would
        // shift its sequence and break every later comparison.
        EXPECT_EQ(x, b.Range(3, 7));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        float f = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
        EXPECT_GE(f, -1);
        EXPECT_LE(f, 1);
    }
    // Equal bounds leave no integer below the upper one, so the lower bound is returned.
    EXPECT_EQ(a.Range(5, 5), 5);
}
