#include "game/player/CameraRig.h"

#include <cmath>
#include <limits>

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/core/PlayerSettings.h"
#include "game/inventory/InstantPurchase.h"
#include "game/player/AnimStates.h"
#include "game/player/HumanoidBody.h"
#include "game/player/UI_Aim.h"
#include "game/ui/GameBox.h"
#include "game/ui/GamePlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TouchRegion.h"

namespace math = platform::math;

void CameraRig::CameraSettings::Describe(platform::Fields& f) {
    f.Field("camPositionOffsetLeft", camPositionOffsetLeft, {.doc = "metres, camera parent in pivot space"});
    f.Field("camPositionOffsetRight", camPositionOffsetRight,
            {.doc = "metres, camera parent in pivot space"});
    f.Field("mouseSensitivity", mouseSensitivity, {.min = 0});
    f.Field("minAngle", minAngle, {.min = -89, .max = 89, .doc = "degrees, lowest pitch"});
    f.Field("maxAngle", maxAngle, {.min = -89, .max = 89, .doc = "degrees, highest pitch"});
    f.Field("rotationSpeed", rotationSpeed, {.min = 0});
    f.Field("maxCheckDist", maxCheckDist, {.min = 0, .doc = "metres, radius of the wall probe"});
    f.Field("fieldOfView", fieldOfView, {.min = 1, .max = 179, .doc = "degrees"});
    f.Field("zoomFieldOfView", zoomFieldOfView, {.min = 1, .max = 179, .doc = "degrees"});
    f.Field("zoomSpeed", zoomSpeed, {.min = 0});
    f.Field("hideMeshWhenDistance", hideMeshWhenDistance,
            {.min = 0, .doc = "metres from the camera to the nearest body part that hides the body"});
    f.Field("hideHeadDistance", hideHeadDistance,
            {.min = 0, .doc = "metres; zoomed, the head hides while the camera is nearer than this"});
    f.Field("wallMargin", wallMargin, {.min = 0, .doc = "metres the camera stays short of a wall contact"});
}

void CameraRig::MovementSettings::Describe(platform::Fields& f) {
    f.Field("movementLerpSpeed", movementLerpSpeed, {.min = 0});
}

void CameraRig::Awake() {
    wallLayers = platform::Physics::GetMask(wallLayerNames);
    if (platform::Transform* p = pivot()) {
        mainCamera_ = p->gameObject().GetComponentInChildren<platform::Camera>(true);
        newX = math::WrapAngle360(p->eulerAngles().y);
    }
    Handles("SwitchShoulders", &CameraRig::SwitchShoulders);
}

void CameraRig::Start() {
    if (target) TakeTarget(target.get());
    if (Generic* g = Generic::Instance(); g && g->gameData.SensitivityValue() > 0)
        cameraSettings.mouseSensitivity = g->gameData.SensitivityValue();
}

void CameraRig::TakeTarget(platform::Transform* t) {
    target = t ? platform::Ref<platform::Transform>(t->gameObject().life(), t)
               : platform::Ref<platform::Transform>();
    animState = t ? t->gameObject().GetComponent<AnimStates>() : nullptr;
}

platform::Camera* CameraRig::mainCamera() const { return mainCamera_.get(); }

platform::Transform* CameraRig::pivot() const { return transform().GetChild(0); }

void CameraRig::SetLook(float yawDegrees, float pitchDegrees) {
    newX = math::WrapAngle360(yawDegrees);
    newY = std::clamp(pitchDegrees, cameraSettings.minAngle, cameraSettings.maxAngle);
    if (platform::Transform* p = pivot()) p->SetLocalRotation(math::Euler(newY, newX, 0));
}

void CameraRig::SwitchShoulders() {
    shoulder = shoulder == Shoulder::Right ? Shoulder::Left : Shoulder::Right;
}

void CameraRig::Update() {
    const float dt = world().time().deltaTime;
    if (!target || dt <= 0 || !pivot()) return;
    if (!animState) animState = target->gameObject().GetComponent<AnimStates>();
    Look(dt);
    WallCheck(dt);
    HideCharacter();
    if (platform::Camera* c = mainCamera()) {
        const bool zooming = animState && animState->Zooming;
        const float goal = zooming ? cameraSettings.zoomFieldOfView
                                   : Orvane::PlayerSettings::FieldOfView(cameraSettings.fieldOfView);
        c->fieldOfView = math::Lerp(c->fieldOfView, goal, dt * cameraSettings.zoomSpeed);
    }
    if (platform::Input::GetButtonDown("ShoulderChange")) SwitchShoulders();
    movement.movementLerpSpeed = animState && animState->Aiming ? 100.0f : 5.0f;
}

bool CameraRig::MouseLooks() const {
    if (platform::TouchControls::Wanted() || world().time().timeScale <= 0) return false;
    if (Orvane::GameBox::AnyOpen()) return false;                     // the pointer is for the pop-up box
    if (Orvane::Inventory::InstantPurchase::AnyOpen()) return false;  // and for the instant offer
    if (const Orvane::GameSession& session = Orvane::GameSession::Current(); session.running) {
        if (session.gameEnd) return false;
        if (const Orvane::GamePlayUI* hud = Orvane::GamePlayUI::Current()) {
            const auto state = hud->currentType();
            return state == Orvane::GamePlayUI::Type::Player || state == Orvane::GamePlayUI::Type::SkyDiver;
        }
    }
    return true;
}

