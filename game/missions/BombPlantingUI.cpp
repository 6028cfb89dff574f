/*
 * Merges two inputs, the on-screen button and the "Use" key, into one hold and reports its press
 * and release to the planting controller. Both meet in OnPlantingButtonClick, where held_
 * remembers an open press. In the other direction, ShowProgress turns amounts into the bar's fill
 * and the text, and keeps both values for the getters even when no widget is assigned.
 */
#include "game/missions/BombPlantingUI.h"

#include <algorithm>
#include <cmath>

#include "game/missions/BombPlantingController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/data/Fields.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane::Bomb {

void BombPlantingUI::Describe(platform::Fields& f) {
    f.Field("plantButton", plantButton, {.doc = "the hold control; a Button reports press and release"});
    f.Field("progressBar", progressBar);
    f.Field("filler", filler, {.doc = "filled image, 0..1"});
    f.Field("percentage", percentage);
}

void BombPlantingUI::Awake() { ConnectButton(); }
void BombPlantingUI::Start() { ConnectButton(); }

void BombPlantingUI::ConnectButton() {
    if (!plantButton) return;
    auto* button = plantButton->GetComponent<platform::Button>();
    if (!button) return;
    // Awake and Start both connect, so old listeners go first; otherwise one press would be
    // reported twice. This clears listeners added by other code too.
    button->onPointerDown.RemoveAllListeners();
    button->onPointerUp.RemoveAllListeners();
    button->onPointerDown.AddListener([self = platform::Ref<BombPlantingUI>(this)] {
        if (self) self->OnPlantingButtonClick(true);
    });
    button->onPointerUp.AddListener([self = platform::Ref<BombPlantingUI>(this)] {
        if (self) self->OnPlantingButtonClick(false);
    });
}

void BombPlantingUI::Update() {
    // The key counts only while the plant button is visible, so "Use" pressed elsewhere in the
    // mission starts no planting.
    if (!plantButton || !plantButton->activeInHierarchy()) return;
    if (platform::Input::GetButtonDown("Use")) OnPlantingButtonClick(true);
    if (platform::Input::GetButtonUp("Use")) OnPlantingButtonClick(false);
}

// Forgets an open press without telling the controller; a release arriving later is then ignored.
void BombPlantingUI::OnDisable() { held_ = false; }

void BombPlantingUI::OnPlantingButtonClick(bool isPlanting) {
    // A release only follows a press of this panel: the key that was already down when the view
    // opened must not read as letting go.
    if (!isPlanting && !held_) return;
    held_ = isPlanting;
    if (BombPlantingController* controller = BombPlantingController::Instance())
        controller->StartBombPlanting(isPlanting);
}

std::string BombPlantingUI::PercentText(float current, float total) {
    // A total of zero reads as 0 instead of dividing by it. The ratio is not clamped as the fill
    // is: 12 of 10 fills the bar to 1 but gives 120 here.
    const float ratio = total > 0 ? current / total : 0.0f;
    return platform::math::PadNumber(ratio * 100.0f, 2) + " %";
}

void BombPlantingUI::ShowProgress(float current, float total) {
    fill_ = total > 0 ? std::clamp(current / total, 0.0f, 1.0f) : 0.0f;
    percentage_ = PercentText(current, total);
    if (filler) filler->SetFillAmount(fill_);
    if (percentage) percentage->SetText(percentage_);
}

void BombPlantingUI::ShowUI(bool isTrue) {
    if (plantButton) plantButton->SetActive(isTrue);
    if (progressBar) progressBar->SetActive(isTrue);
}

}  // namespace Orvane::Bomb
