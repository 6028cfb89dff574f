// The menu animation helpers and the first main menu, driven through game time as the menus use
// them.
#include <gtest/gtest.h>

#include <set>

#include "FrontWorld.h"
#include "game/core/Generic.h"
#include "game/core/Loading.h"
#include "game/ui/AutoScrolling.h"
#include "game/ui/RandomBg.h"
#include "game/ui/TweenerUI.h"
#include "game/ui/TypeWritingEffect.h"
#include "game/ui/UIBaseRotation.h"
#include "game/ui/UIElementAnimationController.h"
#include "platform/core/Math.h"
#include "platform/store/Prefs.h"

using namespace Orvane;
using fronttest::FrontWorld;

namespace {

TEST(TweenerUI, TwoPositionTweensAnimateTheSecondTwice) {
    FrontWorld w;
    w.Frames(1);
    auto& o = w.Object("panel");
    // The object is inactive while the component is added and its list filled, so activation is
    // what starts the tweens and they already see all three entries.
    o.SetActive(false);
    auto& t = o.AddComponent<TweenerUI>();
    using TT = TweenerUI::TweenType;
    // The two times in an entry add up to 0.3, 0.5 and 0.2 s, so the one-second run below is past
    // the end of all three.
    t.tweens = {{{0, -300, 0}, {0, 0, 0}, 0.2f, 0.1f, TT::position, 1},
                {{-500, 40, 0}, {100, 40, 0}, 0.2f, 0.3f, TT::position, 1},
                {{0.5f, 0.5f, 1}, {1, 1, 1}, 0.2f, 0, TT::scale, 27}};
    o.SetActive(true);
    auto* rt = o.GetComponent<platform::RectTransform>();
    // The first entry put the panel at (0, -300) and the second then overwrote it with (-500, 40),
    // since both drive the same anchored position.
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(-500, 40))
        << "each entry snaps to its start, the last one stays";
    EXPECT_EQ(o.transform().localScale(), glm::vec3(0.5f, 0.5f, 1));
    w.Run(1);
    // Both position entries count as started animations, although they end at the same place.
    EXPECT_EQ(t.animationsStarted(), 3);
    EXPECT_TRUE(platform::math::Approximately(glm::vec3(rt->anchoredPosition, 0), glm::vec3(100, 40, 0)))
        << "both delayed calls moved to the second entry's end";
    EXPECT_TRUE(platform::math::Approximately(o.transform().localScale(), glm::vec3(1)));
}

TEST(UIElementAnimationController, SlidesInOnShowAndOutOnRequest) {
    FrontWorld w;
    w.Frames(1);
    auto& o = w.Object("card");
    o.SetActive(false);
    auto& a = o.AddComponent<UIElementAnimationController>();
    a.initialPosition = {0, -400, 0};
    a.finalPosition = {0, 0, 0};
    a.speed = 0.25f;
    a.isAnimateScale = true;
    a.initialScale = glm::vec3(0.2f);
    a.finalScale = glm::vec3(1);
    o.SetActive(true);
    auto* rt = o.GetComponent<platform::RectTransform>();
    // Activation alone places the card at its initial position, before any frame has run, so it
    // cannot flash at its final place.
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(0, -400));
    w.Run(0.5f);
    EXPECT_TRUE(platform::math::Approximately(glm::vec3(rt->anchoredPosition, 0), glm::vec3(0)));
    EXPECT_TRUE(platform::math::Approximately(o.transform().localScale(), glm::vec3(1)));
    a.MoveOutFromScreen();
    w.Run(0.5f);
    // Moving out plays the slide backwards: the card ends at the same initial position it came in
    // from, so no separate exit position is set.
    EXPECT_TRUE(platform::math::Approximately(glm::vec3(rt->anchoredPosition, 0), glm::vec3(0, -400, 0)));
}

