#pragma once
// Turns a 3D model (a character or weapon on a menu turntable) while the player drags across the
// element, and with isReverse turns it back to its start pose when the drag ends.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace platform {
class Transform;
}

namespace Orvane {

class UIBaseRotation : public platform::Component,
                       public platform::IBeginDragHandler,
                       public platform::IDragHandler,
                       public platform::IEndDragHandler {
public:
    void Start() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    void OnBeginDrag(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
    void OnEndDrag(platform::PointerEventData& e) override;

    platform::Ref<platform::Transform> rotationObject;
    glm::vec3 direction{0, -1, 0};  // degrees per pixel of horizontal drag per second, per axis
    bool isReverse = false;
    bool IsRotate = false;
    glm::vec2 lastDelta{0};  // pixels: the last drag event's movement, kept while the drag lasts
    glm::quat startRotation{1, 0, 0, 0};
};

}  // namespace Orvane
