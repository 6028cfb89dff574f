#pragma once
// Camera placement on the rig: flies the pivot in at the start of a mission and then shows the start
// message, kicks it on every shot (CamReposition::Fire, from the weapon code), eases the shoulder
// offsets between hip, aim and zoom (the weapon switch writes aimPostion and zoomPostion), and picks
// the shoulder from the sideways input while in cover (out of cover it is the right one).
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class AnimStates;
class CameraRig;

class CamReposition : public platform::Component {
public:
    // The fly-in arrived: the start message to show (title, text). The intro card subscribes.
    static platform::Event<std::string, std::string>& StartMessage();

    // Starts a camera kick: 1 m back at 10 m/s when zoomed with a scope, else 0.015 m forward.
    void Fire(bool isZoom);
    // Starts the fly-in: the HUD to its intro view, the pivot 10 m back along its forward.
    void SetCameraPositon();
    float effectSpeed() const { return IsZoom ? 10.0f : 0.1f; }       // m/s
    float effectDistance() const { return IsZoom ? -1.0f : 0.015f; }  // metres along forward

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    int ExecutionOrder() const override { return 20; }
    void Describe(platform::Fields& f) override;

    platform::Ref<CameraRig> Cam_script;
    platform::Ref<AnimStates> AS_script;
    bool recall = false;                          // the rig had no target at start
    glm::vec3 noramlPostion{0.5f, 0.15f, -2.6f};  // metres, camera parent offsets for hip, aim, zoom
    glm::vec3 aimPostion{0.75f, 0.1f, -1.8f};
    glm::vec3 zoomPostion{0.45f, 0.05f, -0.9f};
    float repositionSpeed = 5;  // 1/s
    platform::Ref<platform::Transform> CameraPivot;
    glm::vec3 endPoint{0};  // where the fly-in ends, in the pivot's parent space
    float cameraSpeed = 2;  // m/s
    platform::Ref<platform::GameObject> startMessage;
    bool IsCompleted = false;  // the fly-in runs
    float tempDistance = 0;
    bool IsFire = false, isBack = false;
    glm::vec3 tempPostion{0};
    glm::vec3 startPos{0};
    bool IsZoom = false;
    bool flyIn = true;  // play the fly-in when the scene starts

private:
    void ArriveAndGreet();
};
