#include "game/ui/OffScreenIndicatorPoint.h"

#include "game/gameplay/GameController.h"
#include "game/ui/OffScreenIndicator.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"

namespace Orvane {

void OffScreenIndicatorPoint::Describe(platform::Fields& f) {
    f.Field("offScreenIndex", offScreenIndex, {.min = 0, .doc = "marker style"});
}

void OffScreenIndicatorPoint::OnEnable() {
    GameController* gc = GameController::Instance();
    if (gc && gc->offScreenIndicator)
        gc->offScreenIndicator->AddIndicator(gameObject().transformRef(), offScreenIndex);
}

void OffScreenIndicatorPoint::OnDisable() {
    GameController* gc = GameController::Instance();
    if (gc && gc->offScreenIndicator) gc->offScreenIndicator->RemoveIndicator(&transform());
}

}  // namespace Orvane
