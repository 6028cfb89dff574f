#pragma once
// The swinging part of a door or gate: turns its object about its own vertical axis (the hinge is the
// object's pivot) between the pose it woke in (closed) and `openAngle` degrees from it. The leaf's
// LevelPiece children turn with it, colliders included. Game code or a trigger sends "Open", "Close"
// or "Toggle" (messages or the methods); the leaf swings at `speed` on game time, so it stands still
// while the game is paused. Leaves give no static navigation geometry; the kit's leaves carry a
// NavMeshObstacle instead, which carves the doorway while they are shut and follows them as they swing.
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace platform {

class LevelHinge : public Component {
public:
    LevelHinge();

    float openAngle = 90;  // degrees about +Y from closed, -180..180 (the sign picks the way it swings)
    float speed = 120;     // degrees per second, > 0
    bool open = false;     // the state to swing towards; the starting pose when the scene loads

    void Open() { open = true; }
    void Close() { open = false; }
    void Toggle() { open = !open; }
    float angle() const { return angle_; }  // degrees from closed, now
    bool moving() const;

    void Awake() override;
    void Update() override;
    void Describe(Fields& f) override;

private:
    void Apply();

    glm::quat closed_{1, 0, 0, 0};
    float angle_ = 0;
};

}  // namespace platform
