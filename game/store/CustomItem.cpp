/*
 * Fills one card from its item and switches the mark on it. The mark is simply the active state of
 * the card's first child, so no separate flag has to be kept in step.
 */
#include "game/store/CustomItem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
platform::GameObject* FirstChild(const platform::Component& c) {
    const auto& children = c.transform().children();
    return children.empty() ? nullptr : &children.front()->gameObject();
}
}  // namespace

void CustomItem::Item::Describe(platform::Fields& f) {
    f.Field("Name", Name);
    // The upper limit 8 fits the longest part, the nine faces; shorter parts are checked again
    // when the view makes its cards.
    f.Field("Id", Id, {.min = 0, .max = 8, .doc = "the index applied to the model, within its part's range"});
    f.Field("Icon", Icon);
}

void CustomItem::Describe(platform::Fields& f) {
    f.Field("Name", Name);
    f.Field("Icon", Icon);
}

void CustomItem::Show(const Item& item) {
    id = item.Id;
    if (Name) Name->SetText(item.Name);
    if (Icon) {
        Icon->sprite = item.Icon;
        // An item without a picture hides the image object instead of showing an empty one.
        Icon->gameObject().SetActive(!item.Icon.empty());
    }
}

void CustomItem::SetHighlight(bool on) {
    if (platform::GameObject* h = FirstChild(*this)) h->SetActive(on);
}

bool CustomItem::Highlighted() const {
    const platform::GameObject* h = FirstChild(*this);
    // Reads the child's own state, so a marked card still counts as highlighted while its group is
    // hidden.
    return h && h->activeSelf();
}

platform::Button* CustomItem::ItemButton() const { return gameObject().GetComponent<platform::Button>(); }
