#pragma once
// The menu's character screen: previous / next through the commandos, each one's name, five stat
// bars and price (or "owned"), and one button that buys the shown commando or, once owned, makes it
// the one played. The menu's turntable model is dressed as the shown commando while the player
// browses and goes back to the chosen one when the screen closes, so leaving without choosing never
// changes what is played. Short of cash, the no-cash panel opens and nothing is charged.
//
// Beside the card: the shown commando's accessory cards (worn on the model at once and on the
// gameplay commando of that character for the rest of the run; wearing one takes off the one it
// cannot be worn with), the outfit tints, and the way into the customisation view, which covers the
// card until it is closed (its done button, or Escape).
#include <string>
#include <vector>

#include "game/common/Enum.h"
#include "game/common/PlayerType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

class CustomCharacter;
class CustomCharacterUI;

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Orvane::Inventory {

struct CharacterDetail;
class CharacterItem;

class CharacterSelection : public platform::Component {
public:
    static constexpr const char* kSelect = "select";
    static constexpr const char* kSelected = "selected";
    static constexpr const char* kBuy = "buy";
    static constexpr const char* kOwned = "owned";

    // The texts and bars the shown commando is drawn into.
    struct Properties {
        platform::Ref<platform::Text> name;
        platform::Ref<platform::Text> buttonText;
        platform::Ref<platform::Text> price;  // the price, or "owned"
        platform::Ref<platform::Image> health, energy, power, shield, speed;
        int prevIndex = 0;
        void Describe(platform::Fields& f);
    };

    static CharacterSelection* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;
    // Escape on one of the screen's buttons: closes the no-cash panel first, else backs out.
    void OnCancel();

    // Shows the commando at `index` of the roster; an index outside it changes nothing.
    void SetPlayer(int index);
    void OnNextButtonClick();
    void OnPrevButtonClick();
    // Owned: plays the shown commando from now on and goes on to the inventory screen.
    // Not owned: buys it, or opens the no-cash panel when the balance is short.
    void OnSelectButtonClick();

    // The shown commando's accessory cards: made in `itemsPanel` on its first showing, shown while
    // it is the shown one.
    void AddItems();
    void ShowItem(bool shown);
    // Wears / takes off an accessory on the shown commando (its cards call these).
    void Apply(Enum::InventoryType type);
    void Remove(Enum::InventoryType type);
    // Takes off the accessory `type` if the shown commando wears it, flipping its card.
    void RemoveSimillarInventory(Enum::InventoryType type);
    // Puts outfit tint `id` on the shown commando; an id outside the tints is ignored.
    void SetColor(int id);
    // The customisation view over the card, and back.
    void OnCustomiseButtonClick();
    void CloseCustomise();
    bool CustomiseOpen() const;
    // The shown commando's card of an accessory kind (null when it has none).
    CharacterItem* CardOf(Enum::InventoryType type) const;

    int tempIndex = -1;  // the shown commando's place in the roster
    Properties properties;
    platform::Ref<CustomCharacter> model;  // the menu's turntable commando, optional
    platform::Ref<platform::GameObject> prevButton, nextButton, selectButton;
    platform::Ref<platform::GameObject> noCashPanel;
    platform::Ref<platform::GameObject> itemsPanel;                  // where the accessory cards are made
    std::string itemTemplate = "ui/menu/CharacterItem";              // the accessory card
    std::vector<platform::Ref<platform::GameObject>> colourButtons;  // the outfit tints, in order
    platform::Ref<platform::GameObject> customiseButton;
    platform::Ref<platform::GameObject> cardView;  // what the customisation view covers
    platform::Ref<CustomCharacterUI> customiseView;

private:
    CharacterDetail* Shown() const;
    void Draw();
    void Dress(PlayerType type);
    void CloseNoCash();
    void PaintSwatches();

    // Each commando's accessory cards, by roster place (made on its first showing).
    std::vector<std::vector<platform::Ref<CharacterItem>>> cards_;
    std::vector<bool> hasItem_;
    bool swatchesPainted_ = false;
};

// On each of the screen's buttons: Escape goes to the screen (the event system asks only the
// selected object), so an open no-cash panel closes before the screen is left.
class CharacterCancel : public platform::Component, public platform::ICancelHandler {
public:
    void OnCancel() override;
    void Describe(platform::Fields&) override {}
};

}  // namespace Orvane::Inventory
