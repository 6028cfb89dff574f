#pragma once
// One cell of a store tab's list: the record's name and icon, a highlight while it is the tab's
// chosen record, and a button that chooses it.
#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Orvane::Inventory {
class Details;
}

namespace Orvane::Store {

class ItemGroupHandler;

class StoreItem : public platform::Component {
public:
    void Awake() override;
    void Describe(platform::Fields& f) override;

    // Binds the cell to its tab and record and shows the record's name and icon.
    void SetData(ItemGroupHandler* group, Inventory::Details* tempDetail);
    void UpdateDetail();
    void Selected(bool value);
    void OnItemClick();

    // The bound record, looked up by kind in the game's catalogue (null when there is none).
    Inventory::Details* myDetail() const;
    Enum::InventoryType type() const { return type_; }

    platform::Ref<ItemGroupHandler> groupHandler;
    platform::Ref<platform::Text> name;
    platform::Ref<platform::Image> Icon;
    platform::Ref<platform::Image> selector;
    platform::Ref<platform::GameObject> button;  // the cell's button (its own object when unset)

private:
    Enum::InventoryType type_ = Enum::InventoryType::None;
    bool bound_ = false;
};

}  // namespace Orvane::Store