void CameraRig::Look(float dt) {
    if (MouseLooks()) platform::Cursor::RequestCapture();
    float dx = 0, dy = 0;
    if (UI_Aim::canMouseLook()) {
        // The player's touch settings; mouse and stick get theirs in the input layer.
        const auto& settings = Orvane::PlayerSettings::Get();
        const size_t touch = static_cast<size_t>(platform::InputDevice::Touch);
        dx += UI_Aim::xDelta() * settings.lookSensitivity[touch];
        dy += UI_Aim::yDelta() * settings.lookSensitivity[touch] * (settings.invertY[touch] ? -1.0f : 1.0f);
    }
    // Mouse and right stick feed the same look through the virtual axes.
    // "Mouse Y" grows as the mouse (or the right stick) moves away from the player, which looks up:
    // a smaller pitch.
    dx += platform::Input::GetAxis("Mouse X");
    dy -= platform::Input::GetAxis("Mouse Y");
    const float s = cameraSettings.mouseSensitivity;
    newX = math::WrapAngle360(newX + s * dx);
    newY = std::clamp(newY + s * dy, cameraSettings.minAngle, cameraSettings.maxAngle);
    platform::Transform* p = pivot();
    p->SetLocalRotation(
        math::Slerp(p->localRotation(), math::Euler(newY, newX, 0), dt * cameraSettings.rotationSpeed));
}

void CameraRig::WallCheck(float dt) {
    platform::Camera* c = mainCamera();
    if (!c) return;
    platform::Transform* camParent = c->transform().parent();
    platform::Transform* p = pivot();
    if (!camParent || camParent == p->parent() || camParent == &transform()) return;
    const glm::vec3 offset = shoulder == Shoulder::Left ? cameraSettings.camPositionOffsetLeft
                                                        : cameraSettings.camPositionOffsetRight;
    // Probe along the whole way to where the camera wants to be, not towards where a wall left it
    // last frame: that line can graze the commando's head, and the offset's depth alone falls short
    // of its length over a shoulder.
    const glm::vec3 from = p->position();
    const glm::vec3 wanted = p->TransformPoint(offset);
    const float reach = glm::length(wanted - from);
    const glm::vec3 dir = math::SafeNormalize(wanted - from);
    platform::RaycastHit hit;
    const platform::GameObject* ignore = target ? &target->gameObject() : nullptr;
    if (dir != glm::vec3(0) &&
        platform::Physics::SphereCast(from, cameraSettings.maxCheckDist, dir, hit, reach, wallLayers,
                                      platform::QueryTriggers::Ignore, ignore)) {
        // Short of the contact by a margin, so the near plane's corners stay out of the wall too.
        camParent->SetPosition(from + dir * std::max(0.0f, hit.distance - cameraSettings.wallMargin));
    } else {
        camParent->SetLocalPosition(
            math::Lerp(camParent->localPosition(), offset, dt * movement.movementLerpSpeed));
    }
}

namespace {
// Metres from `eye` to a drawn part: the eye clamped into the part's box in its own frame is the
// nearest point of the part.
float DistanceToPart(const platform::MeshRenderer& r, const glm::vec3& eye) {
    const platform::Transform& t = r.gameObject().transform();
    const glm::vec3 half = r.size * 0.5f;
    const glm::vec3 local = glm::clamp(t.InverseTransformPoint(eye), -half, half);
    return glm::length(t.TransformPoint(local) - eye);
}
}  // namespace

float CameraRig::DistanceToBody(const glm::vec3& eye) const {
    float nearest = std::numeric_limits<float>::infinity();
    for (const platform::MeshRenderer* r :
         target->gameObject().GetComponentsInChildren<platform::MeshRenderer>(true))
        nearest = std::min(nearest, DistanceToPart(*r, eye));
    return nearest;
}

void CameraRig::HideCharacter() {
    platform::Camera* c = mainCamera();
    if (!c) return;
    // Measured from the eye to the nearest of the body's parts: a camera pushed into the head is as
    // close as one pushed into the chest.
    const glm::vec3 eye = c->transform().position();
    const bool show = DistanceToBody(eye) > cameraSettings.hideMeshWhenDistance;
    // Zoomed from close behind it, the camera looks past the head, which would fill the view; from
    // the aiming distance the head is part of the picture and stays.
    const bool zoomed = animState && animState->Zooming;
    const HumanoidBody* body = target->gameObject().GetComponent<HumanoidBody>();
    const platform::GameObject* head = body ? body->Part(platform::HumanBone::Head) : nullptr;
    const platform::GameObject* neck = body ? body->Part(platform::HumanBone::Neck) : nullptr;
    bool headInTheWay = false;
    if (zoomed)
        for (const platform::MeshRenderer* r :
             target->gameObject().GetComponentsInChildren<platform::MeshRenderer>(true))
            if (&r->gameObject() == head && DistanceToPart(*r, eye) < cameraSettings.hideHeadDistance)
                headInTheWay = true;
    for (platform::MeshRenderer* r :
         target->gameObject().GetComponentsInChildren<platform::MeshRenderer>(true)) {
        const bool headPart = &r->gameObject() == head || &r->gameObject() == neck;
        const bool visible = show && !(headInTheWay && headPart);
        if (r->enabled() != visible) r->SetEnabled(visible);
    }
}

void CameraRig::LateUpdate() {
    const float dt = world().time().deltaTime;
    if (target) {
        transform().SetPosition(
            math::Lerp(transform().position(), target->position(), dt * movement.movementLerpSpeed));
    } else if (autoTargetPlayer) {
        if (platform::GameObject* player = world().FindWithTag("Player")) TakeTarget(&player->transform());
    }
}

void CameraRig::Describe(platform::Fields& f) {
    f.Field("target", target);
    f.Field("autoTargetPlayer", autoTargetPlayer);
    f.Field("wallLayers", wallLayerNames, {.doc = "names of the layers that push the camera in"});
    f.Field("shoulder", shoulder);
    f.Field("cameraSettings", cameraSettings);
    f.Field("movement", movement);
}
