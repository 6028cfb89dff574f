#pragma once
// The UI's per-frame driver, one per world. At the start of a frame it forgets last frame's labels,
// lays out the canvases that changed and routes the input source's events (so buttons, sliders and dropdowns work
// at time scale 0); after LateUpdate it moves scroll views on unscaled time; when the frame is
// rendered it builds the draw list — world-space texts, then canvases by sort order, then the
// immediate labels — and hands it to the render target. The app sets the window size, the input
// source, the render target and the camera projection for world-space text.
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
    void BuildLabels();
    Text& LabelText(size_t index);

    glm::ivec2 screen_{1280, 720};
    std::unique_ptr<EventSystem> events_;
    UIRenderTarget* target_ = nullptr;
    Projection projection_;
    UIDrawList list_;
    std::vector<Label> labels_;
    std::vector<Canvas*> roots_;  // the root canvases as of the last LayoutAll, bottom first
    std::vector<std::unique_ptr<Text>> labelTexts_;  // reused per slot so layouts stay cached
};

}  // namespace platform
