#include "game/player/UI_Aim.h"

#include "game/player/CameraRig.h"
#include "platform/core/World.h"

void UI_Aim::Awake() {
    canMouseLook = false;
    xDelta = yDelta = 0;
    cameraRig = world().FindObjectOfType<CameraRig>();
}

void UI_Aim::Remember(const platform::PointerEventData& e) {
    deltaOfPointer = e.delta;
    hasData_ = true;
    dataFrame_ = world().time().frameCount;
}

void UI_Aim::OnBeginDrag(platform::PointerEventData& e) {
    canMouseLook = true;
    Remember(e);
}

void UI_Aim::OnDrag(platform::PointerEventData& e) {
    Remember(e);
}

void UI_Aim::OnEndDrag(platform::PointerEventData& e) {
    Remember(e);
    canMouseLook = false;
}

void UI_Aim::Update() {
    if (!hasData_)
        return;
    // A drag event is the pointer's motion of its own frame; a finger held still sends none.
    const glm::vec2 d = dataFrame_ >= world().time().frameCount - 1 ? deltaOfPointer : glm::vec2(0);
    xDelta = d.x / 10.0f;
    yDelta = -d.y / 10.0f;
}
