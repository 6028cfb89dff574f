#pragma once
// A button that opens a settings panel laid out beside it (the pause screen's "More settings"):
// a click or Enter shows `panel`, which takes the focus and gives it back when it closes.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

namespace Orvane {

class SettingsOpener : public platform::Component {
public:
    platform::Ref<platform::GameObject> panel;

    void Describe(platform::Fields& f) override;
    void Start() override;
    void Open();
};

}  // namespace Orvane