TEST(UIElementAnimationController, CustomMoveWaitsForTheOwner) {
    FrontWorld w;
    auto& o = w.Object("card");
    o.SetActive(false);
    auto& a = o.AddComponent<UIElementAnimationController>();
    a.initialPosition = {0, -400, 0};
    a.finalPosition = {0, 0, 0};
    a.isMoveCustom = true;
    o.SetActive(true);
    w.Run(1);
    // With the custom flag the card still snaps to its initial position on activation, but a whole
    // second later it has not moved because nobody asked for the slide.
    EXPECT_EQ(o.GetComponent<platform::RectTransform>()->anchoredPosition, glm::vec2(0, -400));
}

TEST(TypeWritingEffect, RevealsOneLetterPerStepAndFinishesAfterTheLastWait) {
    FrontWorld w;
    w.Frames(1);
    auto& text = w.TextObject("line");
    text.SetText("Find the bomb");  // 13 characters
    auto& fx = text.gameObject().AddComponent<TypeWritingEffect>();
    // Here speed is the number of seconds per letter, so a larger value types more slowly. Letter
    // n appears at 0.5 + 0.1 × (n - 1) seconds.
    fx.speed = 0.1f;
    fx.startDelay = 0.5f;
    w.Frames(1);
    EXPECT_EQ(text.text(), "Find the bomb") << "the text stays until the delay is over";
    w.Run(0.5f);
    EXPECT_EQ(text.text().size(), 1u);
    w.Run(0.3f);
    // At 0.8 s the letters due at 0.5, 0.6, 0.7 and 0.8 s are out, which makes four.
    EXPECT_EQ(text.text(), "Find");
    w.Run(0.9f);
    // The runs now add up to 1.7 s, when the thirteenth letter is due. One more step of 0.1 s must
    // pass before the effect counts as finished, at 1.8 s.
    EXPECT_EQ(text.text(), "Find the bomb");
    EXPECT_FALSE(fx.finished()) << "the wait after the last letter is still running";
    w.Run(0.15f);
    EXPECT_TRUE(fx.finished()) << "13 letters at 0.1 s finish 1.3 s after the delay";
}

TEST(TypeWritingEffect, KeepsMultiByteLettersWhole) {
    FrontWorld w;
    w.Frames(1);
    auto& text = w.TextObject("line");
    // In UTF-8 each é takes two bytes, so this is three letters in five bytes. Cutting by bytes
    // would show half a letter after the first step.
    text.SetText("été");
    auto& fx = text.gameObject().AddComponent<TypeWritingEffect>();
    fx.speed = 0.1f;
    w.Frames(1);
    EXPECT_EQ(text.text(), "é");
    w.Run(0.1f);
    EXPECT_EQ(text.text(), "ét");
}

TEST(AutoScrolling, StepIsOneOverPagesLessOneAndNeverDividesByZero) {
    struct Case {
        int count;
        float scrollsteps;
        float step;
    };
    FrontWorld w;
    // The step is 1 / (count - 1) plus scrollsteps: five pages give 1/4, three pages give 1/2 +
    // 0.1 = 0.6. With one page or none the fraction is left out and scrollsteps stands alone.
    for (Case c : {Case{5, 0, 0.25f}, Case{3, 0.1f, 0.6f}, Case{1, 0.2f, 0.2f}, Case{0, 0, 0}}) {
        auto& o = w.Object("scroll");
        o.SetActive(false);
        auto& a = o.AddComponent<AutoScrolling>();
        a.count = c.count;
        a.scrollsteps = c.scrollsteps;
        o.SetActive(true);
        EXPECT_FLOAT_EQ(a.ScrollSteps, c.step) << c.count;
        a.NextButton();
        // The target stays within the bar's range of 0 to 1 whatever the step, also when there is
        // no page to go to.
        EXPECT_GE(a.k, 0);
        EXPECT_LE(a.k, 1);
    }
}

