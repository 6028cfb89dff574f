#include "game/player/UI_Aim.h"

#include "game/player/CameraRig.h"
#include "platform/core/World.h"

namespace {
// One per world: the look area of a new scene starts still.
struct TouchLook {
    bool canMouseLook = false;
    float xDelta = 0, yDelta = 0;  // look units of this frame
};
TouchLook& Look() { return platform::CurrentState<TouchLook>(); }
}  // namespace

bool UI_Aim::canMouseLook() { return Look().canMouseLook; }
float UI_Aim::xDelta() { return Look().xDelta; }
float UI_Aim::yDelta() { return Look().yDelta; }

void UI_Aim::Awake() {
    Look() = TouchLook{};
    cameraRig = world().FindObjectOfType<CameraRig>();
}

void UI_Aim::OnBeginDrag(platform::PointerEventData& e) {
    if (dragging_) return;
    dragging_ = true;
    pointer_ = e.pointerId;
    pending_ = glm::vec2(0);
    Look().canMouseLook = true;
}

void UI_Aim::OnDrag(platform::PointerEventData& e) {
    // The event system follows its begin-drag with a drag carrying the same motion, so only the
    // drags count: adding the begin too would turn the first step twice.
    if (dragging_ && e.pointerId == pointer_) pending_ += e.delta;
}

void UI_Aim::OnEndDrag(platform::PointerEventData& e) {
    if (dragging_ && e.pointerId == pointer_) Stop();
}

void UI_Aim::OnDisable() {
    // Hidden mid-drag (the HUD left on-foot play): no end will come, and the rig must not keep turning.
    Stop();
}

void UI_Aim::Stop() {
    dragging_ = false;
    pending_ = glm::vec2(0);
    deltaOfPointer = glm::vec2(0);
    Look() = TouchLook{};
}

void UI_Aim::Update() {
    if (!dragging_) return;
    deltaOfPointer = pending_;
    pending_ = glm::vec2(0);
    // Pitch grows downwards, and so does screen y here: a drag up the screen lowers the pitch and
    // looks up, as the mouse does.
    Look().xDelta = deltaOfPointer.x / 10.0f;
    Look().yDelta = deltaOfPointer.y / 10.0f;
}
