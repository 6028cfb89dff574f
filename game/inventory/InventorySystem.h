#pragma once
// The gameplay scene's inventory: builds one panel entry per catalogue record (the pause-screen
// inventory panel, opened with "Inventory" and closed with "Cancel", which freezes game time while
// open), keeps the two quick slots on the HUD that show the weapons in play and the current one's
// ammunition, flies a picked-up item's icon to the inventory button, and checks at mission start that
// the weapon the mission needs is owned. It owns the four item events through which pick-ups,
// purchases and item use reach the player and the weapons; they live per world, so each scene (each
// test) starts with no listeners.
//
// It sits below the game's state, HUD, player and weapons, so what it needs of them comes through
// `link`, which the gameplay controller fills when this announces itself (Registering); a missing hook
// skips its step. Tests fill the hooks themselves.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace Orvane::Inventory {

class Details;
class InventoryDetail;
class InventoryItem;
class InventorySelected;

// How the entries of one catalogue group are built: from which template, into which container.
struct ivGroup {
    std::string name;  // the group's enumeration name, set when the system starts
    Enum::InventoryGroup type = Enum::InventoryGroup::Weapon;
    std::string InstantiateObj = "ui/InventoryEntry";  // entry template (data/templates)
    platform::Ref<platform::Transform> uiParrent;      // the panel container of the group
    void Describe(platform::Fields& f);
};

class InventorySystem : public platform::Component {
public:
    using ItemEvent = platform::Event<Enum::InventoryType, float>;  // (type, ammout)

    // What the layers above provide. Filled by the gameplay controller; each missing hook is skipped.
    struct Link {
        std::function<InventoryDetail*()> catalogue;          // the game's catalogue (Generic.ivDetail)
        std::function<bool()> isSniper;                       // the game type is Sniper
        std::function<Enum::InventoryType()> missionGun;      // the selected mission's `Gun`
        std::function<void(Enum::InventoryType)> setCurrent;  // GameController.iv_Type (and the session)
        std::function<void(platform::Text*, platform::Text*)> bindAmmo;  // UIControl's Ammo, Magazine
        std::function<void(bool)> inventoryMode;  // HUD to Inventory (true) or Player (false)
        std::function<bool()> canOpen;            // on foot in play (not paused, not ending)
        std::function<int()> cash;                // the cash balance
        std::function<void(int)> addCash;         // credits the balance
        std::function<void()> pickAnimation;      // the commando's "Pick"
        std::function<void(bool)> playSound;      // Click (false) or ItemPick (true)
        std::function<void(Enum::InventoryType, const std::string&, const std::string&)> messageBox;
        std::function<void(const std::string&, const std::string&, int)> analytics;
        // Binds one upgrade row of the selected-item panel to a track; false leaves the row hidden.
        using UpgradeBinder =
            std::function<bool(platform::GameObject&, Enum::InventoryType, Enum::InventoryUpgradeType)>;
        UpgradeBinder bindUpgrade;
        std::function<bool()> popUpOpen;  // the pop-up box shows (it takes the back press)
    };

    static InventorySystem* Instance();
    // A system woke: the gameplay controller fills its link.
    static platform::Event<InventorySystem*>& Registering();

    // The four item events of the world. Listeners run in the order they subscribed.
    static ItemEvent& ItemPick();
    static ItemEvent& ItemDrop();
    static ItemEvent& ItemUse();
    static ItemEvent& ItemPurchase();

