#pragma once
// The rectangle of a UI element, placed inside its parent's rectangle: anchors (fractions 0..1 of
// the parent, min and max corners), a pivot (fraction of the own rectangle), the pivot's offset from
// the anchors (anchoredPosition) and the size beyond the anchors' span (sizeDelta), all in canvas
// units with y up. The object's Transform scale scales the rectangle about its pivot (and everything
// below it). The UI layout pass computes the rectangles each frame; widgets, the event system and
// the draw list read them from here.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIRect.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};      // 0..1 of the parent rectangle
    glm::vec2 anchorMax{0.5f};      // 0..1 of the parent rectangle
    glm::vec2 pivot{0.5f};          // 0..1 of the own rectangle
    glm::vec2 anchoredPosition{0};  // canvas units, y up
    glm::vec2 sizeDelta{100, 100};  // canvas units

    void Describe(Fields& f) override;

    // The rectangle inside a parent rectangle, before this element's own scale (pure).
    UIRect ComputeLocalRect(const UIRect& parentRect) const;
    // Sets anchors, pivot and offsets so the rectangle is `rect` in the parent `parentRect`
    // (layout groups and the dropdown list place elements this way).
    void PlaceAt(const UIRect& parentRect, const UIRect& rect);
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches over the whole parent.
    void Stretch();

    // Results of the last layout pass.
    const UIRect& rect() const { return worldRect_; }       // canvas units, scale applied
    const UIRect& localRect() const { return localRect_; }  // in the parent's frame, unscaled
    glm::vec2 toCanvasScale() const { return mapScale_; }   // own frame → canvas
    glm::vec2 MapToCanvas(glm::vec2 local) const { return local * mapScale_ + mapOffset_; }
    Canvas* canvas() const { return canvas_; }
    bool laidOut() const { return canvas_ != nullptr; }

private:
    friend class UILayout;
    UIRect localRect_;
    UIRect worldRect_;
    glm::vec2 mapScale_{1};  // maps this element's frame (its parent's units) to canvas units
    glm::vec2 mapOffset_{0};
    Canvas* canvas_ = nullptr;
};

}  // namespace platform
