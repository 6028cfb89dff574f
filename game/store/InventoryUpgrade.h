#pragma once
// One upgrade row: one track of one catalogue record as its kind, value and a fill bar, and a button
// that opens the menu's pop-up selling the next step. The step's price and value follow the track's
// rule (Details::Upgrade); a paid step is stored at once and reaches the weapon in the next mission.
//
// The pop-up's three handlers are subscribed from the press until a paid step or a close; pressing
// the row again while it is open subscribes nothing more, so one "purchase" press pays once.
#include "game/common/Enum.h"
#include "game/inventory/Details.h"
#include "game/ui/GameBox.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Orvane::Store {
class StoreItem;
}

namespace Orvane::Inventory {

class InventoryUpgrade : public platform::Component {
public:
    static constexpr const char* kNotEnough =
        "You have not enough cash . watch video to upgrade  your cash =";
    static constexpr const char* kPrice = "  and upgrade price is :";

    void Describe(platform::Fields& f) override;
    void OnDestroy() override;

    // Binds track `kind` of the record of `type` (looked up in the game's catalogue) and redraws.
    void SetItem(Enum::InventoryUpgradeType kind, Enum::InventoryType type, Store::StoreItem* p_Item);
    void SetItem(Enum::InventoryUpgradeType kind, Enum::InventoryType type) { SetItem(kind, type, nullptr); }
    void SetDetail();
    void OnItemClick();
    void EventRegistor(bool value);
    void GameBox_PositiveClick();
    void GameBox_NegativeClick();
    void GameBox_ExitClick();

    // The bound track, or null.
    Details::Upgrade* upgradeItem() const;
    bool subscribed() const { return subscribed_; }

    platform::Ref<platform::GameObject> upgradeButton;  // may be absent
    platform::Ref<platform::Text> _TiteText, _ValueText;
    platform::Ref<platform::Image> _Filler;
    Enum::InventoryType ivType = Enum::InventoryType::None;
    Enum::InventoryUpgradeType kind = Enum::InventoryUpgradeType::Damage;
    platform::Ref<Store::StoreItem> storeItem;
    platform::Ref<GameBox> gameBox;  // the pop-up; the menu's when unset
    GameBox::Parameters parameters;

private:
    GameBox* Box() const;
    bool bound_ = false;
    bool subscribed_ = false;
};

}  // namespace Orvane::Inventory
