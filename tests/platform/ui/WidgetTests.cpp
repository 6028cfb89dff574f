#include <vector>

#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIEvent.h"

using namespace platform;
using namespace uitest;

TEST(UI_Slider, AValueSetFromCodeFiresNoListenerButThePlayersDoes) {
    UIWorld u;
    GameObject& o = u.Rect("volume", {100, 100, 400, 40});
    o.AddComponent<Image>();
    auto& s = o.AddComponent<Slider>();
    GameObject& fill = u.Rect(o, "fill", {0, 0, 0, 0});
    s.fillRect = Ref<RectTransform>(fill.GetComponent<RectTransform>());
    std::vector<float> heard;
    s.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    s.SetValue(0.3f);
    EXPECT_FLOAT_EQ(s.value(), 0.3f);
    EXPECT_TRUE(heard.empty());
    u.input.Down(u.Screen({400, 120}));  // three quarters along
    u.input.Move(u.Screen({600, 120}));  // past the end: clamped
    u.input.Up(u.Screen({600, 120}));
    u.Pump();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[0], 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(heard[1], 1.0f);
    EXPECT_EQ(fill.GetComponent<RectTransform>()->anchorMax, glm::vec2(1, 1));
    s.SetValue(0.25f);
    EXPECT_EQ(fill.GetComponent<RectTransform>()->anchorMax, glm::vec2(0.25f, 1));
    EXPECT_EQ(heard.size(), 2u);
}

TEST(UI_Slider, WholeNumbersRangesAndKeyboardSteps) {
    UIWorld u;
    GameObject& o = u.Rect("level", {100, 100, 400, 40});
    o.AddComponent<Image>();
    auto& s = o.AddComponent<Slider>();
    s.minValue = 0;
    s.maxValue = 2;
    s.wholeNumbers = true;
    struct Case {
        float in, out;
    };
    for (Case c : {Case{1.4f, 1}, {1.6f, 2}, {-3, 0}, {9, 2}, {std::nanf(""), 0}}) {
        s.SetValue(c.in);
        EXPECT_EQ(s.value(), c.out) << c.in;
    }
    int heard = 0;
    s.onValueChanged.AddListener([&](float) { ++heard; });
    s.Select();
    u.input.Navigate(1, 0);
    u.input.Navigate(1, 0);
    u.input.Navigate(1, 0);  // already at the top: no change, no listener
    u.Pump();
    EXPECT_EQ(s.value(), 2);
    EXPECT_EQ(heard, 2);
}

TEST(UI_Toggle, AGroupKeepsOneOnAndCodeChangesAreSilent) {
    UIWorld u;
    GameObject& g = u.Rect("group", {0, 0, 10, 10});
    auto& group = g.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        GameObject& o = u.Rect("t", {100.0f + 150 * float(i), 100, 100, 64});
        o.AddComponent<Image>();
        auto& t = o.AddComponent<Toggle>();
        t.group = Ref<ToggleGroup>(&group);
        t.onValueChanged.AddListener([&changes, i](bool) { ++changes[size_t(i)]; });
        toggles.push_back(&t);
    }
    GameObject& check = u.Rect(toggles[0]->gameObject(), "check", {0, 0, 10, 10});
    toggles[0]->graphic = Ref<GameObject>(&check);
    toggles[0]->SetIsOn(true);
    EXPECT_TRUE(check.activeSelf());
    EXPECT_EQ(changes, (std::vector<int>{0, 0, 0}));
    u.input.Click(u.Screen({420, 130}));  // the third
    u.input.Click(u.Screen({420, 130}));  // again: the one that is on stays on
    u.Pump();
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_FALSE(check.activeSelf());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(group.ActiveToggle(), toggles[2]);
    EXPECT_EQ(changes, (std::vector<int>{1, 0, 1}));
    group.allowSwitchOff = true;
    u.input.Click(u.Screen({420, 130}));
    u.Pump();
    EXPECT_EQ(group.ActiveToggle(), nullptr);
}

TEST(UI_Dropdown, PickingAnOptionSetsTheValueAndClosesTheList) {
    UIWorld u;
    GameObject& o = u.Rect("quality", {100, 500, 300, 64});
    o.AddComponent<Image>();
    auto& d = o.AddComponent<Dropdown>();
    GameObject& cap = u.Rect(o, "caption", {0, 0, 300, 64});
    auto& caption = cap.AddComponent<Text>();
    d.captionText = Ref<Text>(&caption);
    d.options = {"Low", "Medium", "High"};
    std::vector<int> heard;
    d.onValueChanged.AddListener([&](int v) { heard.push_back(v); });
    d.SetValue(1);
    EXPECT_EQ(caption.text(), "Medium");
    EXPECT_TRUE(heard.empty());

    u.input.Click(u.Screen({200, 530}));
    u.Pump();
    ASSERT_TRUE(d.isOpen());
    ASSERT_EQ(d.items().size(), 3u);
    EXPECT_EQ(u.ui.events().selected(), &d.items()[1]->gameObject());  // opens on the current value
    // The list opens below: the third item is two rows under the first.
    u.input.Click(u.Screen({200, 500 - 64 * 2 - 32}));
    u.Pump();
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(caption.text(), "High");
    EXPECT_EQ(heard, (std::vector<int>{2}));
    u.Frame();  // the list objects go at the end of the frame

    // A click beside the list and a cancel both close it unchanged.
    u.input.Click(u.Screen({200, 530}));
    u.input.Click(u.Screen({1000, 100}));
    u.input.Click(u.Screen({200, 530}));
    u.input.Cancel();
    u.Pump();
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(heard.size(), 1u);
}

