#pragma once
// Placeholder until the in-mission tutorial is built: the step list and its advance, without the
// highlighted controls and hints. It announces itself (Registering) when created and the gameplay
// controller keeps it; the controller starts it and forwards the player's actions to NextStep through
// TutorialCompleted.
#include <string>
#include <vector>

#include "game/common/TutorialStep.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Orvane {

class GameTutorial : public platform::Component {
public:
    using StepType = TutorialStep;

    struct Step {
        std::string name;
        StepType type = StepType::None;  // the action that completes the step
        void Describe(platform::Fields& f);
    };

    static platform::Event<GameTutorial*>& Registering();

    // Begins at the first step of the campaign's list (assault steps in mission 1, else sniper steps).
    void StartTutorial();
    // Advances one step; past the last one the tutorial is recorded as completed.
    void NextStep();
    // The assault tutorial runs in running mission 1.
    bool IsAssault() const;
    bool IsRunning() const { return started_ && stepCount < maxSteps; }

    void Awake() override;
    void Describe(platform::Fields& f) override;

    int stepCount = -1;  // index of the current step
    int maxSteps = 1;
    std::vector<Step> steps;        // the assault tutorial
    std::vector<Step> sniperSteps;  // the sniper tutorial
    StepType currentType = StepType::None;

private:
    const std::vector<Step>& CurrentList() const { return IsAssault() ? steps : sniperSteps; }
    bool started_ = false;
};

}  // namespace Orvane
