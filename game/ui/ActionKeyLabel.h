#pragma once
// A hint that names the inputs of one action as the player has them bound ("E / Pad Y"): the HUD's
// "use" and bomb buttons say which key does it, and a rebinding in the settings shows at once.
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace platform {
struct InputBindings;
}

namespace Orvane {

class ActionKeyLabel : public platform::Component {
public:
    // The first keyboard-or-mouse input and the first pad input of `action`, joined by " / ";
    // empty when the action is unbound or unknown.
    static std::string LabelFor(const platform::InputBindings& bindings, std::string_view action);

    void OnEnable() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    std::string action = "Use";  // a button of data/input.json

private:
    void Refresh();
};

}  // namespace Orvane
