/*
 * Checks where the UI puts its rectangles and what it draws for them. The layout tests build a
 * small tree in a UIWorld, run LayoutAll and compare rect() with positions worked out by hand in
 * canvas units, where y grows upwards from the bottom left. The drawing tests go through
 * BuildDrawList, whose commands are in screen pixels with y growing downwards, so their expected
 * values are flipped. The last test ties the two together: BuildDrawList lays a canvas out again
 * when something has changed, and layoutSerial shows whether it did.
 */
#include <cmath>
#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace platform;
using namespace uitest;

namespace {
// The anchors mark out a part of the parent, size is added to that part's extent, and position
// moves the pivot away from its place within it. For the bottom bar the anchors span 1280 × 0, so
// the size is 1280 - 100 = 1180 by 80. Its pivot is at x 640, y 10, and the left edge falls at 640
// - 590 = 50.
struct AnchorCase {
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    UIRect canvasRect;  // at the 1280×720 reference
};
}  // namespace

TEST(UI_Layout, AnchorsAndPivotsPlaceTheSameAtBothResolutions) {
    const AnchorCase cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {64, 64}, {1196, 636, 64, 64}},          // pause, top right
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1240, 680}},      // inset stretch
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-100, 80}, {50, 10, 1180, 80}},         // bottom bar
        {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -16}, {300, 48}, {490, 656, 300, 48}},  // timer, top centre
        {{0, 0}, {0, 0}, {0, 0}, {40, 40}, {220, 220}, {40, 40, 220, 220}},           // stick, bottom left
    };
    // Both screens are 16:9, so the canvas keeps its 1280×720 units and the same expected
    // rectangles hold for both; just the scale differs, 1 and 1.5.
    for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
        UIWorld u(screen);
        const float scale = float(screen.x) / 1280.0f;
        for (const AnchorCase& c : cases) {
            GameObject& o = u.world.Create("e", &u.canvasObject.transform());
            auto& rt = o.AddComponent<RectTransform>();
            rt.anchorMin = c.anchorMin;
            rt.anchorMax = c.anchorMax;
            rt.pivot = c.pivot;
            rt.anchoredPosition = c.position;
            rt.sizeDelta = c.size;
            u.ui.LayoutAll();
            SCOPED_TRACE(testing::Message()
                         << "screen " << screen.x << " rect " << c.canvasRect.x << "," << c.canvasRect.y);
            ExpectRect(rt.rect(), c.canvasRect);
            const UIRect& r = c.canvasRect;
            // The screen's y runs down, so a rectangle's top comes from its yMax. At 1920×1080 the
            // centred case has yMax 410 and lands at y 1080 - 615 = 465, x 810, with size 300 ×
            // 150.
            ExpectRect(u.canvas.CanvasToScreen(rt.rect()),
                       {r.x * scale, float(screen.y) - r.yMax() * scale, r.w * scale, r.h * scale}, 1e-2f);
        }
    }
}

