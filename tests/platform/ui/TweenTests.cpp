/*
 * Tests the easing curves by themselves, then tweens running on a world's TweenSystem. Tween calls
 * register work with that system, and nothing moves until Advance or a world frame passes time to
 * it. Advance takes scaled time first and unscaled time second, which lets one tween run while
 * another stands still. Setters write into locals captured by reference, so a tween must have
 * ended, or its system must get no more time, once those locals are gone. End values are compared
 * exactly where a tween has to land on its target.
 */
#include <vector>

#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Easing.h"
#include "platform/ui/Tween.h"
#include "platform/ui/TweenSystem.h"

using namespace platform;
using namespace uitest;

namespace {
// Steps of uneven length, so no step lands exactly on a leg's end.
void RunFor(TweenSystem& s, float seconds, bool unscaled = false) {
    const float steps[] = {0.013f, 0.021f, 0.017f, 0.029f};
    float t = 0;
    // The total overshoots the request by less than one step: asking for 0.5 runs 0.514 seconds.
    for (int i = 0; t < seconds; ++i) {
        float dt = steps[i % 4];
        t += dt;
        unscaled ? s.Advance(0, dt) : s.Advance(dt, 0);
    }
}
}  // namespace

TEST(UI_Tween, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (int e = 0; e < kEaseCount; ++e) {
        EXPECT_EQ(Evaluate(Ease(e), 0), 0.0f) << e;
        EXPECT_EQ(Evaluate(Ease(e), 1), 1.0f) << e;
        // Time past the end is clamped, so an overlong last step cannot push a value beyond its
        // target.
        EXPECT_EQ(Evaluate(Ease(e), 2), 1.0f) << e;
        float mid = Evaluate(Ease(e), 0.5f);
        // The wide range leaves room for curves that overshoot, and a NaN fails both comparisons.
        EXPECT_TRUE(mid > -1 && mid < 2) << e;
    }
}

TEST(UI_Tween, TweensOfEveryCurveWriteTheExactEndValue) {
    UIWorld u;
    GameObject& o = u.Rect("o", {0, 0, 10, 10});
    TweenSystem& sys = TweenSystem::Of(u.world);
    for (int e = 0; e < kEaseCount; ++e) {
        float v = -1;
        int done = 0;
        Tween::Value(o, 3.0f, 7.3f, 0.37f, [&](float x) { v = x; }).SetEase(Ease(e)).OnComplete([&] {
            ++done;
        });
        // The steps go from 0.354 to 0.371 seconds, crossing the 0.37 end between two samples. The
        // run also has to finish the tween before v and done go out of scope, as the system lives
        // on into the next pass.
        RunFor(sys, 0.5f);
        EXPECT_EQ(v, 7.3f) << "ease " << e;
        EXPECT_EQ(done, 1) << "ease " << e;
    }
}

TEST(UI_Tween, CurvesHaveTheirShapes) {
    struct Case {
        Ease e;
        float t, v;
    };
    // These points have simple closed forms. OutSine at a third is sin 30° = 0.5, OutExpo at 0.1
    // is 1 - 2^-1 = 0.5, OutCirc at 0.4 is sqrt(1 - 0.6²) = 0.8, and OutBounce first touches 1 at
    // 1/2.75.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},      {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},   {Ease::InOutCubic, 0.5f, 0.5f},  {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f}, {Ease::OutSine, 1.0f / 3, 0.5f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutExpo, 0.1f, 0.5f},     {Ease::OutCirc, 0.4f, 0.8f},     {Ease::OutBounce, 1 / 2.75f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.e, c.t), c.v, 1e-5f) << int(c.e);
    // Back and elastic overshoot past the end before settling; "in" curves dip below the start.
    float outBackPeak = 0, inBackLow = 1, outElasticPeak = 0;
    // Both ends are left out because every curve is exact there; the extremes lie in between.
    for (int i = 1; i < 100; ++i) {
        float t = float(i) / 100;
        outBackPeak = std::max(outBackPeak, Evaluate(Ease::OutBack, t));
        inBackLow = std::min(inBackLow, Evaluate(Ease::InBack, t));
        outElasticPeak = std::max(outElasticPeak, Evaluate(Ease::OutElastic, t));
    }
    EXPECT_GT(outBackPeak, 1.05f);
    EXPECT_LT(inBackLow, -0.05f);
    EXPECT_GT(outElasticPeak, 1.1f);
}

