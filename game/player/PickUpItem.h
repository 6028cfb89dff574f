#pragma once
// The loot a killed gangster leaves on the ground: a small crate, bag or mystery box that turns slowly
// on the spot and holds a few catalogue items. The commando walking into it takes everything at once
// (each item adds its record's pick-up amount to the catalogue), hears the pick-up sound, and the crate
// goes away; anything else touching it (enemies, their sight spheres, props) takes nothing. It sits on
// the "Pickup" layer with a trigger volume the commando's capsule meets. Placed by the brain with
// SetPickUpItem, which also stands it on the ground below.
#include <vector>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumTable.h"

namespace Orvane::Inventory {

class PickUpItem : public platform::Component {
public:
    enum class ModelType { Box = 0, Bag = 1, MysteryBox = 2, None = 3 };

    // Fills a freshly placed crate: `inventoryList` is its contents; `None` picks one of the three
    // looks at random. The crate is switched off and on again, so it stands on the ground below.
    void SetPickUpItem(const std::vector<Enum::InventoryType>& inventoryList, ModelType type);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void Describe(platform::Fields& f) override;

    bool taken() const { return taken_; }

    ModelType modelType = ModelType::Box;
    std::vector<platform::Ref<platform::GameObject>> models;  // the looks, indexed by modelType
    std::vector<Enum::InventoryType> pickUpItems;             // contents; a type may repeat
    float spinSpeed = 60;                                     // degrees per second the look turns

    static constexpr float kProbeLift = 0.5f;  // metres above its position the ground probe starts
    static constexpr float kProbeReach = 100;  // metres the ground probe looks down

private:
    void StandOnGround();
    void ShowModel();
    void Collect(platform::GameObject& commando);

    bool taken_ = false;
};

}  // namespace Orvane::Inventory

ORVANE_ENUM_NAMES(Orvane::Inventory::PickUpItem::ModelType, "PickUpItem.ModelType",
                  {{"Box", 0}, {"Bag", 1}, {"MysteryBox", 2}, {"None", 3}});
