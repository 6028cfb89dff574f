#pragma once
// A hostage the commando must reach before the HUD countdown runs out. The countdown starts when the
// hostage wakes (the mission's WaveObjects wakes it at its wave). Reaching it frees it once: it thanks
// the commando, and when the scene gave it a point to run to, it stops the countdown (which wins the
// mission) and runs there. A hostage with no such point is freed but leaves the countdown running. The
// countdown running out fails the mission. The countdown is the HUD's one shared countdown: a
// countdown started by someone else while the hostage's runs decides the mission for it too.
#include "game/core/PlayerContact.h"
#include "game/ui/GamePlayUI.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

namespace Orvane::Mission {

class HostageRescue : public platform::Component, public Orvane::PlayerContact {
public:
    // The commando reached the hostage (on entering its trigger and on leaving it).
    void Rescue();
    // The HUD countdown's state changes.
    void GamePlayUI_TimerEvent(GamePlayUI::TimerState type);
    void DeActive();

    Kind contactKind() const override { return Kind::Hostage; }
    void OnPlayerContact(bool entered) override;

    void Start() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

    bool isRunning() const { return IsRoutineRunning("RunToTarget"); }

    bool isRescue = false;
    int animationIndex = 0;                          // idle pose: 0 kneeling, 1 sitting
    platform::Ref<platform::Transform> targetPoint;  // where it runs once freed; may be empty
    float rescueTime = 100;                          // seconds of the countdown
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::NavMeshAgent> agent;

private:
    platform::Routine RunToTarget();
};

}  // namespace Orvane::Mission
