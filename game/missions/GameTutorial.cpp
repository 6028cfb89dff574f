/*
 * Steps through a tutorial list and keeps the action now awaited in currentType. Awake announces
 * the object, StartTutorial picks the list and enters its first step, and each NextStep moves on
 * until the end is reported to the session and the achievements.
 */
#include "game/missions/GameTutorial.h"

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/meta/AchievementsManager.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace Orvane {

void GameTutorial::Step::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("type", type);
}

namespace {
struct TutorialEvents {
    platform::Event<GameTutorial*> registering;
};
}  // namespace

platform::Event<GameTutorial*>& GameTutorial::Registering() {
    return platform::CurrentState<TutorialEvents>().registering;
}

void GameTutorial::Awake() { Registering().Raise(this); }

bool GameTutorial::IsAssault() const {
    const GameSession& session = GameSession::Current();
    return session.running && session.missionNo == 1;
}

void GameTutorial::StartTutorial() {
    started_ = true;
    // NextStep adds one first, so -1 lands on step 0. An empty list gives maxSteps 0 and completes
    // at once.
    stepCount = -1;
    maxSteps = static_cast<int>(CurrentList().size());
    NextStep();
}

void GameTutorial::NextStep() {
    // Ignores calls before the start and after the end: with three steps, completion leaves
    // stepCount at 3, so completion is reported only once per start.
    if (!IsRunning()) return;
    stepCount += 1;
    if (stepCount >= maxSteps) {
        currentType = StepType::None;
        GameSession::Current().tutorialFinished.Raise();
        if (auto* achievements = Achievements::AchievementsManager::Instance())
            achievements->UpdateAchievements(Achievements::Type::Tutorial, 1);
        spdlog::info("tutorial completed");
        return;
    }
    currentType = CurrentList()[static_cast<size_t>(stepCount)].type;
}

void GameTutorial::Describe(platform::Fields& f) {
    f.Field("steps", steps);
    f.Field("sniperSteps", sniperSteps);
}

}  // namespace Orvane
