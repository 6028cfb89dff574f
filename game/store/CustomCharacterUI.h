#pragma once
// The customisation view of the character screen: a tab per group (faces, tops, bottoms,
// attachments), the group's cards, and ten colour buttons for the open top or bottom. A card chooses
// its index on the menu's commando at once and stores it in the profile, so every customisable model
// made afterwards (the gameplay commando too) wears it. The colour buttons only act on a top or
// bottom group: with faces or attachments open they are greyed and change nothing.
#include <string>
#include <vector>

#include "game/store/CustomItem.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumTable.h"

class CustomCharacter;

class CustomCharacterUI : public platform::Component {
public:
    enum class GroupType { Face = 0, Top = 1, Bottom = 2, Attachment = 3 };

    struct Group {
        platform::Ref<platform::GameObject> button;  // the tab; its first child is the tab's highlight
        GroupType type = GroupType::Face;
        std::vector<CustomItem::Item> items;
        // Run-time: the group's cards and the highlighted one.
        std::vector<platform::Ref<CustomItem>> UIList;
        platform::Ref<CustomItem> currentItem;
        void OnItemClick(CustomItem* item);
        void Describe(platform::Fields& f);
    };
    struct Customization {
        std::vector<Group> groups;
        void Describe(platform::Fields& f);
    };

    // The index range of a group's part (faces 9, tops 6, bottoms 6, attachments 7).
    static int CountOf(GroupType type);

    // Makes every group's cards (once) and binds the tabs.
    void Show();
    void OnMainButtonClick(GroupType type);
    // Shows or hides the current group: its tab highlight and its cards.
    void ClickAction(bool value);
    void ChangeColor(int ColorId);
    // The done button: back to the character card.
    void OnBackButtonClick();
    void Apply() {}
    // The view was opened: the cards mark what the model wears, the faces are shown, the chosen face
    // card takes the focus.
    void Open();
    Group* CurrentGroup();

    void Awake() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<CustomCharacter> character;
    Customization customization;
    std::string cardTemplate = "ui/menu/CustomItem";
    platform::Ref<platform::GameObject> cardContainer;
    platform::Ref<platform::GameObject> colorBox;
    platform::Ref<platform::GameObject> selectButton;
    std::vector<platform::Ref<platform::GameObject>> colourButtons;  // in the colour order
    int currentGroup = -1;                                           // index into the groups

private:
    void OnCardClick(size_t group, size_t card);
    int ChosenIndex(GroupType type) const;
    void RefreshColourButtons();
    bool shown_ = false;
};

ORVANE_ENUM_NAMES(CustomCharacterUI::GroupType, "GroupType",
                  {{"Face", 0}, {"Top", 1}, {"Bottom", 2}, {"Attachment", 3}});
