#pragma once
// The loot a killed gangster leaves on the ground: an ammo crate, a duffel bag or a mystery box that
// turns slowly on the spot and holds a few catalogue items. It sits on the "Interactive" layer with a
// trigger volume; the commando's contact dispatcher tells it when the commando walks in and out.
// Walking in shows one HUD entry per item (built on the first approach, reused after), and each entry
// is taken with one press (or the "Use" key, which takes the first); walking out hides them. Every
// item taken plays the crate's sparkle for a second, and a second after the last one the crate goes.
// Where the HUD has no pick-up list (a scene without the gameplay inventory) the commando takes
// everything on walking in, so nothing a gangster dropped is lost. Placed by the brain with
// SetPickUpItem, which also stands it on the ground below.
#include <vector>

#include "game/common/Enum.h"
#include "game/core/PlayerContact.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/data/EnumTable.h"

namespace Orvane::Inventory {

class InventoryItem;

class PickUpItem : public platform::Component, public Orvane::PlayerContact {
public:
    enum class ModelType { Box = 0, Bag = 1, MysteryBox = 2, None = 3 };

    // Fills a freshly placed crate: `inventoryList` is its contents; `None` picks one of the three
    // looks at random. The crate is switched off and on again, so it stands on the ground below.
    void SetPickUpItem(const std::vector<Enum::InventoryType>& inventoryList, ModelType type);

    // The commando walked in (true) or out: shows or hides the entries and listens to picks meanwhile.
    void PickUpItemUI(bool isActive);
    // Builds the hidden HUD entries of the contents, once until the crate is emptied.
    void CreatList();
    // An item was picked (ItemPick): one of that type leaves the contents with its entry, the sparkle
    // plays, and the crate goes a second after it is empty.
    void Picked(Enum::InventoryType type, float ammount);

    Kind contactKind() const override { return Kind::Crate; }
    void OnPlayerContact(bool entered) override { PickUpItemUI(entered); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    bool listShown() const { return shown_; }

    ModelType modelType = ModelType::Box;
    std::vector<platform::Ref<platform::GameObject>> models;  // the looks, indexed by modelType
    platform::Ref<platform::GameObject> particle;             // the sparkle shown when something is taken
    std::vector<Enum::InventoryType> pickUpItems;             // contents; a type may repeat
    std::vector<platform::Ref<InventoryItem>> pickUpList;     // their HUD entries, same order
    bool isCreated = false;                                   // the entries exist
    float spinSpeed = 60;                                     // degrees per second the look turns

    static constexpr float kProbeLift = 0.5f;   // metres above its position the ground probe starts
    static constexpr float kProbeReach = 100;   // metres the ground probe looks down
    static constexpr float kEffectTime = 1.0f;  // seconds the sparkle shows; the crate goes after it

private:
    void StandOnGround();
    void ShowModel();
    void TakeAll();
    platform::Routine Effect();

    bool shown_ = false;
};

}  // namespace Orvane::Inventory

ORVANE_ENUM_NAMES(Orvane::Inventory::PickUpItem::ModelType, "PickUpItem.ModelType",
                  {{"Box", 0}, {"Bag", 1}, {"MysteryBox", 2}, {"None", 3}});
