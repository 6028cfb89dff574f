/*
 * Splits the work between drag events, which only record the pointer's movement and whether a drag
 * is on, and Update, which does the turning each frame. Update spins the model during a drag and,
 * between drags with isReverse, slerps it towards the pose that Start captured.
 */
#include "game/ui/UIBaseRotation.h"

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace Orvane {

namespace {
constexpr float kReturnSeconds = 3;  // the slerp factor is frame time / this
}

void UIBaseRotation::Describe(platform::Fields& f) {
    f.Field("rotationObject", rotationObject);
    f.Field("direction", direction, {.doc = "degrees per pixel per second"});
    f.Field("isReverse", isReverse);
}

void UIBaseRotation::Start() {
    if (rotationObject) startRotation = rotationObject->localRotation();
}

void UIBaseRotation::OnBeginDrag(platform::PointerEventData& e) {
    IsRotate = true;
    lastDelta = e.delta;
}

void UIBaseRotation::OnDrag(platform::PointerEventData& e) { lastDelta = e.delta; }

void UIBaseRotation::OnEndDrag(platform::PointerEventData& e) {
    IsRotate = false;
    lastDelta = e.delta;
}

void UIBaseRotation::Update() {
    if (!rotationObject) return;
    float dt = world().time().deltaTime;
    if (IsRotate) {
        // The last event's movement keeps turning the model while the finger rests mid-drag.
        rotationObject->Rotate(direction * lastDelta.x * dt);
    } else if (isReverse && !platform::math::Approximately(rotationObject->localRotation(), startRotation)) {
        // Each frame covers dt / 3 of the angle still left, 1% at 0.03 s a frame, so the return
        // slows as it nears the pose and the Approximately test ends it.
        rotationObject->SetLocalRotation(
            platform::math::Slerp(rotationObject->localRotation(), startRotation, dt / kReturnSeconds));
    }
}

}  // namespace Orvane
