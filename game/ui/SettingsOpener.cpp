/*
 * Start connects this object's button to Open, which activates the panel; with no panel set, a
 * click changes nothing.
 */
#include "game/ui/SettingsOpener.h"

#include "game/ui/ButtonHook.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"

namespace Orvane {

void SettingsOpener::Describe(platform::Fields& f) { f.Field("panel", panel); }

void SettingsOpener::Start() {
    platform::Ref<platform::GameObject> self(gameObject().life(), &gameObject());
    ButtonHook::Connect(self, this, &SettingsOpener::Open);
}

void SettingsOpener::Open() {
    if (panel) panel->SetActive(true);
}

}  // namespace Orvane
