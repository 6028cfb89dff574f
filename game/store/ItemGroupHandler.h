#pragma once
// One tab of the weapon store: the catalogue records of one item group as a list of cells, the chosen
// record's texts, its model on the turntable and its upgrade rows, and the two ways to pay: a
// one-time purchase of a reusable item or a refill of `pickAmount` of a consumable.
//
// Every purchase pays and changes the record in the same frame, so the catalogue's write-through
// lands the debit and the item in one commit of the profile.
#include <string>
#include <vector>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace Orvane::Inventory {
class Details;
class InventoryDetail;
class InventoryUpgrade;
}  // namespace Orvane::Inventory

namespace Orvane::Store {

class InventoryStore;
class StoreItem;

class ItemGroupHandler : public platform::Component {
public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    void OnSelectItem(StoreItem* tempItem);
    void SelectedItemDetail();
    void ShowItems();
    void ShowUpgradeItem();
    void OnAddItemClick();
    void PurchaseViaCash();
    void OnPurchaseAction();

    // The chosen record (null before a cell is chosen).
    Inventory::Details* currentDetail() const;
    const std::vector<platform::Ref<StoreItem>>& items() const { return Items; }
    bool built() const { return built_; }

    Enum::InventoryGroup ivGroup = Enum::InventoryGroup::Weapon;
    platform::Ref<InventoryStore> ivStore;  // found among the parents when unset
    int itemIndex = 0;
    platform::Ref<platform::Text> nameText, detailText, amountTitleText, amounText, addItemPriceText,
        addAmountText, cashPrice;
    platform::Ref<platform::GameObject> addItemButton, buyViaCash, selectedText;
    std::string cellTemplate = "ui/menu/StoreCell";
    platform::Ref<platform::GameObject> canvasGroup;  // the list container
    std::vector<platform::Ref<StoreItem>> Items;
    platform::Ref<StoreItem> currentItem;
    platform::Ref<platform::GameObject> currentModel;
    std::vector<platform::Ref<Inventory::InventoryUpgrade>> ivUpgradeList;

private:
    Inventory::InventoryDetail* Catalogue() const;
    bool Pay(int price);
    void NotEnoughCash();
    void AfterPayment();
    bool built_ = false;
};

}  // namespace Orvane::Store
