#pragma once
// One accessory card of the character screen: the accessory's icon and label and a toggle with two
// faces (put on / take off). Pressing it wears the accessory on the shown commando or takes it off;
// the character screen asks a card to take its accessory off when another one that cannot be worn
// with it goes on, so the card's face always says what the model wears.
#include <string>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Orvane::Inventory {

class CharacterItem : public platform::Component {
public:
    static constexpr const char* kWear = "WEAR";
    static constexpr const char* kWorn = "WORN";

    // The accessory this card stands for.
    void SetDetail(Enum::InventoryType type, const std::string& iconName, const std::string& name);
    // The card's button: takes the accessory off when worn, else puts it on.
    void OnItemClick();
    void Apply();
    void Remove();
    // Draws the worn state without wearing or removing anything (a card made for an accessory
    // already worn earlier in the run).
    void ShowWorn(bool worn);

    void Awake() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Text> label;
    platform::Ref<platform::GameObject> apply;   // the face shown while the accessory is off
    platform::Ref<platform::GameObject> remove;  // the face shown while it is worn
    bool isApply = false;                        // worn
    Enum::InventoryType myType = Enum::InventoryType::None;
};

}  // namespace Orvane::Inventory
