#pragma once
// The UI's per-frame driver, one per world. At the start of a frame it forgets last frame's labels,
// lays out the canvases that changed and routes the input source's events (so buttons, sliders and dropdowns
// work at time scale 0); after LateUpdate it moves scroll views on unscaled time; when the frame is rendered
// it builds the draw list — world-space texts, then canvases by sort order, then the immediate labels — and
// hands it to the render target. The app sets the window size, the input source, the render target and the
// camera projection for world-space text.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/System.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LabelStyle.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIRect.h"

namespace platform {

class Canvas;
class Graphic;
class Text;
class UIInputSource;
class UIRenderTarget;

class UISystem : public System {
public:
    // World point → screen pixels; false when the point is behind the camera.
    using Projection = std::function<bool(const glm::vec3& world, glm::vec2& screenPx)>;

    UISystem();
    ~UISystem() override;

    void SetScreenSize(glm::ivec2 pixels);
    glm::ivec2 screenSize() const { return screen_; }
    // The player's UI scale: every canvas's scale to the window is multiplied by it, so widgets
    // grow or shrink on screen while their layout stays the same. kMinUIScale..kMaxUIScale (1 when
    // not finite); a change lays every canvas out again.
    // Never below 1: the house's smallest text (16 px at 720p) is authored at scale 1.
    static constexpr float kMinUIScale = 1.0f;
    static constexpr float kMaxUIScale = 1.5f;
    void SetUIScale(float scale);
    float uiScale() const { return uiScale_; }
    // Canvas units to pixels for the default 1280×720 reference at this window size and UI scale.
    float ReferenceScale() const;
    EventSystem& events() {
        events_->Bind(&world());
        return *events_;
    }
    void SetInputSource(UIInputSource* source) { events_->SetSource(source); }
    void SetRenderTarget(UIRenderTarget* target) { target_ = target; }
    void SetWorldProjection(Projection projection) { projection_ = std::move(projection); }

    // Lays out every root canvas for the current screen size, where anything the layout reads changed
    // since its last pass (see UILayout). It runs before the input is routed, after LateUpdate and
    // before the draw list is built, so a canvas nothing touched is not laid out at all.
    void LayoutAll();
    // Lays out and builds this frame's draw list.
    const UIDrawList& BuildDrawList();
    const UIDrawList& drawList() const { return list_; }

    // Immediate labels (see Labels).
    void AddLabel(const UIRect& screenRect, std::string text, const LabelStyle& style);
    size_t labelCount() const { return labels_.size(); }

    void OnInput() override;
    void OnLateFrame(float dt) override;
    void OnRender() override;

private:
    struct Label {
        UIRect rect;
        std::string text;
        LabelStyle style;
    };
    void BuildWorldTexts();
    // The graphic to ring this frame: the selected widget's, while the player navigates.
    const Graphic* FocusGraphic();
    void AddFocusRing(const Graphic& graphic, const Canvas& canvas);
    void BuildLabels();
    Text& LabelText(size_t index);

    glm::ivec2 screen_{1280, 720};
    float uiScale_ = 1;
    std::unique_ptr<EventSystem> events_;
    UIRenderTarget* target_ = nullptr;
    Projection projection_;
    UIDrawList list_;
    std::vector<Label> labels_;
    std::vector<Canvas*> roots_;  // the root canvases as of the last LayoutAll, bottom first
    std::vector<std::unique_ptr<Text>> labelTexts_;  // reused per slot so layouts stay cached
};

}  // namespace platform
