#include "game/missions/GameTutorial.h"

#include <spdlog/spdlog.h>

#include "game/gameplay/GameController.h"
#include "game/meta/AchievementsManager.h"
#include "platform/data/Fields.h"

namespace Orvane {

void GameTutorial::Step::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("type", type);
}

void GameTutorial::Awake() {
    if (GameController* gc = GameController::Instance()) gc->gameTutorial = this;
}

bool GameTutorial::IsAssault() const {
    GameController* gc = GameController::Instance();
    return gc && gc->missionNo == 1;
}

void GameTutorial::StartTutorial() {
    started_ = true;
    stepCount = -1;
    maxSteps = static_cast<int>(CurrentList().size());
    NextStep();
}

void GameTutorial::NextStep() {
    if (!IsRunning()) return;
    stepCount += 1;
    if (stepCount >= maxSteps) {
        currentType = StepType::None;
        if (GameController* gc = GameController::Instance()) gc->SetIsTutorialCompleted(true);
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
