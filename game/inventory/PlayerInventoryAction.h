#pragma once
// Placeholder until world pick-ups are built: the player's item-use handler, which registers with
// the gameplay controller when it becomes active.
#include "platform/core/Component.h"

namespace Orvane::Inventory {

class PlayerInventoryAction : public platform::Component {
public:
    void OnEnable() override;
};

}  // namespace Orvane::Inventory
