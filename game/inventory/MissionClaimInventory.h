#pragma once
// The main menu's free-item pop-up: once the player has unlocked a given number of missions, one item
// is offered for nothing ("Claim"), once. The menu calls CheckClaimInventory() when it starts; the
// first unclaimed entry whose `missionNo` equals the unlocked-mission count is shown with the
// record's name, description, price, count and icon. Claiming makes the record owned and stores 1
// under the claim key (the item kind's name followed by the mission number: "Pistol3").
//
// It sits below the game's state, so the unlocked count, the catalogue and the pop-up sound come
// through `link`, which the menu fills when this announces itself (Registering); a missing hook
// skips its step (no count: nothing is offered).
#include <functional>
#include <string>
#include <vector>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace Orvane::Inventory {

class Details;
class InventoryDetail;

class MissionClaimInventory : public platform::Component {
public:
    struct ClaimInventory {
        std::string name = "ivClaim";  // for people reading the data
        int missionNo = 1;             // the unlocked-mission count that offers it, >= 1
        Enum::InventoryType type = Enum::InventoryType::Pistol;

        // "Pistol3": the kind's name, then the mission number.
        std::string ClaimKey() const;
        bool Claimed() const;  // stored 1 under the claim key
        void SetClaimed() const;
        void Describe(platform::Fields& f);
    };

    struct Link {
        std::function<int()> unlockedMission;         // the running campaign's unlocked count
        std::function<InventoryDetail*()> catalogue;  // the game's catalogue (Generic.ivDetail)
        std::function<void()> popUpSound;             // the "PopUp" sound
        // Draws the record's upgrade tracks as rows in `upgradeGroup`, or hides them (null): the
        // rows live with the store, above this folder.
        std::function<void(Details*)> drawUpgrades;
        std::function<void()> closed;  // the pop-up was hidden, claimed or not
    };

    // A pop-up woke: the menu fills its link.
    static platform::Event<MissionClaimInventory*>& Registering();

    // Offers the claim of the unlocked-mission count, if there is one not yet taken.
    void CheckClaimInventory();
    // Shows the current entry's record (nothing when the catalogue lacks it).
    void ShowItem();
    void ShowText();
    // The record's upgrade tracks as rows (through the link), or none for a record without tracks.
    void ShowUpgradeItem();
    // The claim button: owned from now on, remembered as claimed, and the pop-up closes. Free.
    void OnClaimButton();
    // Hides the pop-up unclaimed (a player backing out): it is offered again at the next start.
    void Close();
    bool IsShown() const;

    void Awake() override;
    void Describe(platform::Fields& f) override;

    Link link;
    std::vector<ClaimInventory> claimInventories;
    int currentInventory = -1;                  // index into claimInventories, -1 for none
    Details* currentDetail = nullptr;           // the record on offer; the catalogue outlives the menu
    platform::Ref<platform::GameObject> popUp;  // what is shown and hidden; this object when unset
    platform::Ref<platform::Text> name, detail, price, amountTitle, amount;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Transform> upgradeGroup;
    platform::Ref<platform::GameObject> claimButton;

private:
    platform::GameObject* PopUp();
};

}  // namespace Orvane::Inventory
