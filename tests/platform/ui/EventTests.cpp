/*
 * Drives the UI with scripted mouse, touch and navigation input and checks which widgets react. A
 * test builds widgets in a UIWorld, scripts input on u.input, then runs u.Pump() or u.Frame()
 * before it looks at the results. Widgets are placed in canvas units with y up, while pointer
 * input is in screen pixels with y down, so u.Screen() converts between them. Listeners append to
 * logs, which lets a test compare the order of events as well as their number.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"

using namespace platform;
using namespace uitest;

namespace {
// Counts clicks on a button by name.
struct Clicks {
    // One log shared by the watched buttons, so it keeps the order of clicks across them.
    std::vector<std::string> log;
    // The listener holds a copy of the name but a pointer to this object, so the Clicks must stay
    // alive and in place for as long as the button can be clicked.
    void Watch(Button& b) {
        std::string name = b.gameObject().name;
        b.onClick.AddListener([this, name] { log.push_back(name); });
    }
};

// Records every drag event with its delta.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string> events;
    // Gets one entry per "drag" in events; begin and end add nothing here.
    std::vector<glm::vec2> deltas;
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        events.push_back("drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};
}  // namespace

TEST(UI_Events, TheTopMostGraphicTakesTheClick) {
    UIWorld u;
    Clicks clicks;
    clicks.Watch(u.MakeButton("under", {100, 100, 200, 100}));
    clicks.Watch(u.MakeButton("over", {150, 120, 200, 100}));  // later sibling draws on top
    u.input.Click(u.Screen({200, 150}));                       // inside both
    u.input.Click(u.Screen({120, 110}));                       // only the first
    u.input.Click(u.Screen({500, 500}));                       // neither
    u.Pump();
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"over", "under"}));
}

// The same point is clicked twice and just the HUD's sortOrder changes in between. At -1 the HUD
// lies under the default canvas and "low" gets the click; at 10 it lies above and "high" does.
TEST(UI_Events, AHigherCanvasWinsWhateverTheCreationOrder) {
    UIWorld u;
    Clicks clicks;
    GameObject& hud = u.NewCanvas(10);
    clicks.Watch(u.MakeButton("low", {100, 100, 200, 100}));  // on the default canvas, made after
    clicks.Watch(u.MakeButton(hud, "high", {100, 100, 200, 100}));
    hud.GetComponent<Canvas>()->sortOrder = -1;  // the order is read at routing time
    u.input.Click(u.Screen({150, 150}));
    u.Pump();
    hud.GetComponent<Canvas>()->sortOrder = 10;
    u.input.Click(u.Screen({150, 150}));
    u.Pump();
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"low", "high"}));
}

TEST(UI_Events, DecorationAndPassThroughGroupsNeverSwallowClicks) {
    struct Case {
        const char* name;
        bool raycastTarget;
        bool groupBlocks;
        bool reachesButton;
    };
    // The cover is created after the button and lies over it. In these cases it stops the click
    // only when it is a raycast target and its group blocks raycasts; turning off either one lets
    // the click through.
    const Case cases[] = {
        {"decoration image", false, true, true},
        {"blocking image", true, true, false},
        {"image in a pass-through group", true, false, true},
    };
    for (const Case& c : cases) {
        UIWorld u;
        Clicks clicks;
        clicks.Watch(u.MakeButton("button", {100, 100, 200, 100}));
        GameObject& cover = u.Rect("cover", {0, 0, 600, 600});
        cover.AddComponent<Image>().raycastTarget = c.raycastTarget;
        cover.AddComponent<CanvasGroup>().blocksRaycasts = c.groupBlocks;
        u.input.Click(u.Screen({150, 150}));
        u.Pump();
        EXPECT_EQ(clicks.log.size(), c.reachesButton ? 1u : 0u) << c.name;
    }
}

TEST(UI_Events, DisabledOrNonInteractableButtonsIgnoreClicks) {
    // Each case clicks twice: as set up, then after the object is shown again.
    struct Case {
        const char* name;
        bool interactable, active, enabled, groupInteractable;
        int clicks;
    };
    // Showing the object again cures just the inactive case, which misses the first click and gets
    // the second, hence 1. The other three faults are untouched by SetActive(true), so both clicks
    // are ignored.
    const Case cases[] = {
        {"normal", true, true, true, true, 2},
        {"not interactable", false, true, true, true, 0},
        {"inactive object", true, false, true, true, 1},
        {"disabled component", true, true, false, true, 0},
        {"group not interactable", true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        UIWorld u;
        GameObject& panel = u.Rect("panel", {0, 0, 600, 600});
        panel.AddComponent<CanvasGroup>().interactable = c.groupInteractable;
        Button& b = u.MakeButton(panel, "b", {100, 100, 200, 100});
        int clicks = 0, downs = 0;
        b.onClick.AddListener([&] { ++clicks; });
        b.onPointerDown.AddListener([&] { ++downs; });
        b.interactable = c.interactable;
        b.SetEnabled(c.enabled);
        b.gameObject().SetActive(c.active);
        u.input.Click(u.Screen({150, 150}));
        u.Pump();
        b.gameObject().SetActive(true);
        u.input.Click(u.Screen({150, 150}));  // the same button, shown again
        u.Pump();
        EXPECT_EQ(clicks, c.clicks) << c.name;
        // A button that ignores a click must not report the press either, so the two counters have
        // to agree.
        EXPECT_EQ(downs, clicks) << c.name;
    }
}

TEST(UI_Events, AReleaseOffTheButtonIsNoClickAndMasksHideClippedWidgets) {
    UIWorld u;
    Clicks clicks;
    Button& b = u.MakeButton("b", {100, 100, 200, 100});
    clicks.Watch(b);
    u.input.Down(u.Screen({150, 150}));
    // The button spans y 100 to 200, so a release at y 300 is above it and the press must not end
    // as a click.
    u.input.Up(u.Screen({150, 300}));
    u.Pump();
    EXPECT_TRUE(clicks.log.empty());
    // A button scrolled out of a mask's view can be neither seen nor clicked.
    GameObject& view = u.Rect("view", {400, 400, 100, 100});
    view.AddComponent<RectMask2D>();
    // The view covers y 400 to 500 and the button sits 150 above its lower edge, at y 550 to 600.
    // The click at (450, 570) is therefore inside the button's rectangle but outside the mask.
    clicks.Watch(u.MakeButton(view, "clipped", {0, 150, 100, 50}));  // above the view
    u.input.Click(u.Screen({450, 570}));
    u.Pump();
    EXPECT_TRUE(clicks.log.empty());
}

TEST(UI_Events, DragsBeginPastTheThresholdAndReportDeltas) {
    UIWorld u;
    GameObject& pad = u.Rect("pad", {0, 0, 600, 600});
    // The pad needs a graphic for the pointer to hit; the probe beside it then receives the drag.
    pad.AddComponent<Image>();
    auto& probe = pad.AddComponent<DragProbe>();
    const glm::vec2 p0{100, 300};
    u.input.Down(p0);
    u.input.Move(p0 + glm::vec2(5, 0));   // under the 10 px threshold
    u.input.Move(p0 + glm::vec2(30, 0));  // begins, then drags by the last step
    u.input.Move(p0 + glm::vec2(40, -10));
    u.input.Up(p0 + glm::vec2(40, -10));
    u.Pump();
    EXPECT_EQ(probe.events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    ASSERT_EQ(probe.deltas.size(), 2u);
    // The first delta is counted from the previous move, not from the press: 30 - 5 = 25. The 5 px
    // travelled below the threshold are not reported, so the deltas add up to 35 across while the
    // finger moved 40.
    EXPECT_EQ(probe.deltas[0], glm::vec2(25, 0));
    EXPECT_EQ(probe.deltas[1], glm::vec2(10, -10));
}

TEST(UI_Events, TouchesPressHoldButtonsIndependently) {
    UIWorld u;
    Button& fire = u.MakeButton("fire", {1000, 100, 120, 120});
    Button& jump = u.MakeButton("jump", {1150, 100, 120, 120});
    std::vector<std::string> log;
    fire.onPointerDown.AddListener([&] { log.push_back("fire down"); });
    fire.onPointerUp.AddListener([&] { log.push_back("fire up"); });
    jump.onPointerDown.AddListener([&] { log.push_back("jump down"); });
    jump.onPointerUp.AddListener([&] { log.push_back("jump up"); });
    // The second argument is the pointer id. Two fingers are down at once, and lifting finger 0
    // must release "fire" while finger 1 keeps "jump" pressed.
    u.input.Down(u.Screen({1050, 150}), 0);
    u.input.Down(u.Screen({1200, 150}), 1);
    u.input.Up(u.Screen({1050, 150}), 0);
    u.Pump();
    EXPECT_TRUE(u.ui.events().IsPointerDown(1));
    EXPECT_FALSE(u.ui.events().IsPointerDown(0));
    EXPECT_TRUE(jump.isPressed());
    // Leaving has to release the held button just as a lift does; otherwise "jump up" would be
    // absent from the log and the button would stay pressed.
    u.input.Leave(1);  // the finger slid off the screen
    u.Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"fire down", "jump down", "fire up", "jump up"}));
    EXPECT_FALSE(jump.isPressed());
}

TEST(UI_Events, ButtonsWorkWhileTheGameIsPaused) {
    UIWorld u;
    int clicks = 0;
    u.MakeButton("resume", {100, 100, 200, 100}).onClick.AddListener([&] { ++clicks; });
    u.world.time().timeScale = 0;
    // A whole frame runs at time scale 0 before the click arrives, so the button is used in a
    // world that is already paused.
    u.Frame();
    u.input.Click(u.Screen({150, 150}));
    u.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(u.world.time().deltaTime, 0);
}

TEST(UI_Events, NavigationMovesSelectionSubmitsAndCancels) {
    UIWorld u;
    Clicks clicks;
    Button& a = u.MakeButton("a", {100, 500, 100, 64});
    Button& b = u.MakeButton("b", {300, 500, 100, 64});
    Button& c = u.MakeButton("c", {100, 300, 100, 64});
    for (Button* x : {&a, &b, &c}) clicks.Watch(*x);
    int cancels = 0;
    u.ui.events().cancelled.Add(nullptr, "test", [&] { ++cancels; });
    // The first step only picks a starting point: it goes right, yet selects "a" and not "b".
    u.input.Navigate(1, 0);  // nothing selected: the top-left one is chosen
    u.Pump();
    EXPECT_EQ(u.ui.events().selected(), &a.gameObject());
    EXPECT_TRUE(a.isSelected());
    // From "a" the steps go right to "b", which is submitted, left back to "a", then down to "c",
    // which is submitted. That gives the log b, c.
    u.input.Navigate(1, 0);
    u.input.Submit();
    u.input.Navigate(-1, 0);
    u.input.Navigate(0, -1);
    u.input.Submit();
    u.input.Navigate(0, -1);  // nothing further down: the selection stays
    u.input.Cancel();
    u.Pump();
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(u.ui.events().selected(), &c.gameObject());
    EXPECT_FALSE(a.isSelected());
    EXPECT_EQ(cancels, 1);
}

TEST(UI_Events, DraggingAListUnderAButtonScrollsInsteadOfClicking) {
    UIWorld u;
    GameObject& view = u.Rect("view", {100, 100, 300, 200});
    view.AddComponent<Image>();
    view.AddComponent<RectMask2D>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    scroll.inertia = false;
    // The content is 600 high in a view of 200. At y -400 its top edge is level with the view's
    // top, which is the start of the list.
    GameObject& content = u.Rect(view, "content", {0, -400, 300, 600});
    scroll.content = Ref<RectTransform>(content.GetComponent<RectTransform>());
    Clicks clicks;
    // The item fills the top 100 units of the content, which puts it at canvas y 200 to 300, under
    // the pointer at (250, 250).
    clicks.Watch(u.MakeButton(content, "item", {0, 500, 300, 100}));
    u.ui.LayoutAll();
    // A vertical position of 1 is the top of the list, so scrolling towards later rows lowers it.
    scroll.SetNormalizedPosition({0, 1});
    const float before = scroll.normalizedPosition().y;
    glm::vec2 p = u.Screen({250, 250});
    u.input.Down(p);
    // 40 px is past the 10 px drag threshold, so the press on the item turns into a scroll and the
    // release is no click.
    u.input.Move(p + glm::vec2(0, -40));  // drag up on screen: the content moves up
    u.input.Up(p + glm::vec2(0, -40));
    u.Pump();
    EXPECT_TRUE(clicks.log.empty());
    EXPECT_LT(scroll.normalizedPosition().y, before);
}
