#pragma once
// The reward screen: what the crate openings won, each entry popping in turn a second after the
// screen shows. It only presents: the prize was paid when the crate opened. Close empties it.
#include <string>
#include <vector>

#include "game/store/CrateModels.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Fields;
class Image;
class Text;
}  // namespace platform

namespace Orvane::Crates {

// One entry: the prize's name and picture. Pressing a shown entry flies its picture off towards the
// cash counter (cash) or down out of the screen (anything else).
class RewardItem : public platform::Component {
public:
    void SetDetails(const std::string& _name, const std::string& _image);
    void SaveInInventory();
    // Where SaveInInventory sends the picture, in canvas units of a `width` x `height` screen.
    static glm::vec3 FlyTarget(Prize prize, float width, float height);
    void OnEnable() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Text> itemName;
    platform::Ref<platform::Image> itemImage;
    Prize prizeType = Prize::cash;
};

class RewardScreen : public platform::Component {
public:
    void AddItem(RewardItem& item);
    // Shows the waiting entries one by one (a routine on this screen).
    void ShowRewardItems();
    void Close();
    bool isOpen() const { return gameObject().activeSelf(); }
    // The entries shown under ItemsList.
    std::vector<platform::GameObject*> shownEntries() const;

    void OnEnable() override;
    void Describe(platform::Fields& f) override;

    std::vector<platform::Ref<RewardItem>> rewardItems;  // waiting to be shown, in order
    platform::Ref<platform::GameObject> ItemsList;
    platform::Ref<platform::GameObject> closeButton;
    std::string entryTemplate = "ui/menu/RewardItem";  // an entry is made from this and filled

private:
    platform::Routine ShowItems();
};

}  // namespace Orvane::Crates
