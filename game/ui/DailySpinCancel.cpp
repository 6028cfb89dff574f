/*
 * Hands a button's cancel to the DailySpinUIController found through its parents; without one,
 * nothing happens.
 */
#include "game/ui/DailySpinCancel.h"

#include "game/ui/DailySpinUIController.h"
#include "platform/core/GameObject.h"

namespace Orvane {

void DailySpinCancel::OnCancel() {
    if (auto* screen = gameObject().GetComponentInParent<DailySpinUIController>()) screen->OnCancel();
}

}  // namespace Orvane