TEST(UI_Layout, CanvasScaleMatchesWidthAndHeightHalfAndHalf) {
    UIWorld u;
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    // The scale is the geometric mean of the width and height ratios. For 2560×1080 these are 2
    // and 1.5, which gives the square root of 3; a plain average would give 1.75.
    for (Case c :
         {Case{{1280, 720}, 1}, {{1920, 1080}, 1.5f}, {{640, 360}, 0.5f}, {{2560, 1080}, std::sqrt(3.0f)}}) {
        EXPECT_NEAR(u.canvas.ScaleFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
    // A wide screen gives the canvas more width than the reference and less height.
    u.ui.SetScreenSize({2560, 1080});
    u.ui.LayoutAll();
    // The canvas size is the screen divided by the scale, here about 1478 × 623.5 units.
    EXPECT_NEAR(u.canvas.size().x, 2560 / std::sqrt(3.0f), 1e-2f);
    EXPECT_NEAR(u.canvas.size().y, 1080 / std::sqrt(3.0f), 1e-2f);
}

TEST(UI_Layout, ScaleActsAboutThePivotAndCarriesToChildren) {
    UIWorld u;
    GameObject& panel = u.world.Create("panel", &u.canvasObject.transform());
    auto& prt = panel.AddComponent<RectTransform>();
    prt.SetAnchors({0, 0}, {0, 0});
    prt.anchoredPosition = {300, 200};
    prt.sizeDelta = {400, 200};
    GameObject& fill = u.world.Create("fill", &panel.transform());
    fill.AddComponent<RectTransform>().Stretch();
    GameObject& corner = u.Rect(panel, "corner", {10, 10, 50, 50});
    panel.transform().SetLocalScale({2, 2, 1});
    u.ui.LayoutAll();
    // Unscaled, the panel is (100, 100, 400, 200) with its pivot in the centre at (300, 200).
    // Doubling about that point moves the lower left corner to (-100, 0).
    ExpectRect(prt.rect(), {-100, 0, 800, 400});
    ExpectRect(fill.GetComponent<RectTransform>()->rect(), {-100, 0, 800, 400});
    // The corner starts at (110, 110), and its distance from the panel's pivot doubles as well:
    // 300 - 2 × 190 = -80 and 200 - 2 × 90 = 20.
    ExpectRect(corner.GetComponent<RectTransform>()->rect(), {-80, 20, 100, 100});
    // Layout inside the panel still speaks the panel's own units.
    ExpectRect(corner.GetComponent<RectTransform>()->localRect(), {110, 110, 50, 50});
}

TEST(UI_Layout, VerticalGroupStacksFromTheTopAndControlsWidth) {
    UIWorld u;
    GameObject& panel = u.Rect("panel", {0, 0, 300, 400});
    auto& g = panel.AddComponent<VerticalLayoutGroup>();
    // The values are left, right, top and bottom. Left and right take 20 from the width, leaving
    // 280, and the top padding puts the first row at 400 - 20 - 50 = 330. Each following row is 50
    // + 10 lower.
    g.padding = {10, 10, 20, 0};
    g.spacing = 10;
    g.controlChildWidth = true;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i)
        kids.push_back(u.Rect(panel, "row", {0, 0, 40, 50}).GetComponent<RectTransform>());
    GameObject& hidden = u.Rect(panel, "hidden", {0, 0, 40, 50});
    hidden.SetActive(false);
    u.ui.LayoutAll();
    ExpectRect(kids[0]->rect(), {10, 330, 280, 50});
    ExpectRect(kids[1]->rect(), {10, 270, 280, 50});
    ExpectRect(kids[2]->rect(), {10, 210, 280, 50});
    // The same again next frame: the group's writes are stable.
    u.ui.LayoutAll();
    ExpectRect(kids[2]->rect(), {10, 210, 280, 50});
}

TEST(UI_Layout, HorizontalGroupAlignsItsBlockAndSharesSizeWhenControlling) {
    UIWorld u;
    GameObject& panel = u.Rect("panel", {0, 0, 300, 100});
    auto& g = panel.AddComponent<HorizontalLayoutGroup>();
    g.spacing = 10;
    g.childAlignment = TextAnchor::MiddleCenter;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i)
        kids.push_back(u.Rect(panel, "cell", {0, 0, 50, 40}).GetComponent<RectTransform>());
    u.ui.LayoutAll();
    // The block is 3 × 50 + 2 × 10 = 170 wide, so centring leaves (300 - 170) / 2 = 65 on the left
    // and (100 - 40) / 2 = 30 below.
    ExpectRect(kids[0]->rect(), {65, 30, 50, 40});
    ExpectRect(kids[1]->rect(), {125, 30, 50, 40});
    ExpectRect(kids[2]->rect(), {185, 30, 50, 40});
    g.controlChildWidth = true;
    g.controlChildHeight = true;
    u.ui.LayoutAll();
    // When the group controls the size, the children share what the gaps leave, (300 - 20) / 3
    // each, and take the full height. The block then fills the panel, so the centred alignment no
    // longer shifts it.
    ExpectRect(kids[0]->rect(), {0, 0, 280.0f / 3, 100});
    ExpectRect(kids[2]->rect(), {2 * (280.0f / 3 + 10), 0, 280.0f / 3, 100});
}

