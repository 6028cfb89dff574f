/*
 * Lays out the canvases, routes input and gathers everything the UI draws into one list. The root
 * canvases found by LayoutAll are the ones the drawing loop walks, so layout has to come first.
 * Labels queue up after OnInput empties the queue, and BuildDrawList turns them into text last.
 * World texts, labels and the focus ring share one scale, taken from the screen size and the
 * player's UI scale.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIRenderTarget.h"
#include "platform/ui/WorldText.h"

namespace platform {

UISystem::UISystem() : events_(std::make_unique<EventSystem>()) {}
UISystem::~UISystem() = default;

// A size of 0×0 becomes 1×1, so no zero or negative side reaches the scale or the layout.
void UISystem::SetScreenSize(glm::ivec2 px) { screen_ = glm::max(px, glm::ivec2(1)); }

void UISystem::SetUIScale(float scale) {
    // The finite test comes first because NaN would pass through the clamp. A scale of 0.5 gives 1
    // and 2 gives 1.5, but infinity gives 1, not the upper limit.
    uiScale_ = std::isfinite(scale) ? std::clamp(scale, kMinUIScale, kMaxUIScale) : 1.0f;
}

float UISystem::ReferenceScale() const {
    return Canvas::ScaleFor(glm::vec2(screen_), {1280, 720}, 0.5f) * uiScale_;
}

void UISystem::LayoutAll() {
    Canvas::RootCanvases(world(), roots_);
    for (Canvas* c : roots_) UILayout::LayoutCanvasIfChanged(*c, glm::vec2(screen_));
}

void UISystem::OnInput() {
    labels_.clear();
    // Pointers are matched against laid-out rectangles, so these must be current before the events
    // are processed.
    LayoutAll();
    events().Process();
}

void UISystem::OnLateFrame(float) {
    // Scroll views and widget tints run on real time: a paused game still scrolls its menus.
    float dt = world().time().unscaledDeltaTime;
    LayoutAll();
    for (ScrollRect* s : world().Enabled<ScrollRect>())
        if (s->isActiveAndEnabled()) s->Tick(dt);
    for (Selectable* s : world().Enabled<Selectable>()) s->UpdateVisual();
}

void UISystem::OnRender() {
    BuildDrawList();
    if (target_) target_->Submit(list_);
}

const UIDrawList& UISystem::BuildDrawList() {
    list_.Clear();
    // Picks up what the scroll views moved in OnLateFrame and refills the root list walked below.
    LayoutAll();
    BuildWorldTexts();
    // The ring follows its widget's graphic in the draw order, so a pop-up over it covers it too.
    const Graphic* focus = FocusGraphic();
    for (Canvas* c : roots_) {
        for (const Canvas::Item& item : c->items()) {
            switch (item.kind) {
                case Canvas::Item::Kind::Graphic:
                    // The items were recorded by a layout pass, so one can still name a graphic
                    // that is being destroyed.
                    if (item.graphic->IsDestroying()) break;
                    item.graphic->Build(list_, *c);
                    if (item.graphic == focus) AddFocusRing(*item.graphic, *c);
                    break;
                case Canvas::Item::Kind::PushClip:
                    list_.PushClip(c->CanvasToScreen(item.clip));
                    break;
                case Canvas::Item::Kind::PopClip:
                    list_.PopClip();
                    break;
            }
        }
    }
    BuildLabels();
    return list_;
}

// Returns null, which means no ring, unless the player is navigating and the selected object is
// active with an interactable widget. The widget's own target graphic takes precedence over a
// graphic on the selected object.
const Graphic* UISystem::FocusGraphic() {
    EventSystem& e = events();
    GameObject* selected = e.selected();
    if (!e.navigating() || !selected || !selected->activeInHierarchy()) return nullptr;
    auto* widget = selected->GetComponent<Selectable>();
    if (!widget || !widget->IsInteractable()) return nullptr;
    const Graphic* g =
        widget->targetGraphic ? widget->targetGraphic.get() : selected->GetComponent<Graphic>();
    return g && g->isActiveAndEnabled() ? g : nullptr;
}

void UISystem::AddFocusRing(const Graphic& graphic, const Canvas& canvas) {
    const RectTransform* rt = graphic.gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    // Three pixels wide, three clear of the widget at 720p, growing with the window and the UI scale.
    const float px = 3 * ReferenceScale();
    UIRect r = canvas.CanvasToScreen(rt->rect());
    // At scale 1 a widget at (100, 50) sized 200×40 gets a ring at (94, 44) sized 212×52: three
    // pixels of gap and three of line on each side.
    r = {r.x - 2 * px, r.y - 2 * px, r.w + 4 * px, r.h + 4 * px};
    const glm::vec4 colour{1, 1, 1, 0.95f};
    list_.AddQuad({r.x, r.y, r.w, px}, colour);
    list_.AddQuad({r.x, r.yMax() - px, r.w, px}, colour);
    // The side bars fit between the top and bottom bars. The colour is slightly translucent, so
    // overlapping corners would be blended twice and stand out.
    list_.AddQuad({r.x, r.y + px, px, r.h - 2 * px}, colour);
    list_.AddQuad({r.xMax() - px, r.y + px, px, r.h - 2 * px}, colour);
}

void UISystem::BuildWorldTexts() {
    auto texts = world().Enabled<WorldText>();
    if (texts.empty() || !projection_) return;
    float scale = ReferenceScale();
    for (WorldText* wt : texts) {
        if (!wt->isActiveAndEnabled()) continue;
        Text* t = wt->gameObject().GetComponent<Text>();
        if (!t || !t->enabled()) continue;
        glm::vec2 p;
        if (!projection_(wt->transform().position() + wt->offset, p)) continue;
        glm::vec2 size = wt->size * scale;
        // Centres the box on the projected point: 200×60 units at scale 1.5 make 300×90 pixels,
        // starting 150 left of the point and 45 above it.
        t->BuildAt(list_, {p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y}, scale, glm::vec4(1));
    }
}

// The pool grows to the highest slot asked for and keeps its texts between frames. Each text is
// held by pointer, so a reference stays valid when the vector grows.
Text& UISystem::LabelText(size_t i) {
    while (labelTexts_.size() <= i) labelTexts_.push_back(std::make_unique<Text>());
    return *labelTexts_[i];
}

void UISystem::AddLabel(const UIRect& rect, std::string text, const LabelStyle& style) {
    labels_.push_back({rect, std::move(text), style});
}

void UISystem::BuildLabels() {
    if (labels_.empty()) return;
    float scale = ReferenceScale();
    for (size_t i = 0; i < labels_.size(); ++i) {
        const Label& l = labels_[i];
        Text& t = LabelText(i);
        // A slot may have served a different label last frame, so each style setting is written
        // again; one left out would keep the earlier label's value.
        t.SetText(l.text);
        t.font = l.style.bold ? FontLibrary::kBold : FontLibrary::kRegular;
        t.fontSize = l.style.size;
        t.colour = l.style.colour;
        t.alignment = l.style.alignment;
        t.wrap = l.style.wrap;
        t.outline = l.style.outline;
        t.shadow = l.style.shadow;
        t.BuildAt(list_, l.rect, scale, glm::vec4(1));
    }
}

}  // namespace platform
