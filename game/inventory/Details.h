#pragma once
// One record of the item catalogue: what an item kind costs, how many the player holds, whether it
// is owned and how far each of its properties is upgraded. Every part of the game reads and changes
// counts, owned flags and upgrade values on the record that `Generic::Instance()->ivDetail->
// getCurrentDetail(type)` returns; the part that consumes an item lowers `amount` itself. The record's
// `name` is the stem of its stored keys, so renaming an item in the data loses what players own.
#include <string>
#include <vector>

#include "game/common/Enum.h"
#include "platform/core/Ref.h"

namespace platform {
class Fields;
}

namespace Orvane::Inventory {

class ItemEntry;

class Details {
public:
    // One upgrade track of a record (damage, clip size, ...). Levels start at the catalogue's
    // `Index`; each step is paid by the upgrade row and then taken with Next().
    struct Upgrade {
        float Value = 0;  // the property's current value (damage points, rounds, percent, seconds)
        Enum::InventoryUpgradeType type = Enum::InventoryUpgradeType::Damage;
        std::string Icon;        // icon picture name
        int InitialPrice = 100;  // cash, >= 0: the price of the first step
        float Factor = 1;        // scales both the step size and the price growth, >= 0
        float StartValue = 0;    // the step size: step k adds StartValue * Factor * k
        int Index = 0;           // the current level, >= 0

        // The value after the next step: Value + Factor * StartValue * (Index + 1).
        float NextValue() const;
        // The price of the next step, truncated: InitialPrice + Factor * InitialPrice * Index.
        int getUpgradePrice() const;
        // Takes one step: raises the level, stores it under the level key of `ivType` and applies it.
        void Next(Enum::InventoryType ivType);
        // Reads the stored level of `ivType` back into `Index` and adds StartValue * Index * Factor.
        void SetValue(Enum::InventoryType ivType);

        void Describe(platform::Fields& f);
    };

    // The current value of the first track of that kind; 0 when the record has none.
    float getUpgardeValue(Enum::InventoryUpgradeType ugType) const;
    // The first track of that kind, or null.
    Upgrade* GetUpgrade(Enum::InventoryUpgradeType ugType);
    // A purchase: owned from now on, and one refill of `pickAmount` added to the count.
    void Purchased();

    // The stored keys of this record: owned flag, count, and the level of one upgrade kind.
    std::string PurchaseKey() const { return name + "Purcahsed"; }
    std::string AmountKey() const { return name + amountTitle; }
    std::string LevelKey(Enum::InventoryUpgradeType ugType) const { return LevelKey(type, ugType); }
    static std::string LevelKey(Enum::InventoryType ivType, Enum::InventoryUpgradeType ugType);

    // The count as the panels show it: rounded half away from zero, at least two digits ("04").
    std::string AmountText() const { return CountText(amount); }
    static std::string CountText(float value);
    // The count as it is stored: truncated toward zero, saturated at the int limits, NaN as 0.
    static int StoredCount(float value);

    void Describe(platform::Fields& f);

    std::string name;  // display name and stem of the stored keys
    Enum::InventoryType type = Enum::InventoryType::Revolver;
    bool IsShowDetail = false;       // catalogue flag, read by nothing
    std::string weaponShortDetails;  // description in the store, selected-item panel and offers
    int priceInCash = 0;             // cash, >= 0: the item (reusable) or one refill (consumable)
    Enum::InventoryGroup uiGroup = Enum::InventoryGroup::Weapon;
    bool picked = false;         // holds some of it (run time, recomputed at load)
    bool purchased = false;      // owns it (stored)
    bool IsDefault = false;      // owned from the start
    bool isReuse = false;        // bought once and kept; otherwise bought in refills of pickAmount
    bool isDirectApply = false;  // a pick-up is applied to the player at once
    bool isAmount = false;       // catalogue flag, read by nothing
    std::string amountTitle;     // label beside the count; suffix of the count key
    float amount = 0;            // count held; a negative count is not shown
    float pickAmount = 0;        // added by one pick-up, refill or purchase, >= 0
    std::string ivSprite;        // icon picture name
    platform::Ref<ItemEntry> inventoryItem;  // the gameplay panel entry bound to it, if one was built
    bool IsUpgrade = false;                  // has upgrade tracks to show
    std::vector<Upgrade> upgradeList;
};

}  // namespace Orvane::Inventory
