/*
 * Moves the camera pivot for the mission's fly-in and for shot kicks, and steers the rig's
 * shoulder offsets. Start records the pivot's rest position and may begin the fly-in; LateUpdate
 * then advances either the fly-in or a kick, never both in one frame. When the fly-in arrives, the
 * greeting is sent out. The offsets and the shoulder follow the player's flags each frame, once
 * both the rig and the player's AnimStates are known.
 */
#include "game/player/CamReposition.h"

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/player/AnimStates.h"
#include "game/player/CameraRig.h"
#include "game/ui/GamePlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace math = platform::math;

namespace {
struct CamEvents {
    platform::Event<std::string, std::string> startMessage;
};
}  // namespace

platform::Event<std::string, std::string>& CamReposition::StartMessage() {
    return platform::CurrentState<CamEvents>().startMessage;
}

void CamReposition::Awake() {
    Cam_script = gameObject().GetComponent<CameraRig>();
    // A pivot set in the data wins; the rig's own is only the fallback.
    if (!CameraPivot && Cam_script)
        if (platform::Transform* p = Cam_script->pivot())
            CameraPivot = platform::Ref<platform::Transform>(p->gameObject().life(), p);
}

void CamReposition::Start() {
    if (Cam_script && Cam_script->target)
        AS_script = Cam_script->target->gameObject().GetComponent<AnimStates>();
    // Remembers that the target was absent, so LateUpdate looks for the player's AnimStates once
    // the rig has one.
    recall = !(Cam_script && Cam_script->target);
    // Must precede the fly-in, which offsets the pivot from startPos. Kicks also start from and
    // return to this value.
    if (CameraPivot) startPos = CameraPivot->localPosition();
    if (flyIn) SetCameraPositon();
}

void CamReposition::SetCameraPositon() {
    // The intro view is shown only in a running session, but the pivot flies in either way.
    if (Orvane::GamePlayUI* hud = Orvane::GamePlayUI::Current();
        hud && Orvane::GameSession::Current().running)
        hud->ActiveUI(Orvane::GamePlayUI::Type::Intro);
    if (!CameraPivot) return;
    CameraPivot->SetLocalPosition(startPos + CameraPivot->forward() * -10.0f);
    IsCompleted = true;
}

void CamReposition::Fire(bool isZoom) {
    if (!CameraPivot) return;
    IsZoom = isZoom;
    // Measured from startPos and not from the current position, so rapid shots restart the kick
    // instead of pushing the pivot further away. Zoomed, 1 m at 10 m/s takes 0.1 s each way;
    // otherwise 0.015 m at 0.1 m/s takes 0.15 s.
    tempPostion = startPos + CameraPivot->forward() * effectDistance();
    IsFire = true;
    isBack = false;
}

void CamReposition::ArriveAndGreet() {
    // Cleared first, so the greeting goes out once per fly-in.
    IsCompleted = false;
    Orvane::GameSession& session = Orvane::GameSession::Current();
    std::string title = "Tutorial";
    std::string text = "lets start and try to learn how to play this game";
    // The tutorial text stays unless a session with a mission is running and Generic exists.
    if (session.running && session.hasMission) {
        if (Generic* g = Generic::Instance()) {
            title = g->gameData.SelectedMission().Title;
            text = g->gameData.SelectedMission().Detail;
        }
    }
    StartMessage().Raise(title, text);
    if (startMessage) {
        startMessage->SetActive(true);
        startMessage->SendMessage("ShowStartMessage", title + "\n" + text);
    } else {
        // No briefing card in this scene: the opening ends with the fly-in.
        session.openingOver.Raise();
    }
}

void CamReposition::LateUpdate() {
    const float dt = world().time().deltaTime;
    if (CameraPivot) {
        platform::Transform& p = *CameraPivot;
        if (IsCompleted) {
            tempDistance = glm::length(p.localPosition() - endPoint);
            // The step is a speed times the frame time: at 2 m/s and 0.02 s it is 0.04 m, set
            // against the distance left.
            p.SetLocalPosition(
                math::Lerp(p.localPosition(), endPoint, math::StepFactor(dt * cameraSpeed, tempDistance)));
            if (tempDistance == 0 || math::Approximately(p.localPosition(), endPoint)) ArriveAndGreet();
        } else if (IsFire) {
            p.SetLocalPosition(math::MoveTowards(p.localPosition(), tempPostion, effectSpeed() * dt));
            if (math::Approximately(p.localPosition(), tempPostion)) {
                // The first arrival turns the kick around towards startPos; the second ends it.
                if (!isBack) {
                    isBack = true;
                    tempPostion = startPos;
                } else {
                    IsFire = false;
                }
            }
        }
    }
    if (recall && !AS_script && Cam_script && Cam_script->target)
        AS_script = Cam_script->target->gameObject().GetComponent<AnimStates>();
    if (!AS_script || !Cam_script) return;

    // Zooming counts only together with aiming; zooming alone keeps the hip offset.
    const glm::vec3 goal = AS_script->Aiming && AS_script->Zooming ? zoomPostion
                           : AS_script->Aiming                     ? aimPostion
                                                                   : noramlPostion;
    auto& s = Cam_script->cameraSettings;
    // Each frame closes a share of the remaining gap: at speed 5 and 0.02 s, a tenth. The left
    // offset is the same goal moved 1 m to the left, so the hip's x of 0.5 becomes -0.5.
    s.camPositionOffsetRight = math::Lerp(s.camPositionOffsetRight, goal, dt * repositionSpeed);
    s.camPositionOffsetLeft =
        math::Lerp(s.camPositionOffsetLeft, goal + glm::vec3(-1, 0, 0), dt * repositionSpeed);

    if (AS_script->InCover) {
        // With no sideways input in cover, the last shoulder stays.
        if (AS_script->Direction > 0)
            Cam_script->shoulder = CameraRig::Shoulder::Right;
        else if (AS_script->Direction < 0)
            Cam_script->shoulder = CameraRig::Shoulder::Left;
    } else {
        Cam_script->shoulder = CameraRig::Shoulder::Right;
    }
}

void CamReposition::Describe(platform::Fields& f) {
    f.Field("noramlPostion", noramlPostion, {.doc = "metres, camera parent offset at the hip"});
    f.Field("aimPostion", aimPostion, {.doc = "metres, camera parent offset while aiming"});
    f.Field("zoomPostion", zoomPostion, {.doc = "metres, camera parent offset while zoomed"});
    f.Field("repositionSpeed", repositionSpeed, {.min = 0});
    f.Field("CameraPivot", CameraPivot, {.doc = "flown in and kicked; the rig's pivot when unset"});
    f.Field("endPoint", endPoint, {.doc = "metres, where the fly-in ends (pivot's parent space)"});
    f.Field("cameraSpeed", cameraSpeed, {.min = 0, .doc = "m/s of the fly-in"});
    f.Field("startMessage", startMessage);
    f.Field("flyIn", flyIn, {.doc = "play the fly-in when the scene starts"});
}