TEST(UI_Layout, GridFillsRowsFromTheTopLeftAndFitsItsContent) {
    UIWorld u;
    GameObject& panel = u.Rect("panel", {0, 0, 330, 200});
    auto& g = panel.AddComponent<GridLayoutGroup>();
    g.cellSize = {100, 50};
    g.spacing = {10, 10};
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 5; ++i)
        kids.push_back(u.Rect(panel, "cell", {0, 0, 1, 1}).GetComponent<RectTransform>());
    u.ui.LayoutAll();
    // Three columns need 320 of the 330 units and a fourth would need 430, so five children make
    // two rows. The result is columns first, then rows.
    EXPECT_EQ(g.GridFor(panel.GetComponent<RectTransform>()->rect(), 5), glm::ivec2(3, 2));
    ExpectRect(kids[0]->rect(), {0, 150, 100, 50});
    ExpectRect(kids[2]->rect(), {220, 150, 100, 50});
    // The fourth child wraps to the second row, at 200 - 50 - 10 - 50 = 90.
    ExpectRect(kids[3]->rect(), {0, 90, 100, 50});
    // Fitting keeps the top edge (pivot at the top) and takes the rows' height.
    auto* prt = panel.GetComponent<RectTransform>();
    // Pivot and position change together so that the panel stays where it was, with its top left
    // corner at (0, 200). The pivot is the point that holds still when the height changes.
    prt->pivot = {0, 1};
    prt->anchoredPosition = {0, 200};
    g.fitToContent = true;
    u.ui.LayoutAll();
    // Two rows and one gap make 2 × 50 + 10 = 110, so the bottom edge rises to 90. The width is
    // left at 330.
    ExpectRect(prt->rect(), {0, 90, 330, 110});
    ExpectRect(kids[3]->rect(), {0, 90, 100, 50});
}

TEST(UI_Layout, CanvasGroupAlphaMultipliesDownTheTree) {
    UIWorld u;
    GameObject& outer = u.Rect("outer", {0, 0, 100, 100});
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = u.Rect(outer, "inner", {0, 0, 100, 100});
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& leaf = u.Rect(inner, "leaf", {0, 0, 10, 10});
    leaf.AddComponent<Image>().colour = {1, 0, 0, 0.8f};
    const UIDrawList& list = u.ui.BuildDrawList();
    ASSERT_EQ(list.quadCount(), 1u);
    // The image's own alpha is multiplied by both groups: 0.8 × 0.5 × 0.5 = 0.2.
    EXPECT_NEAR(list.commands()[0].colour.a, 0.2f, 1e-6f);
    // A disabled group drops out of the product, which leaves 0.8 × 0.5 = 0.4.
    inner.GetComponent<CanvasGroup>()->SetEnabled(false);
    EXPECT_NEAR(u.ui.BuildDrawList().commands()[0].colour.a, 0.4f, 1e-6f);
}

TEST(UI_Layout, CanvasesDrawBySortOrderAndMasksClipTheirChildren) {
    UIWorld u;
    // This canvas is made before the view and its item, so creation order alone would draw it
    // first.
    GameObject& top = u.NewCanvas(5);
    GameObject& topPanel = u.Rect(top, "top", {0, 0, 10, 10});
    topPanel.AddComponent<Image>().colour = {0, 1, 0, 1};
    GameObject& view = u.Rect("view", {100, 100, 200, 200});
    view.AddComponent<RectMask2D>();
    u.Rect(view, "item", {0, 0, 50, 50}).AddComponent<Image>().colour = {1, 0, 0, 1};
    const auto& cmds = u.ui.BuildDrawList().commands();
    // The mask adds a push and a pop around its child's quad; the fourth command is the other
    // canvas's quad.
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].kind, UIDrawCommand::Kind::PushClip);
    // The view's top is at canvas y 300, which is 720 - 300 = 420 on the screen.
    ExpectRect(cmds[0].rect, {100, 720 - 300, 200, 200});
    EXPECT_EQ(cmds[1].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(cmds[2].kind, UIDrawCommand::Kind::PopClip);
    EXPECT_EQ(cmds[3].colour, glm::vec4(0, 1, 0, 1));  // the higher canvas draws last
}

