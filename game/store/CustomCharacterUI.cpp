/*
 * Builds the customisation cards from the configured groups and turns clicks on tabs, cards and
 * colours into calls on the model. Awake wires the buttons, has Show make the cards and opens the
 * faces; Open later lines the cards up again with what the model wears. Each group remembers its
 * own highlighted card, while currentGroup says which group is on screen and so which part a
 * colour applies to. Switching groups goes through OnMainButtonClick, which hides the old group
 * before it moves currentGroup and shows the new one.
 */
#include "game/store/CustomCharacterUI.h"

#include <spdlog/spdlog.h>

#include "game/core/SoundController.h"
#include "game/player/CustomCharacter.h"
#include "game/store/CharacterSelection.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace {

// The first child in child order, or null when there is none. Tab highlights and colour swatches
// are found by this position, so another child put in front would be taken for them.
platform::GameObject* FirstChild(platform::GameObject& o) {
    const auto& children = o.transform().children();
    return children.empty() ? nullptr : &children.front()->gameObject();
}

void Click() {
    using Orvane::SoundController;
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::Click);
}

}  // namespace

void CustomCharacterUI::Group::Describe(platform::Fields& f) {
    f.Field("button", button, {.doc = "the group's tab; its first child is the tab's highlight"});
    f.Field("type", type);
    f.Field("items", items);
}

// Moves the group's mark only; the model is not touched here, which lets Show and Open use it
// without changing what is worn. Clicking the marked card again leaves it lit, and null clears the
// mark.
void CustomCharacterUI::Group::OnItemClick(CustomItem* item) {
    if (currentItem && currentItem.get() != item) currentItem->SetHighlight(false);
    currentItem = platform::Ref<CustomItem>(item);
    if (item) item->SetHighlight(true);
}

void CustomCharacterUI::Customization::Describe(platform::Fields& f) { f.Field("groups", groups); }

int CustomCharacterUI::CountOf(GroupType type) {
    switch (type) {
        case GroupType::Face:
            return CustomCharacter::kFaces;
        case GroupType::Top:
            return CustomCharacter::kTops;
        case GroupType::Bottom:
            return CustomCharacter::kBottoms;
        case GroupType::Attachment:
            return CustomCharacter::kAttachments;
    }
    // Reached only by a value outside the enum; a count of 0 makes Show leave out every item of
    // such a group.
    return 0;
}

void CustomCharacterUI::Describe(platform::Fields& f) {
    f.Field("character", character, {.doc = "the model dressed; the character screen sets its turntable"});
    f.Field("customization", customization);
    f.Field("cardTemplate", cardTemplate);
    f.Field("cardContainer", cardContainer);
    f.Field("colorBox", colorBox);
    f.Field("selectButton", selectButton, {.doc = "the done button: back to the character card"});
    f.Field("colourButtons", colourButtons, {.doc = "the ten colour buttons, in the colour order"});
}

void CustomCharacterUI::Awake() {
    Orvane::ButtonHook::Connect(selectButton, this, &CustomCharacterUI::OnBackButtonClick);
    const platform::Ref<CustomCharacterUI> self(this);
    for (size_t i = 0; i < colourButtons.size(); ++i) {
        platform::GameObject* b = colourButtons[i].get();
        if (!b) continue;
        // The swatch inside the button is painted from the colour table the model uses.
        if (platform::GameObject* swatch = FirstChild(*b))
            if (auto* img = swatch->GetComponent<platform::Image>())
                img->colour = glm::vec4(CustomCharacter::ColourOf(static_cast<int>(i)), 1.0f);
        // The listener keeps the button's place in the list as the colour index, so the list must
        // follow the model's colour table. An empty slot is skipped without shifting the later
        // ones.
        if (auto* button = b->GetComponent<platform::Button>())
            button->onClick.AddListener([self, i] {
                if (self) self->ChangeColor(static_cast<int>(i));
            });
    }
    Show();
    OnMainButtonClick(GroupType::Face);
}

