/*
 * Keeps the text on its own object in step with the player's bindings. On enabling and in every
 * frame, Refresh reads the current bindings, has LabelFor turn them into a label and writes it to
 * the text.
 */
#include "game/ui/ActionKeyLabel.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputRebinding.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

namespace Orvane {

std::string ActionKeyLabel::LabelFor(const platform::InputBindings& bindings, std::string_view action) {
    using Kind = platform::InputRef::Kind;
    // The first binding with the action's name decides; a later one of the same name is not looked
    // at.
    for (const platform::ButtonBinding& b : bindings.buttons) {
        if (b.name != action) continue;
        std::string keys;
        // A mouse button is named only when the action has no key.
        if (!b.keys.empty())
            keys = platform::InputRef{Kind::Key, b.keys.front()}.DisplayName();
        else if (!b.mouse.empty())
            keys = platform::InputRef{Kind::MouseButton, b.mouse.front()}.DisplayName();
        std::string pad;
        if (!b.padButtons.empty())
            pad = platform::InputRef{Kind::PadButton, b.padButtons.front()}.DisplayName();
        if (keys.empty()) return pad;
        return pad.empty() ? keys : keys + " / " + pad;
    }
    return {};
}

void ActionKeyLabel::OnEnable() { Refresh(); }

void ActionKeyLabel::Update() { Refresh(); }

void ActionKeyLabel::Refresh() {
    auto* input = world().GetSystem<platform::InputSystem>();
    auto* text = gameObject().GetComponent<platform::Text>();
    if (!input || !text) return;
    std::string label = LabelFor(input->input().bindings(), action);
    // An empty label leaves the existing text standing, and an unchanged one is not set again,
    // since this runs every frame.
    if (!label.empty() && label != text->text()) text->SetText(label);
}

void ActionKeyLabel::Describe(platform::Fields& f) {
    f.Field("action", action, {.doc = "the button of data/input.json whose inputs it names"});
}

}  // namespace Orvane
