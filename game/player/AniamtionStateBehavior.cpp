#include "game/player/AniamtionStateBehavior.h"

#include "game/gameplay/GameController.h"
#include "game/inventory/PlayerInventoryAction.h"
#include "platform/core/GameObject.h"

namespace Orvane::Player {

void AniamtionStateBehavior::Tell(bool on) const {
    if (animationType != "Drink") return;
    auto* gc = GameController::Instance();
    if (!gc || !gc->ivAction) return;
    gc->ivAction->gameObject().SendMessage("OnPlayerDrinkModel", on ? 1 : 0);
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
        if (auto it = args.find("animationType"); it != args.end()) b->animationType = it->second;
        return b;
    });
}

}  // namespace Orvane::Player
