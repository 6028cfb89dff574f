#pragma once
// Attached to animation controller states (data/anim: "behaviours": [{"type":
// "AniamtionStateBehavior", "animationType": "Drink"}]): on entering and leaving a drink state it
// announces it (DrinkModel); the gameplay controller tells the player's inventory action to show and
// hide the drink model.
#include <string>

#include "platform/anim/StateBehaviour.h"
#include "platform/core/Event.h"

namespace Orvane::Player {

class AniamtionStateBehavior : public platform::StateBehaviour {
public:
    // A drink state was entered (true) or left (false).
    static platform::Event<bool>& DrinkModel();

    void OnStateEnter(platform::Controller& controller, const platform::AnimStateInfo& state,
                      int layer) override;
    void OnStateExit(platform::Controller& controller, const platform::AnimStateInfo& state,
                     int layer) override;
    // Registers the factory under the name controller assets use.
    static void Register();

    std::string animationType = "Drink";

private:
    void Tell(bool on) const;
};

}  // namespace Orvane::Player