namespace {
// Adds up the quads and skips clip commands. Overlapping quads count twice, so the sum equals the
// covered area only while the quads do not overlap.
float CoveredArea(const UIDrawList& list) {
    float a = 0;
    for (auto& c : list.commands())
        if (c.kind == UIDrawCommand::Kind::Quad) a += c.rect.w * c.rect.h;
    return a;
}
}  // namespace

TEST(UI_Image, LinearFillsCutTheRectangleAndTextureFromTheOrigin) {
    struct Case {
        Image::FillMethod method;
        // Origin 0 fills from the left or the bottom, origin 1 from the right or the top.
        int origin;
        UIRect screen;
        // Given as start and size, with v running down like the screen. The bottom quarter of the
        // image therefore starts at v 0.75, matching screen y 520 + 75 = 595.
        UIRect uv;
    };
    // A 200×100 image at canvas (100, 100): screen rect (100, 520, 200, 100).
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, {100, 520, 50, 100}, {0, 0, 0.25f, 1}},
        {Image::FillMethod::Horizontal, 1, {250, 520, 50, 100}, {0.75f, 0, 0.25f, 1}},
        {Image::FillMethod::Vertical, 0, {100, 595, 200, 25}, {0, 0.75f, 1, 0.25f}},
        {Image::FillMethod::Vertical, 1, {100, 520, 200, 25}, {0, 0, 1, 0.25f}},
    };
    for (const Case& c : cases) {
        UIWorld u;
        auto& img = u.Rect("bar", {100, 100, 200, 100}).AddComponent<Image>();
        img.type = Image::Type::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.SetFillAmount(0.25f);
        const auto& cmds = u.ui.BuildDrawList().commands();
        ASSERT_EQ(cmds.size(), 1u);
        ExpectRect(cmds[0].rect, c.screen);
        ExpectRect(cmds[0].uv, c.uv);
    }
}

TEST(UI_Image, FillAmountIsClampedAndANonNumberReadsEmpty) {
    UIWorld u;
    auto& img = u.Rect("bar", {0, 0, 10, 10}).AddComponent<Image>();
    struct Case {
        float in, out;
    };
    // Infinity has to read 0 although 7 reads 1, so clamping alone is not enough: a value that is
    // not finite needs its own check.
    for (Case c : {Case{0.5f, 0.5f}, {-2, 0}, {7, 1}, {1.0f / 0.0f, 0}, {std::nanf(""), 0}}) {
        img.SetFillAmount(c.in);
        EXPECT_EQ(img.fillAmount(), c.out) << c.in;
    }
}

TEST(UI_Image, RadialFillCoversItsShareOfTheRectangleOnTheOriginSide) {
    for (int origin = 0; origin < 4; ++origin)
        for (float fill : {0.125f, 0.25f, 0.5f, 0.8f}) {
            // A fresh world for each pair keeps the other rings' quads out of the sum.
            UIWorld u;
            auto& img = u.Rect("ring", {200, 200, 200, 200}).AddComponent<Image>();
            img.type = Image::Type::Filled;
            img.fillMethod = Image::FillMethod::Radial360;
            img.fillOrigin = origin;
            img.SetFillAmount(fill);
            const UIDrawList& list = u.ui.BuildDrawList();
            // Strips step the wedge's edge; the error stays within a few strips' worth.
            EXPECT_NEAR(CoveredArea(list) / (200 * 200), fill, 0.03f)
                << "origin " << origin << " fill " << fill;
        }
    // A quarter from the top, clockwise, is the top-right quadrant (screen y down).
    UIWorld u;
    auto& img = u.Rect("ring", {200, 200, 200, 200}).AddComponent<Image>();
    img.type = Image::Type::Filled;
    img.fillMethod = Image::FillMethod::Radial360;
    img.fillOrigin = 2;
    img.SetFillAmount(0.25f);
    // The image spans 300 ± 100 across and 320 to 520 down the screen, so its centre is (300,
    // 420). Quads of the top right quadrant start at or right of x 300 and end at or above y 420.
    for (auto& c : u.ui.BuildDrawList().commands()) {
        EXPECT_GE(c.rect.x, 300 - 1e-3f);
        EXPECT_LE(c.rect.yMax(), 420 + 1e-3f);
    }
}

