#pragma once
// Takes the commando into cover against walls and low obstacles. Every frame it probes ahead with a
// ray from the chest; when the character stands still (forward input at most 0.1, not sprinting, not
// aiming) and three short rays from the centre, left and right detectors all meet cover within
// half a metre, it enters cover by itself. It tells the animation whether the cover is full height
// (a ray from head height meets it) and whether the wall point was close when cover began (step in)
// or not (slide in, pinned to the wall point by target matching), and leaves cover when the
// character walks off hard, sprints backwards, starts a parkour move, dies or the wall is no longer
// ahead. InputControl reads `Cover` and the edge flags; AnimStates, the camera and Limiter read the
// `InCover` flag written here.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform
class AnimStates;
class Health;

class CoverSystemControl : public platform::Component {
public:
    // Fires "StartCover" / "ExitCover" (the animation's edges into and out of cover).
    void SlideToCover();
    void GetOutOfCover();
    // Flips `Cover`.
    void TakeCover() { Cover = !Cover; }
    // Animation event: the slide into this cover has happened.
    void DonePSlidin() { doneSlidin = true; }
    // In cover and not aiming: turns the body towards `direction` (up kept) for one frame.
    void CoverSetup(const glm::vec3& direction);

    void Awake() override;
    void Start() override;
    void Update() override;
    // After InputControl has written this frame's movement and before AnimStates writes parameters.
    int ExecutionOrder() const override { return -7; }
    void Describe(platform::Fields& f) override;

    uint32_t CastLayer = 0;  // filled from castLayerNames: the layers that count as cover
    std::vector<std::string> castLayerNames{"Default", "Cover"};
    bool CloseCall = false;         // the cover point was within cvrdCloseDist when cover started
    bool Cover = false;             // the character is in cover
    bool CoverFull = false;         // the cover is full height
    bool CoverOutLeft = false;      // edge flags read by InputControl; cleared out of cover
    bool CoverOutRight = false;     // (nothing sets them)
    float cvrdtector = 4;           // metres, length of the main cover ray (5 while sprinting at cover)
    float cvrdCloseDist = 2;        // metres, close-call distance and length of the full-height ray
    float cvrdDistanceAuto = 0.5f;  // metres, length of the three automatic-cover rays
    platform::Ref<platform::Transform> CoverDetector;       // ray origins: centre (chest height),
    platform::Ref<platform::Transform> CoverDetectorLeft;   // left,
    platform::Ref<platform::Transform> CoverDetectorRight;  // right
    platform::Ref<platform::Transform> CoverDetectorUp;     // and head height

    static constexpr float m_CoverMatchTargetStart = 0.05f;  // normalised times of the slide's match
    static constexpr float m_CoverMatchTargetStop = 0.5f;

private:
    void CoverInput();
    void AutoCover();
    void FullHeight();
    void MatchSlideTarget();
    float ParkourState() const;
    bool Ray(const platform::Transform& from, const glm::vec3& direction, float length, uint32_t layers,
             platform::RaycastHit& hit) const;

    platform::Ref<platform::Animator> anim;
    platform::Ref<AnimStates> AS_Script;
    platform::Ref<Health> health;
    bool CoverDhukse = false;       // the animation has been told that cover started
    glm::vec3 coverPoint{0};        // world, where the main cover ray last hit
    float cvrddetectordefault = 4;  // metres, cvrdtector at start
    float cvrdtectorSprint = 5;     // metres, main ray while sprinting forward
    bool doneSlidin = false;        // the slide into the current cover has happened
    bool IsAutoCover = false;       // the automatic-cover condition holds
};
