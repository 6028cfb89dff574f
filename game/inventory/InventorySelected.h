#pragma once
// The selected-item panel of the gameplay inventory: the record last chosen in the panel with its
// name, description, count, icon and upgrade rows. An owned item can be equipped from it; an item
// not at hand is offered through the instant offer and, once that offer is declined, sold for cash
// here. A purchase and its cash debit land in the same store commit (the catalogue is written at
// the end of the frame, with the balance).
//
// The upgrade rows are the store's rows; the gameplay controller binds them (InventorySystem's
// link `bindUpgrade`), and without it they stay hidden.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Orvane::Inventory {

class Details;

class InventorySelected : public platform::Component {
public:
    static constexpr const char* kNotEnough = "Not Enough Cash";

    // The panel's first record (the pistol), marked as in hand.
    void ShowFirst(Details* pistol);
    // Shows this record.
    void Select(Details* tempDetail);
    void SetDetail();
    // Equips the shown record: it is used with its whole count (a firearm becomes the weapon in hand).
    void Select();
    // Offers the shown record through the instant offer.
    void Buy();
    // Buys the shown record for cash; short of cash, the button says so and the no-cash panel opens.
    void BuyWithCash();
    void BuyCashButton(bool isActive);
    void PlayButton() {}

    Details* shown() const { return itemDetail; }
    bool cashButtonShown() const;

    void Awake() override;
    void Start() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Text> title, description, amountName, amount;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::GameObject> selectButton, buyButton, buyCashButton;
    platform::Ref<platform::Text> buyCashText;
    platform::Ref<platform::GameObject> selectedText;
    std::vector<platform::Ref<platform::GameObject>> upgradeList;
    platform::Ref<platform::GameObject> noCashPanel;
    Details* itemDetail = nullptr;

private:
    static std::string CashText(const Details& d);
};

}  // namespace Orvane::Inventory
