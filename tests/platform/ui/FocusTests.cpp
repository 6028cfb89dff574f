// Keyboard and pad focus: the ring a player steering with keys sees, the pop-up that keeps the keys
// among its own buttons, the play controls the keys never reach, and rows under a wide button.
#include <gtest/gtest.h>

#include "UITestWorld.h"

using namespace platform;
using namespace uitest;

namespace {

// White quads the ring adds right after the widget's own quad.
size_t RingQuadsAfter(const UIDrawList& list, const UIRect& widget) {
    const auto& cmds = list.commands();
    for (size_t i = 0; i < cmds.size(); ++i) {
        const UIRect& r = cmds[i].rect;
        if (std::abs(r.x - widget.x) > 0.5f || std::abs(r.w - widget.w) > 0.5f) continue;
        size_t n = 0;
        for (size_t k = i + 1; k < cmds.size() && cmds[k].colour == glm::vec4(1, 1, 1, 0.95f); ++k) ++n;
        return n;
    }
    return 0;
}

TEST(UI_Focus, TheSelectedWidgetIsRingedWhileThePlayerSteersWithKeys) {
    UIWorld u;
    Button& a = u.MakeButton("a", {100, 500, 200, 64});
    u.MakeButton("b", {100, 400, 200, 64});
    a.Select();
    u.Pump();
    const UIRect screen = u.canvas.CanvasToScreen(a.gameObject().GetComponent<RectTransform>()->rect());
    EXPECT_EQ(RingQuadsAfter(u.ui.BuildDrawList(), screen), 4u)
        << "keys are the default until the mouse moves";

    u.input.Move(u.Screen({700, 100}));
    u.Pump();
    EXPECT_EQ(RingQuadsAfter(u.ui.BuildDrawList(), screen), 0u) << "the mouse shows its own hover";

    u.input.Navigate(0, -1);
    u.input.Navigate(0, 1);
    u.Pump();
    EXPECT_EQ(u.ui.events().selected(), &a.gameObject());
    EXPECT_EQ(RingQuadsAfter(u.ui.BuildDrawList(), screen), 4u);
}

TEST(UI_Focus, APopUpKeepsTheKeysAmongItsButtonsAndPlayControlsAreSkipped) {
    UIWorld u;
    Button& below = u.MakeButton("below", {100, 100, 200, 64});
    Button& pause = u.MakeButton("pause", {100, 600, 200, 64});
    pause.navigable = false;
    GameObject& layer = u.Rect("layer", {0, 0, 1280, 720});
    layer.AddComponent<Image>().raycastTarget = true;
    Button& ok = u.MakeButton(layer, "ok", {100, 300, 200, 64});
    Button& cancel = u.MakeButton(layer, "cancel", {100, 200, 200, 64});
    ok.Select();
    u.Pump();
    u.input.Navigate(0, -1);
    u.input.Navigate(0, -1);  // past the pop-up's last button: the focus stays
    u.input.Navigate(0, 1);
    u.input.Navigate(0, 1);
    u.input.Navigate(0, 1);  // past its first: the pause button above is not a key target
    u.Pump();
    EXPECT_EQ(u.ui.events().selected(), &ok.gameObject());
    u.input.Navigate(0, -1);
    u.Pump();
    EXPECT_EQ(u.ui.events().selected(), &cancel.gameObject());

    layer.SetActive(false);  // the pop-up closes: the screen's own buttons are reachable again
    below.Select();
    u.input.Navigate(0, 1);
    u.Pump();
    EXPECT_EQ(u.ui.events().selected(), &below.gameObject()) << "nothing navigable above but the pause";
}

TEST(UI_Focus, DownFromAWideButtonGoesToTheRowOfHalfWidthButtonsUnderIt) {
    UIWorld u;
    Button& wide = u.MakeButton("wide", {100, 500, 400, 64});
    Button& left = u.MakeButton("left", {100, 420, 190, 64});
    u.MakeButton("right", {310, 420, 190, 64});
    u.MakeButton("under", {100, 300, 400, 64});
    wide.Select();
    u.input.Navigate(0, -1);
    u.Pump();
    EXPECT_EQ(u.ui.events().selected(), &left.gameObject()) << "the next row, not the next wide button";
}

}  // namespace