void CustomCharacterUI::Show() {
    // Awake and Open both come through here; the flag keeps the second call from making every card
    // twice.
    if (shown_) return;
    shown_ = true;
    const platform::Ref<CustomCharacterUI> self(this);
    // Without a container the cards are placed directly under the view.
    platform::Transform* parent = cardContainer ? &cardContainer->transform() : &transform();
    for (size_t g = 0; g < customization.groups.size(); ++g) {
        Group& group = customization.groups[g];
        group.UIList.clear();
        if (group.button)
            if (auto* tab = group.button->GetComponent<platform::Button>()) {
                // Clearing first leaves one handler per tab, so a click plays one sound and
                // switches once.
                tab->onClick.RemoveAllListeners();
                const GroupType type = group.type;
                tab->onClick.AddListener([self, type] {
                    if (!self) return;
                    Click();
                    self->OnMainButtonClick(type);
                });
            }
        const std::string typeName = platform::EnumName(group.type);
        for (const CustomItem::Item& item : group.items) {
            // The id goes to the model as an index, so one outside the part's range gets no card.
            // With six tops, ids 0 to 5 pass and 6 is logged and skipped.
            if (item.Id < 0 || item.Id >= CountOf(group.type)) {
                spdlog::error("customisation: {} card \"{}\" has id {}, outside 0..{}; it is left out",
                              typeName, item.Name, item.Id, CountOf(group.type) - 1);
                continue;
            }
            platform::DataErrors errors;
            platform::GameObject* o =
                platform::SceneLoader::InstantiateTemplate(world(), cardTemplate, parent, errors);
            CustomItem* card = o ? o->GetComponent<CustomItem>() : nullptr;
            // All cards share one template, so a failure ends the whole build rather than
            // repeating the same error for each item. An object that was made but carries no
            // CustomItem is destroyed, so it does not stay in the container.
            if (!card) {
                spdlog::error("customisation: \"{}\" makes no card", cardTemplate);
                for (const auto& e : errors) spdlog::error("  {}", e.ToString());
                if (o) world().Destroy(*o);
                return;
            }
            card->Show(item);
            o->name = typeName + item.Name;
            o->transform().SetLocalScale(glm::vec3(1));
            card->SetHighlight(false);
            // Cards start hidden, since the groups share one parent; ClickAction shows those of
            // the open group.
            o->SetActive(false);
            // The place in UIList, not in items and not the id. For tops with ids 0, 12 and 3, the
            // 12 is left out, so the card for id 3 gets index 1.
            const size_t index = group.UIList.size();
            if (platform::Button* b = card->ItemButton()) {
                b->onClick.RemoveAllListeners();
                b->onClick.AddListener([self, g, index] {
                    if (self) self->OnCardClick(g, index);
                });
            }
            group.UIList.emplace_back(card);
        }
        // Gives each group a marked card from the start; Open replaces it with the one the model
        // wears.
        if (!group.UIList.empty()) group.OnItemClick(group.UIList.front().get());
    }
}

// The card is marked and the click sounds even when no model is set; only the change of clothes
// needs one. The group's type picks the part that the card's id is applied to.
void CustomCharacterUI::OnCardClick(size_t g, size_t index) {
    if (g >= customization.groups.size()) return;
    Group& group = customization.groups[g];
    if (index >= group.UIList.size() || !group.UIList[index]) return;
    CustomItem* card = group.UIList[index].get();
    group.OnItemClick(card);
    Click();
    CustomCharacter* model = character.get();
    if (!model) return;
    switch (group.type) {
        case GroupType::Face:
            model->CheckFace(card->id);
            break;
        case GroupType::Top:
            model->CheckTop(card->id);
            break;
        case GroupType::Bottom:
            model->CheckBottom(card->id);
            break;
        case GroupType::Attachment:
            model->CheckAttachments(card->id);
            break;
    }
}

// Null while no group is open (currentGroup is -1) or when the index no longer fits the list;
// callers rely on this instead of checking the range themselves. The pointer goes into the groups
// vector, so it must not be kept across a change to that vector.
CustomCharacterUI::Group* CustomCharacterUI::CurrentGroup() {
    if (currentGroup < 0 || currentGroup >= static_cast<int>(customization.groups.size())) return nullptr;
    return &customization.groups[static_cast<size_t>(currentGroup)];
}

