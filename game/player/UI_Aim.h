#pragma once
// The touch look area of the HUD: drags on it become the look deltas the camera rig reads (pixels
// / 10, y inverted, so a 100-pixel drag at sensitivity 5 turns the view 50 degrees). `canMouseLook`
// is set from the start of a drag to its end. Each frame's delta is the motion the drag reported
// since the last frame, used once; a finger at rest reports none, so the view stops when the finger
// does. The finger's first few pixels (the event system's drag threshold) tell a drag from a tap and
// turn nothing. While one finger drags, others on the area are ignored.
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
    // The world's touch look: a drag is on, and this frame's look units.
    static bool canMouseLook();
    static float xDelta();
    static float yDelta();

    void OnBeginDrag(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
    void OnEndDrag(platform::PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    int ExecutionOrder() const override { return -20; }

    glm::vec2 deltaOfPointer{0};  // pixels, the drag's motion used this frame
    platform::Ref<CameraRig> cameraRig;

private:
    void Stop();

    bool dragging_ = false;
    int pointer_ = 0;       // the pointer that drags
    glm::vec2 pending_{0};  // pixels dragged since the last frame used them
};
