#include "game/core/PlayerSettings.h"

#include "platform/input/Input.h"
#include "platform/store/Prefs.h"

namespace Orvane {

bool PlayerSettings::AimToggle() { return platform::Prefs::GetInt(kAimToggleKey, 0) != 0; }

void PlayerSettings::SetAimToggle(bool toggle) {
    platform::Prefs::SetInt(kAimToggleKey, toggle ? 1 : 0);
    Apply();
}

void PlayerSettings::Apply() {
    // The game's zoom stays a toggle; in hold mode the input layer reads letting go as a second press.
    platform::Input::SetToggleOnRelease(!AimToggle());
}

}  // namespace Orvane