void CustomCharacterUI::OnMainButtonClick(GroupType type) {
    // Must run before currentGroup moves, because ClickAction works on the current group;
    // otherwise the old cards would stay on screen beside the new ones. If no group has the wanted
    // type, the index stays and the same group is shown again.
    ClickAction(false);
    for (size_t g = 0; g < customization.groups.size(); ++g)
        if (customization.groups[g].type == type) currentGroup = static_cast<int>(g);
    ClickAction(true);
    RefreshColourButtons();
}

void CustomCharacterUI::ClickAction(bool value) {
    Group* group = CurrentGroup();
    // A group without items is passed over entirely, so its tab highlight does not light up
    // either, though currentGroup still points to it.
    if (!group || group->items.empty()) return;
    if (group->button)
        if (platform::GameObject* highlight = FirstChild(*group->button)) highlight->SetActive(value);
    if (selectButton) selectButton->SetActive(true);
    for (auto& card : group->UIList)
        if (card) card->gameObject().SetActive(value);
}

void CustomCharacterUI::ChangeColor(int ColorId) {
    Group* group = CurrentGroup();
    CustomCharacter* model = character.get();
    if (!group || !model) return;
    // The type is checked here as well as in the greyed buttons, so a call from elsewhere cannot
    // colour a face or attachment; it returns before the click sound.
    if (group->type == GroupType::Bottom)
        model->CheckBottomMaterial(ColorId);
    else if (group->type == GroupType::Top)
        model->CheckTopMaterial(ColorId);
    else
        return;
    Click();
}

void CustomCharacterUI::RefreshColourButtons() {
    const Group* group = CurrentGroup();
    const bool colours = group && (group->type == GroupType::Top || group->type == GroupType::Bottom);
    for (auto& b : colourButtons)
        if (b)
            if (auto* s = b->GetComponent<platform::Selectable>()) s->SetInteractable(colours);
    // The whole box fades, swatches included: the buttons' own tint only reaches their rims.
    if (colorBox)
        if (auto* fade = colorBox->GetComponent<platform::CanvasGroup>())
            fade->alpha = colours ? 1.0f : 0.35f;
}

// What the model wears for that part, or -1 without a model. Card ids are never negative, so -1
// matches no card and Open leaves the existing mark alone.
int CustomCharacterUI::ChosenIndex(GroupType type) const {
    const CustomCharacter* model = character.get();
    if (!model) return -1;
    switch (type) {
        case GroupType::Face:
            return model->SelectedFace;
        case GroupType::Top:
            return model->SelectedTop;
        case GroupType::Bottom:
            return model->SelectedBottom;
        case GroupType::Attachment:
            return model->SelectedAttachment;
    }
    return -1;
}

void CustomCharacterUI::Open() {
    Show();
    // The highlight marks what the model wears, not merely the first card.
    for (Group& group : customization.groups) {
        const int chosen = ChosenIndex(group.type);
        for (auto& card : group.UIList)
            if (card && card->id == chosen) group.OnItemClick(card.get());
    }
    // Every tab and card is hidden, not just the current group's, so nothing left active by the
    // scene or an earlier visit shows beside the faces.
    for (Group& group : customization.groups)
        if (group.button)
            if (platform::GameObject* highlight = FirstChild(*group.button)) highlight->SetActive(false);
    for (Group& group : customization.groups)
        for (auto& card : group.UIList)
            if (card) card->gameObject().SetActive(false);
    // With no current group, the hiding step in OnMainButtonClick has nothing to do, and the faces
    // are then shown from a known state.
    currentGroup = -1;
    OnMainButtonClick(GroupType::Face);
    // Comes last because it needs the mark set above and the cards made visible; a card that is
    // still inactive in the hierarchy does not get the focus.
    if (Group* faces = CurrentGroup())
        if (faces->currentItem && faces->currentItem->gameObject().activeInHierarchy())
            if (auto* s = faces->currentItem->gameObject().GetComponent<platform::Selectable>()) s->Select();
}

void CustomCharacterUI::OnBackButtonClick() {
    Click();
    // The character screen closes its own customise view when there is one; otherwise the main
    // menu is asked to go back.
    if (Orvane::Inventory::CharacterSelection* screen = Orvane::Inventory::CharacterSelection::Instance()) {
        screen->CloseCustomise();
        return;
    }
    if (Orvane::MainMenuController* menu = Orvane::MainMenuController::Instance()) menu->OnMenuButtonClick();
}
