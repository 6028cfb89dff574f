#pragma once
// Placeholder until world pick-ups are built: the player's item-use handler, which announces itself
// when it becomes active (the gameplay controller keeps the last one).
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Orvane::Inventory {

class PlayerInventoryAction : public platform::Component {
public:
    static platform::Event<PlayerInventoryAction*>& Registering();

    void OnEnable() override;
};

}  // namespace Orvane::Inventory
