/*
 * Binds a hostage to the HUD's countdown and lets the timer's events decide the mission. Start
 * subscribes and starts the countdown; a Stop state wins and a Completed state loses, and either
 * one ends the subscription. Contact with the player leads to Rescue, which frees the hostage once
 * and, if it has somewhere to run, stops the timer and starts RunToTarget. The run itself has no
 * part in the result.
 */
#include "game/missions/HostageRescue.h"

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/meta/AchievementsManager.h"
#include "game/services/AdsManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"
#include "platform/nav/NavMeshAgent.h"

namespace Orvane::Mission {

namespace {
constexpr float kSetOffDelay = 1.0f;  // seconds between the thanks and the run
constexpr float kPlanDelay = 0.1f;    // the path is planned by then
// Added to the agent's stopping distance: with 0.5 the run ends once less than 0.7 is left.
constexpr float kArrivalMargin = 0.2f;
}  // namespace

void HostageRescue::Describe(platform::Fields& f) {
    f.Field("isRescue", isRescue);
    f.Field("animationIndex", animationIndex,
            {.min = 0, .doc = "idle pose (the Blend value): 0 kneeling, 1 sitting"});
    f.Field("targetPoint", targetPoint, {.doc = "where the freed hostage runs; empty: it stays"});
    f.Field("rescueTime", rescueTime, {.min = 1, .doc = "seconds of the countdown"});
    f.Field("anim", anim);
    f.Field("agent", agent);
}

void HostageRescue::Start() {
    if (!agent) agent = gameObject().GetComponent<platform::NavMeshAgent>();
    if (!anim) anim = gameObject().GetComponentInChildren<platform::Animator>(true);
    // Overrides a value loaded from the data, so every hostage starts captive and the first Rescue
    // takes effect.
    isRescue = false;
    if (anim) {
        anim->SetBool("IsRescue", false);
        anim->SetFloat("Blend", static_cast<float>(animationIndex));
    }
    GamePlayUI* ui = GamePlayUI::Current();
    if (!ui) {
        spdlog::warn("hostage '{}': no HUD, so its countdown cannot run", gameObject().name);
        return;
    }
    // Subscribed before the timer starts, so that no state it raises is missed.
    GamePlayUI::TimerEvent().Add(this, &HostageRescue::GamePlayUI_TimerEvent);
    ui->StartTimer(rescueTime);
}

void HostageRescue::OnDestroy() {
    // The event is shared and may outlive the hostage, which must not be called once it is gone.
    GamePlayUI::TimerEvent().Remove(this, &HostageRescue::GamePlayUI_TimerEvent);
}

void HostageRescue::GamePlayUI_TimerEvent(GamePlayUI::TimerState type) {
    switch (type) {
        case GamePlayUI::TimerState::Stop:
            // Unsubscribing comes before the result is raised, so whatever the listeners do to the
            // timer can't produce a second result from this hostage.
            GamePlayUI::TimerEvent().Remove(this, &HostageRescue::GamePlayUI_TimerEvent);
            GameSession::Current().missionCompleted.Raise();
            break;
        case GamePlayUI::TimerState::Completed:
            GamePlayUI::TimerEvent().Remove(this, &HostageRescue::GamePlayUI_TimerEvent);
            AdsManager::CustomEvent("Hostage_Rescue_Time_Out");
            GameSession::Current().missionFailed.Raise();
            break;
        case GamePlayUI::TimerState::Normal:
        case GamePlayUI::TimerState::Continue:
        case GamePlayUI::TimerState::Next:
            // Next comes from a countdown replacing ours: the new one's end decides for us as well.
            break;
    }
}

void HostageRescue::Rescue() {
    // Contact is reported on entry and exit alike; without this test the thanks and the
    // achievement would be repeated.
    if (isRescue) return;
    isRescue = true;
    if (anim) anim->SetBool("IsRescue", true);
    if (GamePlayUI* ui = GamePlayUI::Current())
        ui->ShowMessage("Rescue", "Thanks You Commandor for helping me.", true);
    if (auto* achievements = Achievements::AchievementsManager::Instance())
        achievements->UpdateAchievements(Achievements::Type::RescueMission, 1);
    // Freed from whatever held it (a chair, a vehicle): it moves on its own from now on.
    transform().SetParent(nullptr, true);
    if (!targetPoint) return;
    // Stopping the countdown ends the threat of a time-out before the run begins, so a slow or
    // blocked path can't lose the mission.
    if (GamePlayUI* ui = GamePlayUI::Current()) ui->StopTimer();
    StartRoutine("RunToTarget", RunToTarget());
}

platform::Routine HostageRescue::RunToTarget() {
    co_await platform::Wait(kSetOffDelay);
    // Checked after the pause, since either one may have gone in the meantime.
    if (!agent || !targetPoint) {
        spdlog::warn("hostage '{}' has no navigation agent to run with", gameObject().name);
        co_return;
    }
    agent->Resume();
    agent->SetDestination(targetPoint->position());
    // The remaining distance is not read until the path has had time to form; otherwise the run
    // could seem finished at once.
    co_await platform::Wait(kPlanDelay);
    if (anim) anim->SetBool("Run", true);
    // Losing the agent ends the wait as well, which is why it is tested again before Stop.
    co_await platform::WaitUntil(
        [this] { return !agent || agent->remainingDistance() < agent->stoppingDistance + kArrivalMargin; });
    if (anim) anim->SetBool("Run", false);
    if (agent) agent->Stop();
}

// The direction of the contact doesn't matter: the first one, in or out, frees the hostage.
void HostageRescue::OnPlayerContact(bool) { Rescue(); }

void HostageRescue::DeActive() { gameObject().SetActive(false); }

}  // namespace Orvane::Mission
