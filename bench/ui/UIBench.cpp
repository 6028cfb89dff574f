// Layout and draw-list cost of a HUD-like screen, and text layout throughput.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

// Builds a HUD of nested widgets and times turning it into a draw list, once with texts and a bar
// changed before each build and once with nothing touched; a third benchmark times text layout
// alone. Hud owns the world, and its constructor sets up the canvas and screen size before Build
// assembles the tree from Box, Label, Panel and Action. Build also keeps pointers to the timer,
// cash and health widgets, through which the first benchmark makes its changes.
struct Hud {
    World world;
    UISystem& ui;
    GameObject& root;
    Text* timer = nullptr;
    Text* cash = nullptr;
    Image* health = nullptr;
    int widgets = 0;

    // Members are initialised in the order they are declared, so world must stay ahead of the two
    // references taken from it.
    Hud() : ui(world.AddSystem<UISystem>()), root(world.Create("HUD")) {
        world.MakeCurrent();
        root.AddComponent<Canvas>();
        root.AddComponent<RectTransform>();
        ui.SetScreenSize({1920, 1080});
        Build();
    }

    // The one anchor serves as both anchor corners and the pivot, so pos is the offset from a
    // point on the parent to the same point on the box: {1, 1} with {-24, -24} sets its top right
    // corner 24 in from the parent's. sizeDelta equals the real size only because the two anchors
    // coincide.
    GameObject& Box(GameObject& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        GameObject& o = world.Create("w", &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(anchor, anchor);
        rt.pivot = anchor;
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        ++widgets;
        return o;
    }
    Text& Label(GameObject& parent, const std::string& s, float size,
                TextAnchor a = TextAnchor::MiddleCenter) {
        GameObject& o = world.Create("t", &parent.transform());
        // The text fills its parent, so the alignment places it within the parent's box.
        o.AddComponent<RectTransform>().Stretch();
        auto& t = o.AddComponent<Text>();
        t.SetText(s);
        t.fontSize = size;
        t.alignment = a;
        t.outline = false;
        t.shadow = true;
        t.raycastTarget = false;
        ++widgets;
        return t;
    }
    // Adds an image to an object that already exists, so it does not raise the widget count. A
    // radius of half the side makes a square into a circle, as with 48 on a 96 button.
    Image& Panel(GameObject& o, float radius = 10) {
        auto& img = o.AddComponent<Image>();
        img.colour = uicolours::kPanel;
        img.cornerRadius = radius;
        return img;
    }
    // Adds two to the widget count, one for the box and one for its label.
    Button& Action(GameObject& parent, glm::vec2 anchor, glm::vec2 pos, const std::string& text) {
        GameObject& o = Box(parent, anchor, pos, {96, 96});
        Panel(o, 48);
        auto& b = o.AddComponent<Button>();
        Label(o, text, 18);
        return b;
    }

    // The calls below make 60 widgets in all, counting boxes and labels but not the root. Adding
    // to the screen changes that counter and the timings, so earlier results no longer compare.
    void Build() {
        // Top left: health and stamina bars with counts.
        for (int i = 0; i < 2; ++i) {
            // The second bar starts at -24 - 44 = -68, which leaves 8 between bars 36 high.
            GameObject& bar = Box(root, {0, 1}, {24, -24 - 44.0f * float(i)}, {320, 36});
            Panel(bar, 8);
            // Inset by 4 on each side: 320 - 8 = 312 wide and 36 - 8 = 28 high.
            GameObject& fill = Box(bar, {0, 0}, {4, 4}, {312, 28});
            auto& img = fill.AddComponent<Image>();
            img.colour = i == 0 ? uicolours::kDanger : uicolours::kSuccess;
            img.type = Image::Type::Filled;
            img.SetFillAmount(0.7f);
            img.raycastTarget = false;
            if (i == 0) health = &img;
            Label(bar, i == 0 ? "70 / 100" : "45 / 60", 18);
        }
        // Top centre: kill counter and timer.
        GameObject& kills = Box(root, {0.5f, 1}, {-120, -20}, {200, 56});
        Panel(kills);
        Label(kills, "Kills 03 / 12", 22);
        GameObject& clock = Box(root, {0.5f, 1}, {120, -20}, {200, 56});
        Panel(clock);
        timer = &Label(clock, "01 : 00", 28);
        // Top right: cash and pause.
        GameObject& money = Box(root, {1, 1}, {-112, -24}, {220, 56});
        Panel(money);
        cash = &Label(money, "$ 12500", 24, TextAnchor::MiddleRight);
        Action(root, {1, 1}, {-24, -24}, "II");
        // Bottom left: the stick.
        GameObject& stick = Box(root, {0, 0}, {40, 40}, {220, 220});
        Panel(stick, 110);
        GameObject& knob = Box(stick, {0.5f, 0.5f}, {0, 0}, {96, 96});
        Panel(knob, 48);
        // Bottom right: fire and actions.
        const char* names[] = {"FIRE", "AIM", "JUMP", "RUN", "CROUCH", "RELOAD", "GRENADE", "COVER"};
        // Four columns counted from the right and two rows counted upwards, 108 apart for buttons
        // of 96. RELOAD, index 5, sits at x = -24 - 108 = -132 and y = 24 + 108 = 132.
        for (int i = 0; i < 8; ++i)
            Action(root, {1, 0}, {-24.0f - 108.0f * float(i % 4), 24.0f + 108.0f * float(i / 4)}, names[i]);
        // Weapon quick slots in a row.
        GameObject& slots = Box(root, {0.5f, 0}, {0, 24}, {560, 88});
        Panel(slots);
        auto& row = slots.AddComponent<HorizontalLayoutGroup>();
        row.spacing = 8;
        row.padding = {8, 8, 8, 8};
        // The row controls the size of its children, so the zero position and 10 by 10 size given
        // to each slot are only starting values.
        row.controlChildWidth = row.controlChildHeight = true;
        for (int i = 0; i < 4; ++i) {
            GameObject& s = Box(slots, {0, 0}, {0, 0}, {10, 10});
            Panel(s, 6);
            s.AddComponent<Button>();
            Label(s, "Slot " + std::to_string(i + 1) + "  x" + std::to_string(30 + i), 16);
        }
        // A kill feed under the cash.
        for (int i = 0; i < 4; ++i) {
            // The cash panel ends at -24 - 56 = -80, so the first line at -96 leaves 16 below it;
            // later lines follow with gaps of 4.
            GameObject& line = Box(root, {1, 1}, {-24, -96 - 36.0f * float(i)}, {300, 32});
            Panel(line, 6);
            Label(line, "Commando  >  Gangster " + std::to_string(i + 1), 16, TextAnchor::MiddleRight);
        }
        // Weapon, ammunition and grenade pips.
        GameObject& weapon = Box(root, {1, 0}, {-470, 24}, {200, 96});
        Panel(weapon);
        Label(weapon, "30 / 120", 24, TextAnchor::LowerCenter);
        GameObject& icon = Box(weapon, {0.5f, 1}, {0, -8}, {120, 40});
        icon.AddComponent<Image>().raycastTarget = false;
        for (int i = 0; i < 6; ++i) {
            // The pips run leftwards with gaps of 6, at a height 8 above the weapon panel, whose
            // top is at 24 + 96 = 120.
            GameObject& pip = Box(root, {1, 0}, {-470.0f - 34.0f * float(i), 128}, {28, 28});
            Panel(pip, 14);
        }
        // A message box.
        GameObject& msg = Box(root, {0.5f, 0.5f}, {0, 160}, {640, 120});
        Panel(msg, 16);
        Label(msg, "Reach the warehouse gate before the convoy leaves the yard", 20);
    }
};

void BM_HudLayoutAndDrawList(benchmark::State& state) {
    Hud hud;
    int frame = 0;
    size_t quads = 0;
    for (auto _ : state) {
        // What changes every frame in play: the timer, the cash and a bar.
        ++frame;
        // Runs from 10 to 59, so the text changes each frame but always has two digits and a
        // constant length. The cash likewise keeps five digits, from 12500 to 12506.
        hud.timer->SetText("00 : " + std::to_string(10 + frame % 50));
        hud.cash->SetText("$ " + std::to_string(12500 + frame % 7));
        hud.health->SetFillAmount(float(frame % 100) / 100.0f);
        quads = hud.ui.BuildDrawList().quadCount();
        benchmark::DoNotOptimize(quads);
    }
    state.counters["widgets"] = double(hud.widgets);
    state.counters["quads"] = double(quads);
}
BENCHMARK(BM_HudLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

void BM_HudStaticDrawList(benchmark::State& state) {
    Hud hud;
    // Nothing changes between builds, so the gap to the benchmark above shows what the three
    // updates add.
    for (auto _ : state) benchmark::DoNotOptimize(hud.ui.BuildDrawList().quadCount());
    state.counters["widgets"] = double(hud.widgets);
}
BENCHMARK(BM_HudStaticDrawList)->Unit(benchmark::kMicrosecond);

void BM_TextLayout2000Glyphs(benchmark::State& state) {
    Font* font = FontLibrary::Get(FontLibrary::kRegular);
    if (!font) {
        state.SkipWithError("data/fonts/DejaVuSans.ttf is missing");
        return;
    }
    std::string text;
    const char* words[] = {"ammunition", "convoy", "warehouse", "12", "sniper", "rooftop", "cash", "$450"};
    for (int i = 0; text.size() < 2000; ++i) text += std::string(words[i % 8]) + " ";
    // The loop may overshoot, so the text is cut to exactly 2000, perhaps inside a word. The words
    // are plain ASCII, so bytes equal characters and the cut cannot split one.
    text.resize(2000);
    TextSettings s;
    s.size = 18;
    // Narrow enough for the text to need many lines, so wrapping is part of the work.
    s.width = 600;
    s.height = 2000;
    size_t glyphs = 0;
    for (auto _ : state) {
        // The result is new in each iteration, so allocating its glyphs is timed as well.
        TextLayoutResult r = TextLayout::Layout(*font, text, s);
        glyphs = r.glyphs.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["chars"] = 2000;
    state.counters["glyphs"] = double(glyphs);
    // Counts input characters, not glyphs, so the items per second figure is characters per
    // second. The 64-bit cast keeps the product from overflowing on long runs.
    state.SetItemsProcessed(int64_t(state.iterations()) * 2000);
}
BENCHMARK(BM_TextLayout2000Glyphs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
