#pragma once
// The touch look area: drags on it become the look deltas the camera rig reads (pixels / 10, y
// inverted). `canMouseLook` is set from the start of a drag to its end. A finger at rest reports no
// delta, so the view stops when the drag stops moving.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

class CameraRig;

class UI_Aim : public platform::Component,
               public platform::IBeginDragHandler,
               public platform::IDragHandler,
               public platform::IEndDragHandler {
public:
    static inline bool canMouseLook = false;
    static inline float xDelta = 0, yDelta = 0;

    void OnBeginDrag(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
    void OnEndDrag(platform::PointerEventData& e) override;

    void Awake() override;
    void Update() override;
    int ExecutionOrder() const override { return -20; }

    glm::vec2 deltaOfPointer{0};  // pixels, the last drag delta
    platform::Ref<CameraRig> cameraRig;

private:
    void Remember(const platform::PointerEventData& e);
    bool hasData_ = false;
    int64_t dataFrame_ = -1;  // the frame the last drag event arrived in
};
