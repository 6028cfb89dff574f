#pragma once
// A scroll view: its `content` moves inside the `viewport` (this element when unset) when dragged
// or wheeled, horizontally and / or vertically, and keeps moving with inertia after a fling. The
// content never leaves the viewport's range: the normalised position is clamped to 0..1 on each axis
// (x: 0 = left edge shown, 1 = right edge; y: 0 = bottom, 1 = top). With `snapToChildren` it settles
// with the content child nearest the viewport's centre centred. Positions set from code fire no
// listener; drags and wheels do. Runs on unscaled time.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIRect.h"

namespace platform {

class RectTransform;
class World;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this element when unset
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed left after one second, 0..1
    float scrollSensitivity = 40;     // canvas units per wheel step
    bool snapToChildren = false;
    float snapSpeed = 12;  // 1/s: how fast a snap closes the remaining distance
    UIEvent<glm::vec2> onValueChanged;

    void Describe(Fields& f) override;
    void OnDisable() override;

    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(glm::vec2 position);  // clamped to 0..1; no listener
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    glm::vec2 velocity() const { return velocity_; }  // canvas units per second
    void StopMovement() { velocity_ = {0, 0}; }
    bool isDragging() const { return dragging_; }
    // Starts settling on the content child `index` (in sibling order of the active children).
    void SnapTo(int index);
    // The content child the last snap chose, -1 before any.
    int snappedIndex() const { return snapIndex_; }

    // One step of inertia and snapping (UISystem calls it after LateUpdate), `dt` unscaled seconds.
    void Tick(float dt);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    RectTransform* View() const;
    // Moves the content by a canvas-space delta on the enabled axes, clamped; returns the moved amount.
    glm::vec2 MoveBy(glm::vec2 delta);
    // The canvas-space delta that brings the content back into range.
    glm::vec2 ClampDelta() const;
    glm::vec2 Normalized() const;
    int NearestChild() const;
    glm::vec2 SnapDelta(int index) const;
    void Refresh();
    float CanvasScale() const;

    glm::vec2 velocity_{0};
    bool dragging_ = false;
    bool snapping_ = false;
    int snapIndex_ = -1;
    double lastDragTime_ = 0;
};

}  // namespace platform
