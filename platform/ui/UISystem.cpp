#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIRenderTarget.h"
#include "platform/ui/WorldText.h"

namespace platform {

UISystem::UISystem() : events_(std::make_unique<EventSystem>()) {}
UISystem::~UISystem() = default;

void UISystem::SetScreenSize(glm::ivec2 px) { screen_ = glm::max(px, glm::ivec2(1)); }

void UISystem::SetUIScale(float scale) {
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
    LayoutAll();
    BuildWorldTexts();
    for (Canvas* c : roots_) {
        for (const Canvas::Item& item : c->items()) {
            switch (item.kind) {
                case Canvas::Item::Kind::Graphic:
                    if (!item.graphic->IsDestroying()) item.graphic->Build(list_, *c);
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
        t->BuildAt(list_, {p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y}, scale, glm::vec4(1));
    }
}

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