namespace {
// A vertical list: a 300×200 view over `count` rows of 100.
struct List {
    ScrollRect* scroll;
    RectTransform* content;
    List(UIWorld& u, int count, bool snap) {
        GameObject& view = u.Rect("view", {100, 100, 300, 200});
        view.AddComponent<Image>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->snapToChildren = snap;
        float h = 100.0f * float(count);
        GameObject& c = u.Rect(view, "content", {0, 200 - h, 300, h});
        content = c.GetComponent<RectTransform>();
        scroll->content = Ref<RectTransform>(content);
        for (int i = 0; i < count; ++i) {
            u.Rect(c, "row", {0, h - 100.0f * float(i + 1), 300, 100}).AddComponent<Image>();
        }
        u.ui.LayoutAll();
    }
};
}  // namespace

TEST(UI_ScrollRect, NormalisedPositionIsClampedAndFiresNoListenerFromCode) {
    UIWorld u;
    List list(u, 6, false);
    int heard = 0;
    list.scroll->onValueChanged.AddListener([&](glm::vec2) { ++heard; });
    EXPECT_FLOAT_EQ(list.scroll->verticalNormalizedPosition(), 1);  // starts at the top
    struct Case {
        float in, out, contentTop;
    };
    // The content is 600 tall over a 200 view: 400 of travel; the view's top is at canvas y 300.
    for (Case c : {Case{0.5f, 0.5f, 500}, {0, 0, 700}, {1.045f, 1, 300}, {-3, 0, 700}}) {
        list.scroll->SetVerticalNormalizedPosition(c.in);
        EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), c.out, 1e-5f) << c.in;
        EXPECT_NEAR(list.content->rect().yMax(), c.contentTop, 1e-3f) << c.in;
    }
    EXPECT_EQ(heard, 0);
    // Content shorter than the view sits at the top and reads 0.
    UIWorld small;
    List shortList(small, 1, false);
    shortList.scroll->SetVerticalNormalizedPosition(0.7f);
    EXPECT_NEAR(shortList.content->rect().yMax(), 300, 1e-3f);
    EXPECT_EQ(shortList.scroll->verticalNormalizedPosition(), 0);
}

TEST(UI_ScrollRect, DraggingPastTheEndStopsAtTheEdgeAndInertiaCoasts) {
    UIWorld u;
    List list(u, 6, false);
    glm::vec2 p = u.Screen({250, 200});
    u.input.Down(p);
    u.input.Move(p + glm::vec2(0, 20));  // drag down on screen: towards the top, already there
    u.input.Up(p + glm::vec2(0, 20));
    u.Pump();
    EXPECT_FLOAT_EQ(list.scroll->verticalNormalizedPosition(), 1);
    // A fling upwards keeps moving after the release and then stops.
    for (int i = 0; i < 4; ++i) {
        u.input.Down(p);
        u.input.Move(p + glm::vec2(0, -15));
        u.Frame();
        u.input.Move(p + glm::vec2(0, -45));
        u.Frame();
        u.input.Up(p + glm::vec2(0, -45));
        u.Frame();
        if (list.scroll->velocity().y != 0) break;
    }
    float released = list.scroll->verticalNormalizedPosition();
    ASSERT_GT(list.scroll->velocity().y, 0);
    for (int i = 0; i < 10; ++i) u.Frame();
    EXPECT_LT(list.scroll->verticalNormalizedPosition(), released);
    for (int i = 0; i < 600; ++i) u.Frame();
    EXPECT_EQ(list.scroll->velocity(), glm::vec2(0));
    float pos = list.scroll->verticalNormalizedPosition();
    EXPECT_GE(pos, 0);
    EXPECT_LE(pos, 1);
}

TEST(UI_ScrollRect, SnappingCentresTheNearestChildOnUnscaledTime) {
    UIWorld u;
    List list(u, 6, true);
    list.scroll->inertia = false;
    u.world.time().timeScale = 0;  // a paused menu still settles
    // Rows are 100 tall; put the view centre 30 below row 2's centre, then drag a little.
    list.scroll->SetVerticalNormalizedPosition(1 - 180.0f / 400.0f);
    glm::vec2 p = u.Screen({250, 200});
    u.input.Down(p);
    u.input.Move(p + glm::vec2(0, -12));
    u.input.Up(p + glm::vec2(0, -12));
    for (int i = 0; i < 240; ++i) u.Frame();
    EXPECT_EQ(list.scroll->snappedIndex(), 2);
    // Row 2's centre is 250 below the content top; centred it sits on the view centre (canvas y 200).
    EXPECT_NEAR(list.content->rect().yMax() - 250, 200, 0.5f);
}

namespace {
class Listener : public Component {
public:
    int calls = 0;
    void OnClick() { ++calls; }
};
}  // namespace

TEST(UI_Button, ListenersConnectOnceAndRemoveAll) {
    UIWorld u;
    Button& b = u.MakeButton("b", {100, 100, 100, 64});
    auto& l = u.Rect("l", {0, 0, 1, 1}).AddComponent<Listener>();
    b.onClick.AddListener(&l, &Listener::OnClick);
    b.onClick.AddListener(&l, &Listener::OnClick);  // a panel opened twice connects once
    int lambdas = 0;
    int id = b.onClick.AddListener([&] { ++lambdas; });
    b.onClick.Invoke();
    EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(lambdas, 1);
    b.onClick.RemoveListener(id);
    b.onClick.Invoke();
    EXPECT_EQ(lambdas, 1);
    EXPECT_EQ(l.calls, 2);
    u.world.Destroy(l.gameObject());
    u.world.FlushDestroys();
    EXPECT_EQ(b.onClick.listenerCount(), 0);  // a destroyed owner is dropped
    b.onClick.AddListener([&] { ++lambdas; });
    b.onClick.RemoveAllListeners();
    b.onClick.Invoke();
    EXPECT_EQ(lambdas, 1);
}
