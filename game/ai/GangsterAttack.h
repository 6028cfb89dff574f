#pragma once
// A gangster riding in a van. Told to attack (once), he jumps out beside the van and, 1.25 s later,
// gives way to a full foot soldier: `enemy` itself when it is an instance laid out in the scene
// (IsActive), otherwise a fresh copy of the `enemy` template, standing where he landed and walking
// the patrol under `waypoint` from its `enemyIndex`-th point.
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace platform {
class Animator;
}

class GangsterAttack : public platform::Component {
public:
    // Starts the jump; only while idle.
    void Attack();
    bool isIdle() const { return IsIdle; }
    // The soldier that replaced him, once he has gone.
    platform::GameObject* replacement() const { return replacement_.get(); }

    void Start() override;
    void Describe(platform::Fields& f) override;

    // Scene data.
    std::string enemy;                                  // the foot-soldier template
    bool IsActive = false;                              // take enemyInstance instead of a copy
    platform::Ref<platform::GameObject> enemyInstance;  // a laid-out soldier to move in
    platform::Ref<platform::Transform> waypoint;        // parent of the soldier's patrol points
    int enemyIndex = 0;                                 // its first patrol point
    glm::vec3 jumpOffset{1.8f, 0, 0};  // where he lands, in his own frame (out of the side door)
    float jumpHeight = 0.6f;           // metres of the hop

    static constexpr float kReplaceDelay = 1.25f;

private:
    platform::Routine Jump();
    void Replace();

    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::GameObject> replacement_;
    bool IsIdle = true;
};