TEST(AutoScrolling, AutomaticPagingGoesForwardFourPagesAndBackForever) {
    FrontWorld w;
    w.Frames(1);
    auto& o = w.Object("scroll");
    o.SetActive(false);
    auto& a = o.AddComponent<AutoScrolling>();
    a.count = 5;
    a.IsAutoScroll = true;
    a.slideDelay = 1;
    o.SetActive(true);
    std::vector<int> pages{a.index};
    std::vector<float> targets{a.k};
    for (int i = 0; i < 12 * 60; ++i) {
        w.Frames(1);
        if (a.index != pages.back()) {
            pages.push_back(a.index);
            targets.push_back(a.k);
        }
    }
    // Page p has the target (p - 1) × 0.25, so the list climbs to 1 at page 5 and is back at 0 at
    // page 1.
    std::vector<int> expect{1, 2, 3, 4, 5, 4, 3, 2, 1, 2, 3};
    ASSERT_GE(pages.size(), expect.size());
    // The run may reach more pages than are listed, so the tail is cut. The size check above keeps
    // this from padding a short list and keeps targets[8] in range.
    pages.resize(expect.size());
    EXPECT_EQ(pages, expect);
    EXPECT_FLOAT_EQ(targets[4], 1) << "page 5 is the end of the bar";
    EXPECT_FLOAT_EQ(targets[8], 0);
    EXPECT_GT(a.value(), 0) << "the view eases towards the target";
}

TEST(AutoScrolling, DraggingHandsTheViewBackToThePlayer) {
    FrontWorld w;
    auto& a = w.Object("scroll").AddComponent<AutoScrolling>();
    a.count = 5;
    // The object was active before count was set, so OnEnable is called by hand to work out the
    // step for five pages.
    a.OnEnable();
    a.NextButton();
    w.Frames(3);
    float v = a.value();
    a.ContentDrag();
    EXPECT_FALSE(a.ButtonClicked);
    // Dragging sets the target to the present value. With the old target left in place, the next
    // frames would go on pulling the view away from the player's finger.
    EXPECT_FLOAT_EQ(a.k, v);
    w.Frames(3);
    EXPECT_FLOAT_EQ(a.value(), v);
}

TEST(UIBaseRotation, DragTurnsTheModelAndOnlyReverseReturnsIt) {
    for (bool reverse : {false, true}) {
        FrontWorld w;
        w.Frames(1);
        auto& model = w.world.Create("model");
        auto& r = w.Object("turntable").AddComponent<UIBaseRotation>();
        r.rotationObject = model.transformRef();
        r.direction = {0, -60, 0};
        r.isReverse = reverse;
        w.Frames(1);
        platform::PointerEventData e;
        e.delta = {2, 0};
        r.OnBeginDrag(e);
        // One drag event is enough: the model goes on turning by the last delta in every frame
        // until the drag ends, which is why the angle grows with time.
        r.OnDrag(e);
        w.Run(0.5f);
        r.OnEndDrag(e);
        float turned = platform::math::Angle(model.transform().localRotation(), glm::quat(1, 0, 0, 0));
        EXPECT_NEAR(turned, 60.0f, 3.0f) << "60 degrees per pixel-second, 2 pixels for half a second";
        // Twenty seconds give the slow return time to finish. The same wait without reverse shows
        // that nothing drifts.
        w.Run(20);
        float after = platform::math::Angle(model.transform().localRotation(), glm::quat(1, 0, 0, 0));
        if (reverse) {
            EXPECT_LT(after, 1.0f);
        } else {
            EXPECT_NEAR(after, turned, 1e-3f) << "without reverse it stays where the drag left it";
        }
    }
}

TEST(RandomBg, PicksFromTheListAndLeavesAnEmptyListAlone) {
    FrontWorld w;
    auto& img = w.ImageObject("bg");
    img.sprite = "keep";
    auto& bg = img.gameObject().AddComponent<RandomBg>();
    bg.OnEnable();
    EXPECT_EQ(img.sprite, "keep");
    bg.loadingBG = {"bg/port", "bg/yard", "bg/roofs"};
    std::set<std::string> seen;
    // Each activation picks again. If the three are equally likely, the chance that 60 picks miss
    // one of them is about 3 × (2/3)^60, below one in a billion.
    for (int i = 0; i < 60; ++i) {
        img.gameObject().SetActive(false);
        img.gameObject().SetActive(true);
        seen.insert(img.sprite);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"bg/port", "bg/yard", "bg/roofs"}));
}

}  // namespace