TEST(UI_Tween, TheGamesEasingNumbersMapToTheirCurves) {
    struct Case {
        int code;
        Ease ease;
        bool pingPong;
    };
    for (Case c : {Case{1, Ease::Linear, false},
                   {27, Ease::OutBack, false},
                   {28, Ease::InOutBack, false},
                   {37, Ease::Linear, true},
                   {2, Ease::OutQuad, false},
                   {3, Ease::InQuad, false},
                   {24, Ease::OutBounce, false},
                   {30, Ease::OutElastic, false}}) {
        EaseCode e = EaseFromCode(c.code);
        EXPECT_EQ(e.ease, c.ease) << c.code;
        EXPECT_EQ(e.pingPong, c.pingPong) << c.code;
        EXPECT_TRUE(e.known) << c.code;
    }
    EXPECT_FALSE(EaseFromCode(99).known);
    EXPECT_FALSE(EaseFromCode(-4).known);
    // Code 37 on a tween turns its loops into a ping-pong.
    UIWorld u;
    GameObject& o = u.Rect("o", {0, 0, 10, 10});
    float v = 0;
    Tween::Value(o, 0.0f, 10.0f, 1, [&](float x) { v = x; })
        .SetEase(37)
        .SetLoops(2, LoopType::Restart)
        .SetEase(37);
    // The uneven steps stop at 1.52 seconds, which shifts the value by about 0.2 and stays inside
    // the tolerance.
    RunFor(TweenSystem::Of(u.world), 1.5f);
    EXPECT_NEAR(v, 5, 0.5f);  // half way back
}

TEST(UI_Tween, LoopsRestartOrPingPongAndEndOnTheirLastLeg) {
    struct Case {
        int loops;
        LoopType type;
        float at;
        float value;
        bool running;
    };
    // Each loop is one leg of a second. With ping-pong, odd legs counted from zero run backwards,
    // so an even number of loops ends at the start and an odd number at the end. At 51.25 the leg
    // is number 51, a quarter of the way back from 10, giving 7.5.
    const Case cases[] = {
        {3, LoopType::Restart, 1.25f, 2.5f, true},   // second play, a quarter in
        {3, LoopType::Restart, 3.5f, 10, false},     // ended at the end
        {2, LoopType::PingPong, 1.25f, 7.5f, true},  // coming back
        {2, LoopType::PingPong, 2.5f, 0, false},     // ended at the start
        {3, LoopType::PingPong, 3.5f, 10, false},   {-1, LoopType::PingPong, 51.25f, 7.5f, true},  // forever
    };
    for (const Case& c : cases) {
        UIWorld u;
        GameObject& o = u.Rect("o", {0, 0, 10, 10});
        TweenSystem& sys = TweenSystem::Of(u.world);
        float v = -1;
        int done = 0;
        auto h = Tween::Value(o, 0.0f, 10.0f, 1, [&](float x) { v = x; }).SetLoops(c.loops, c.type);
        h.OnComplete([&] { ++done; });
        // Exact quarter steps so mid-leg values are exact too.
        for (float t = 0; t < c.at - 1e-4f; t += 0.25f) sys.Advance(0.25f, 0);
        EXPECT_NEAR(v, c.value, 1e-4f) << c.loops << " at " << c.at;
        // The handle can still be asked after its tween has finished, and then reports inactive.
        EXPECT_EQ(h.IsActive(), c.running) << c.loops << " at " << c.at;
        EXPECT_EQ(done, c.running ? 0 : 1);
    }
}

TEST(UI_Tween, CancelByObjectOrIdStopsWithoutCompleting) {
    UIWorld u;
    GameObject& a = u.Rect("a", {0, 0, 10, 10});
    GameObject& b = u.Rect("b", {0, 0, 10, 10});
    TweenSystem& sys = TweenSystem::Of(u.world);
    int completes = 0;
    float va = 0, vb1 = 0, vb2 = 0;
    Tween::Value(a, 0.0f, 1.0f, 1, [&](float x) { va = x; }).SetLoops(-1).OnComplete([&] { ++completes; });
    auto b1 = Tween::Value(b, 0.0f, 1.0f, 1, [&](float x) { vb1 = x; }).OnComplete([&] { ++completes; });
    Tween::Value(b, 0.0f, 1.0f, 1, [&](float x) { vb2 = x; }).OnComplete([&] { ++completes; });
    sys.Advance(0.5f, 0);
    EXPECT_TRUE(Tween::IsTweening(a));
    // Cancelling by object returns how many tweens were stopped, while cancelling by id returns
    // whether that one was found.
    EXPECT_EQ(Tween::Cancel(a), 1);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::Cancel(b, b1.id()));
    EXPECT_FALSE(Tween::Cancel(b, b1.id()));  // already gone
    // This brings the total to 1.25 seconds, past the end of all three one-second legs, so the
    // values still at 0.5 show that the cancelled tweens were not advanced.
    sys.Advance(0.75f, 0);
    EXPECT_FLOAT_EQ(va, 0.5f);
    EXPECT_FLOAT_EQ(vb1, 0.5f);
    EXPECT_FLOAT_EQ(vb2, 1);
    EXPECT_EQ(completes, 1);  // only the one left to finish
}