TEST(UI_Image, RoundedPanelsDrawCornersFromTheDiscAndKeepTheirArea) {
    UIWorld u;
    auto& img = u.Rect("panel", {0, 0, 200, 100}).AddComponent<Image>();
    img.cornerRadius = 12;
    const UIDrawList& list = u.ui.BuildDrawList();
    // Four textured corner quads and three plain ones for the rest. They must tile the panel,
    // since a gap or an overlap would move the sum away from 20000.
    EXPECT_EQ(list.quadCount(), 7u);
    int textured = 0;
    for (auto& c : list.commands()) textured += c.texture != 0;
    EXPECT_EQ(textured, 4);
    EXPECT_NEAR(CoveredArea(list), 200 * 100, 1e-2f);  // corners are whole quads; the disc shapes them
}

TEST(UI_Layout, ACanvasIsLaidOutAgainOnlyWhenSomethingItReadsChanged) {
    UIWorld u;
    GameObject& panel = u.Rect("panel", {10, 10, 200, 100});
    panel.AddComponent<VerticalLayoutGroup>();
    GameObject& row = u.Rect(panel, "row", {0, 0, 50, 20});
    GameObject& other = u.Rect(panel, "other", {0, 0, 50, 20});
    // Added before the first layout, so that the later case measures a change of its alpha and not
    // the arrival of a new component.
    CanvasGroup& group = u.canvasObject.AddComponent<CanvasGroup>();
    // One frame and one build settle the first layout, so the "nothing" case starts from an
    // up-to-date canvas.
    u.world.Frame(0.02f);
    u.ui.BuildDrawList();

    struct Case {
        const char* what;
        std::function<void()> change;  // null: nothing changes, no layout
    };
    // The cases share one world and add up: by the time the sibling order changes, "other" is
    // switched off and the vertical group is disabled, and the canvas must still be laid out
    // again.
    for (const Case& k : std::initializer_list<Case>{
             {"nothing", nullptr},
             {"a rectangle", [&] { row.GetComponent<RectTransform>()->sizeDelta.y = 30; }},
             {"a scale",
              [&] {
                  other.transform().SetLocalScale({2, 2, 1});
              }},
             {"a group's settings", [&] { panel.GetComponent<VerticalLayoutGroup>()->spacing = 4; }},
             {"a canvas group", [&] { group.alpha = 0.5f; }},
             {"an object switched off", [&] { other.SetActive(false); }},
             {"a component disabled", [&] { panel.GetComponent<VerticalLayoutGroup>()->SetEnabled(false); }},
             {"the sibling order", [&] { other.transform().SetAsFirstSibling(); }},
             {"the screen",
              [&] {
                  u.ui.SetScreenSize({1920, 1080});
              }},
         }) {
        // The serial is compared with its value just before the change. The check asks for a
        // larger number, not for exactly one more, so a change may cost more than one layout.
        const int64_t before = u.canvas.layoutSerial();
        if (k.change) k.change();
        u.ui.BuildDrawList();
        u.ui.BuildDrawList();
        if (k.change)
            EXPECT_GT(u.canvas.layoutSerial(), before) << k.what;
        else
            EXPECT_EQ(u.canvas.layoutSerial(), before) << k.what;
        // After the two builds the change must be used up: a further frame and build may not move
        // the serial. A layout that marked its own writes as changes would fail here.
        const int64_t settled = u.canvas.layoutSerial();
        u.world.Frame(0.02f);  // a whole frame with nothing changed lays nothing out
        u.ui.BuildDrawList();
        EXPECT_EQ(u.canvas.layoutSerial(), settled) << k.what;
    }
}
