#pragma once
// The third-person camera rig. The rig root follows the commando (LateUpdate, after the body moved);
// its first child, the pivot, carries the look rotation (mouse, stick, or a drag on the touch look
// area through UI_Aim); the main camera's parent sits at a shoulder offset behind the pivot and is
// pulled in, short of the wall, when a sphere probe towards it meets one. The rig also eases the
// field of view for zoom, hides the character when the camera comes within reach of any of its parts
// (and its head while zoomed close behind it, where it would fill the view), and switches shoulders
// on "ShoulderChange".
// CamReposition rewrites the shoulder offsets; InputControl and CamReposition set the shoulder.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumTable.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform
class AnimStates;

class CameraRig : public platform::Component {
public:
    enum class Shoulder { Right = 0, Left = 1 };
    struct CameraSettings {
        glm::vec3 camPositionOffsetLeft{-0.5f, 0.15f, -2.6f};  // camera parent, pivot space, metres
        glm::vec3 camPositionOffsetRight{0.5f, 0.15f, -2.6f};
        float mouseSensitivity = 5;         // degrees per look unit, > 0
        float minAngle = -30;               // degrees, lowest pitch
        float maxAngle = 70;                // degrees, highest pitch
        float rotationSpeed = 5;            // pivot turn rate factor, 1/s
        float maxCheckDist = 0.1f;          // metres, radius of the wall probe
        float fieldOfView = 70;             // degrees
        float zoomFieldOfView = 37;         // degrees; the weapon's zoom value replaces it
        float zoomSpeed = 3;                // 1/s
        float hideMeshWhenDistance = 0.5f;  // metres from the camera to the nearest body part
        float hideHeadDistance = 1.2f;      // metres from the camera to the head, zoomed: hide it
        float wallMargin = 0.05f;           // metres the camera stays short of a wall contact, >= 0
        void Describe(platform::Fields& f);
    };
    struct MovementSettings {
        float movementLerpSpeed = 5;  // follow rate factor, 1/s
        void Describe(platform::Fields& f);
    };

    void SetSensitiviy(float value) { cameraSettings.mouseSensitivity = value; }
    float getSensitivity() const { return cameraSettings.mouseSensitivity; }
    void SwitchShoulders();
    platform::Camera* mainCamera() const;
    platform::Transform* pivot() const;
    // Points the view at once (mission start, tests): yaw wraps into [0, 360), pitch is clamped.
    void SetLook(float yawDegrees, float pitchDegrees);
    float yaw() const { return newX; }    // degrees, [0, 360)
    float pitch() const { return newY; }  // degrees

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    int ExecutionOrder() const override { return 10; }
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Transform> target;
    bool autoTargetPlayer = true;
    uint32_t wallLayers = 0;  // filled from wallLayerNames
    std::vector<std::string> wallLayerNames{"Default", "Cover", "Ground", "Parkour", "Vehicle"};
    Shoulder shoulder = Shoulder::Right;
    CameraSettings cameraSettings;
    MovementSettings movement;

    // The mouse drives the view (and is captured for it): in on-foot or skydiving play, not in a
    // menu, a pause, the opening flight or after the mission ended, and never with touch controls.
    bool MouseLooks() const;

private:
    void Look(float dt);
    void WallCheck(float dt);
    void HideCharacter();
    // Metres from `eye` to the nearest of the target's drawn parts.
    float DistanceToBody(const glm::vec3& eye) const;
    void TakeTarget(platform::Transform* t);

    float newX = 0, newY = 0;
    platform::Ref<platform::Camera> mainCamera_;
    platform::Ref<AnimStates> animState;
};

ORVANE_ENUM_NAMES(CameraRig::Shoulder, "CameraRig.Shoulder", {{"Right", 0}, {"Left", 1}});