TEST(UI_Tween, DelaysReadTheStartWhenTheyEndAndUnscaledTweensRunAtTimeScaleZero) {
    UIWorld u;
    GameObject& panel = u.Rect("panel", {0, 0, 100, 100});
    auto* rt = panel.GetComponent<RectTransform>();
    Tween::Move(panel, {500, 0, 0}, 0.5f).SetDelay(0.3f).SetEase(27);
    u.Frame(0.1f);
    rt->anchoredPosition = {100, 0};  // moved before the delay ended: the tween starts from here
    for (int i = 0; i < 3; ++i) u.Frame(0.1f);
    // At 0.4 seconds the tween is 0.1 past its delay, a fifth of the way in time. The upper bound
    // holds only this early, because OutBack later overshoots its target.
    EXPECT_GT(rt->anchoredPosition.x, 100);
    EXPECT_LT(rt->anchoredPosition.x, 500);
    // The total becomes 0.9 seconds, one frame beyond the 0.8 of delay and duration together.
    for (int i = 0; i < 5; ++i) u.Frame(0.1f);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(500, 0));

    GameObject& fade = u.Rect("fade", {0, 0, 100, 100});
    auto& group = fade.AddComponent<CanvasGroup>();
    GameObject& spin = u.Rect("spin", {0, 0, 10, 10});
    u.world.time().timeScale = 0;
    Tween::Alpha(fade, 0, 0.4f).SetUnscaledTime();
    Tween::Scale(spin, {2, 2, 2}, 0.4f);
    // Frames still carry 0.1 seconds of unscaled time each, 0.6 in all, enough for the 0.4 second
    // fade.
    for (int i = 0; i < 6; ++i) u.Frame(0.1f);
    EXPECT_EQ(group.alpha, 0);
    EXPECT_EQ(spin.transform().localScale(), glm::vec3(1));  // scaled time stands still
}

TEST(UI_Tween, ObjectTweensWriteTheirTargetsAndDieWithTheObject) {
    UIWorld u;
    GameObject& o = u.Rect("o", {0, 0, 10, 10});
    auto& img = o.AddComponent<Image>();
    img.type = Image::Type::Filled;
    TweenSystem& sys = TweenSystem::Of(u.world);
    Tween::FillAmount(img, 0.25f, 0.3f);
    Tween::Colour(img, {1, 0, 0, 0.5f}, 0.3f);
    Tween::RotateBy(o, {0, 0, -1080}, 0.3f);
    RunFor(sys, 0.4f);
    EXPECT_EQ(img.fillAmount(), 0.25f);
    EXPECT_EQ(img.colour, glm::vec4(1, 0, 0, 0.5f));
    float z = o.transform().localEulerAngles().z;
    // A rotation of zero can read as just above 0 or just below 360, so the smaller distance is
    // taken: 359.995 counts as 0.005.
    EXPECT_NEAR(std::min(z, 360 - z), 0, 1e-2f);  // three whole turns
    GameObject& gone = u.Rect("gone", {0, 0, 10, 10});
    int completes = 0;
    Tween::Scale(gone, {3, 3, 3}, 1).OnComplete([&] { ++completes; });
    sys.Advance(0.5f, 0);
    u.world.Destroy(gone);
    // Destroy is deferred, so the flush makes the object really go before time moves on.
    u.world.FlushDestroys();
    // Enough time to finish the scale tween if it had survived its object, which would have raised
    // completes.
    sys.Advance(1, 0);
    EXPECT_EQ(sys.activeCount(), 0u);
    EXPECT_EQ(completes, 0);
}
