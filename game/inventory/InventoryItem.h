#pragma once
// One item of the gameplay inventory on screen: a panel entry (Select), a quick slot on the HUD
// (QuickUse) or a pick-up list entry (Add). The three look alike and share this component: a title,
// a count and its label, and an icon, drawn from the bound catalogue record. Its buttons call back
// into the scene's InventorySystem; the catalogue reaches it through `Details::inventoryItem`.
#include "game/common/Enum.h"
#include "game/inventory/ItemEntry.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Orvane::Inventory {

class Details;

class InventoryItem : public ItemEntry {
public:
    // Which button the entry's click runs.
    enum class Role { Panel = 0, Quick = 1, Pick = 2 };

    // The widgets an entry draws its record into.
    struct ItemDetail {
        platform::Ref<platform::Text> titleText, ammountText, ammountTitleText;
        platform::Ref<platform::Image> iconImage;
        Details* detail = nullptr;  // the bound record; the catalogue outlives the scene

        // Title, icon, count ("00") and its label; both count texts hidden while `count` < 0 (or
        // <= 0 for the pick-up form).
        void Show(float count, bool pickForm);
        void Describe(platform::Fields& f);
    };

    // Panel entry: hands the record to the selected-item panel and frames the entry; an item not
    // at hand (or used up and not reusable) opens the instant offer.
    void Select();
    // Panel "use": uses an owned item with a count (or a reusable one); offers an empty one.
    void Use();
    // Quick slot: uses the item when it has a count or is a reusable item at hand, else offers it.
    void QuickUse();
    // Pick-up list entry: picks the item up, applies it a second later, and removes the entry.
    void Add();
    // True while this entry's Add raises its pick, so a crate hearing it knows which entry it was.
    bool isAdding() const { return adding_; }

    bool IsAvailable() const;  // purchased or picked
    float getTotalAmount() const;
    float getUseAmount() const;  // the smaller of amount and pickAmount
    bool isReuse() const;
    bool isDirectApply() const;
    Enum::InventoryType getType() const;
    Details* getDetail() const { return itemDetail.detail; }
    bool IsPurchased() const;
    platform::Text* GetAmountText() const;
    platform::Text* GetAmountTitleText() const;

    // Binds a record and shows its amount, or its pick-up amount.
    void SetDetail(Details* parameter);
    void SetPickDetail(Details* parameter);

    void UpdateDetail() override;
    bool HasButton() const override;
    void SetInteractable(bool interactable) override;

    void Awake() override;
    void Describe(platform::Fields& f) override;

    ItemDetail itemDetail;
    platform::Ref<platform::Button> button;  // the entry's own button; on this object when unset
    // Shown on the quick slot of the weapon in hand.
    platform::Ref<platform::GameObject> currentMark;
    // What dims an entry not owned: its content, not its focus frame, so the focus stays visible.
    platform::Ref<platform::CanvasGroup> dimGroup;
    Role role = Role::Panel;

private:
    void OnClick();
    bool pickForm_ = false;
    bool adding_ = false;
};

}  // namespace Orvane::Inventory

ORVANE_ENUM_NAMES(Orvane::Inventory::InventoryItem::Role, "InventoryItemRole",
                  {{"Panel", 0}, {"Quick", 1}, {"Pick", 2}});
