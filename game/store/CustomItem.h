#pragma once
// One card of the customisation view: a face, top, bottom or attachment by name (and icon), whose
// first child is the highlight that marks the group's chosen card. The view makes the cards and
// binds their buttons.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

class CustomItem : public platform::Component {
public:
    // A choice the view offers: its label, the index it applies to the model, its picture.
    struct Item {
        std::string Name;
        int Id = 0;        // the face / top / bottom / attachment index, within that part's range
        std::string Icon;  // picture name, optional
        void Describe(platform::Fields& f);
    };

    void Show(const Item& item);
    void SetHighlight(bool on);
    bool Highlighted() const;
    platform::Button* ItemButton() const;

    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Text> Name;
    platform::Ref<platform::Image> Icon;
    int id = 0;  // the index the card applies
};
