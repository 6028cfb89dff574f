#include "game/inventory/PlayerInventoryAction.h"

#include "platform/core/World.h"

namespace Orvane::Inventory {

namespace {
struct ActionEvents {
    platform::Event<PlayerInventoryAction*> registering;
};
}  // namespace

platform::Event<PlayerInventoryAction*>& PlayerInventoryAction::Registering() {
    return platform::CurrentState<ActionEvents>().registering;
}

void PlayerInventoryAction::OnEnable() { Registering().Raise(this); }

}  // namespace Orvane::Inventory
