/*
 * Turns entering and leaving an animation state into one bool event, raised only when the state's
 * animationType is "Drink".
 */
#include "game/player/AniamtionStateBehavior.h"

#include "platform/core/World.h"

namespace Orvane::Player {

namespace {
struct DrinkEvents {
    platform::Event<bool> drinkModel;
};
}  // namespace

platform::Event<bool>& AniamtionStateBehavior::DrinkModel() {
    return platform::CurrentState<DrinkEvents>().drinkModel;
}

void AniamtionStateBehavior::Tell(bool on) const {
    // Other types pass silently; the comparison is exact and case-sensitive.
    if (animationType == "Drink") DrinkModel().Raise(on);
}

void AniamtionStateBehavior::OnStateEnter(platform::Controller&, const platform::AnimStateInfo&, int) {
    Tell(true);
}

void AniamtionStateBehavior::OnStateExit(platform::Controller&, const platform::AnimStateInfo&, int) {
    Tell(false);
}

void AniamtionStateBehavior::Register() {
    platform::StateBehaviour::Register("AniamtionStateBehavior", [](const platform::BehaviourArgs& args) {
        auto b = std::make_unique<AniamtionStateBehavior>();
        // Without the argument the member's default, "Drink", stays, so a bare behaviour entry
        // still announces drinking.
        if (auto it = args.find("animationType"); it != args.end()) b->animationType = it->second;
        return b;
    });
}

}  // namespace Orvane::Player
