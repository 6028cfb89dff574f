/*
 * Turns a press on an accessory card into a change of what the shown commando wears. The card
 * switches its face, tells CharacterSelection, then sends the event and plays the sound. isApply
 * decides what the next press does and changes together with the faces in ShowWorn; the list of
 * worn accessories belongs to the screen.
 */
#include "game/store/CharacterItem.h"

#include "game/core/SoundController.h"
#include "game/services/AdsManager.h"
#include "game/store/CharacterSelection.h"
#include "game/ui/ButtonHook.h"
#include "platform/data/EnumTable.h"
#include "platform/data/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane::Inventory {

namespace {
void PickSound() {
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::ItemPick);
}
}  // namespace

void CharacterItem::Describe(platform::Fields& f) {
    f.Field("icon", icon);
    f.Field("label", label);
    f.Field("apply", apply, {.doc = "the face shown while the accessory is off"});
    f.Field("remove", remove, {.doc = "the face shown while the accessory is worn"});
}

void CharacterItem::Awake() {
    ButtonHook::Connect(platform::Ref<platform::GameObject>(&gameObject()), this,
                        &CharacterItem::OnItemClick);
}

void CharacterItem::SetDetail(Enum::InventoryType type, const std::string& iconName,
                              const std::string& name) {
    myType = type;
    if (icon) icon->sprite = iconName;
    if (label) label->SetText(name);
    // Resets the card to off, so ShowWorn for an accessory already worn must come after SetDetail.
    ShowWorn(false);
}

void CharacterItem::ShowWorn(bool worn) {
    isApply = worn;
    if (apply) apply->SetActive(!worn);
    if (remove) remove->SetActive(worn);
}

void CharacterItem::OnItemClick() {
    if (isApply)
        Remove();
    else
        Apply();
}

void CharacterItem::Apply() {
    ShowWorn(true);
    // The screen may press the conflicting accessory's card during this call; that card then runs
    // its own Remove, event and sound included, before this one continues.
    if (CharacterSelection* screen = CharacterSelection::Instance()) screen->Apply(myType);
    AdsManager::SetEvent("Character Selection " + std::string(platform::EnumName(myType)));
    PickSound();
}

void CharacterItem::Remove() {
    ShowWorn(false);
    if (CharacterSelection* screen = CharacterSelection::Instance()) screen->Remove(myType);
    AdsManager::SetEvent("Character Selection Remove " + std::string(platform::EnumName(myType)));
    PickSound();
}

}  // namespace Orvane::Inventory