    void OnInventoryItemPick(Enum::InventoryType type, float ammount);
    void OnInventoryItemDrop(Enum::InventoryType type, float ammount);
    void OnInventoryItemUse(Enum::InventoryType type, float ammount);
    // A buying screen has set `purchased` and added the amount: redraw, and re-check the mission's weapon.
    void OnInventoryPurchase(Enum::InventoryType type, float ammount);
    // After 1 s of game time raises ItemUse with `amount`, or with 0 when `onlyUpdate`. Every call
    // is applied on its own.
    void DirectUse(Enum::InventoryType type, float amount, bool onlyUpdate);
    // Mission start: marks and asks for the mission's weapon when it is not owned, else puts it in a
    // quick slot. A mission whose weapon has no panel entry is not checked.
    void PurchaseRequired();
    int purchaseChecks() const { return purchaseChecks_; }  // PurchaseRequired calls so far
    // Opens the panel (time frozen, HUD in Inventory mode) or closes it (time scale 1, HUD on foot).
    void ShowPlayerInventory();
    void HidePlayerInventory();
    // The "Inventory" button: closes the panel, or opens it when nothing else holds the screen
    // (another pause, the opening, the result).
    void ToggleFromInput();
    // The panel's "Use" button: uses the entry last selected.
    void UseSelected();
    bool IsShown() const;
    void UpdateTotalCash();
    // Puts `type` into a quick slot; `_selected` makes it the current weapon and the ammunition readout.
    void SetQuickInventory(Enum::InventoryType type, bool _selected);
    void SelectedItem(Details* _Detail);
    InventorySelected* SelectedInventory() const { return selectedItem.get(); }
    void SetSelector(platform::Transform& parent);
    // Entries: build one, whether the panel has one, the group table of a group.
    InventoryItem* getItem(Enum::InventoryType type);
    InventoryItem* getPickItem(Enum::InventoryType type);
    bool isAvailableInList(Enum::InventoryType type) const;
    ivGroup* getCurrentivGroup(Enum::InventoryGroup group);
    // The flying icon, to the inventory button or to `_endPos` (canvas units of its canvas).
    void IconAnimation(glm::vec2 _startPos, Enum::InventoryType type);
    void IconAnimation(glm::vec2 _startPos, glm::vec2 _endPos, Enum::InventoryType type);
    bool IsIconFlying() const { return iconFlying_; }
    // The instant offer for a record (the offer screen, when the game has one).
    void OpenInstantOffer(Details* detail);

    // The ItemPick and ItemUse listeners while enabled.
    void AddItem(Enum::InventoryType type, float ammount);
    void InventoryItemUse(Enum::InventoryType type, float ammount);

    // The quick slot whose texts the ammunition readout writes into (null before the first weapon).
    InventoryItem* AmmoSlot() const { return ammoSlot_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Describe(platform::Fields& f) override;

    Link link;
    platform::Ref<platform::Text> totalCash;
    platform::Ref<platform::GameObject> playerInventoryObj;  // the panel; built from panelTemplate when unset
    std::string panelTemplate = "ui/InventoryPanel";
    std::vector<ivGroup> ivGroups;  // filled from the panel's group containers when empty
    std::vector<platform::Ref<InventoryItem>> playerInventoryItems;
    platform::Ref<platform::GameObject> ivSelector;
    int purchaseCount = 0;
    InventoryDetail* inventoryDetail = nullptr;
    int maxQuickLenght = 2;  // quick slots, >= 1
    platform::Ref<platform::Transform> quickCanvasTransform;
    std::string quickItem = "ui/QuickSlot";  // quick-slot template
    std::vector<platform::Ref<InventoryItem>> quickItemList;
    Enum::InventoryType quickSeconday = Enum::InventoryType::Pistol;
    Enum::InventoryType quickPrimary = Enum::InventoryType::MP5;
    Enum::InventoryType selectedType = Enum::InventoryType::Pistol;
    platform::Ref<InventorySelected> selectedItem;  // the scene id "inventorySelected" when unset
    std::string pickObject = "ui/InventoryEntry";   // pick-up list entry template
    platform::Ref<platform::Transform> pickUpInventoryObj;
    platform::Ref<platform::GameObject> purchaseHits;
    platform::Ref<InventoryItem> reqItem;
    platform::Ref<platform::Button> ivButton;
    platform::Ref<platform::Image> moveImage;
    float moveSpeed = 5;  // 1/s: the flight takes 1 / moveSpeed seconds
    glm::vec2 startPos{0}, endPos{0};
    float animTempTime = 0;
    std::string selectedDetail;  // the name of the record last selected (the selected-item panel)

private:
    platform::Routine DirectApply(Enum::InventoryType type, float amount, bool onlyUpdate);
    platform::Routine PlayAnimation();
    void FindWidgets();
    bool PopUpOpen() const;
    void BuildPanel();
    void OpenInventoryMessageBox();
    void FocusFirstEntry();
    void RebindAmmo();
    void MarkCurrent();
    InventoryItem* QuickSlotOf(Enum::InventoryType type) const;
    Details* Record(Enum::InventoryType type) const;

    platform::Ref<InventoryItem> ammoSlot_;  // the slot the ammunition readout is bound to
    platform::Ref<InventoryItem> selectedSlot_;
    int directCount_ = 0;
    int purchaseChecks_ = 0;
    bool ammoBound_ = false;  // the readout was bound to a slot (and must follow if it goes)
    bool iconFlying_ = false;
    bool widgetsFound_ = false;
    bool popUpAtUpdate_ = false;  // a pop-up held the screen when this frame's Update ran
};

}  // namespace Orvane::Inventory
