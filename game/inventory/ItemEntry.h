#pragma once
// What the catalogue needs of the gameplay panel entry bound to a record (`Details::inventoryItem`):
// the gameplay inventory's entry component implements it, so picking up, using and dropping an item
// can bring its entry forward, redraw it or hide it without the catalogue knowing the panel.
#include "platform/core/Component.h"

namespace Orvane::Inventory {

class ItemEntry : public platform::Component {
public:
    // True when the entry carries a button (panel entries do; pick-up list entries may not).
    virtual bool HasButton() const = 0;
    virtual void SetInteractable(bool interactable) = 0;
    // Redraws the entry from its record.
    virtual void UpdateDetail() = 0;
};

}  // namespace Orvane::Inventory
