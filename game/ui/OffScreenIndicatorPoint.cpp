/*
 * Raises one event when the component is enabled and another when it is disabled, passing itself
 * as the argument.
 */
#include "game/ui/OffScreenIndicatorPoint.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace Orvane {

void OffScreenIndicatorPoint::Describe(platform::Fields& f) {
    f.Field("offScreenIndex", offScreenIndex, {.min = 0, .doc = "marker style"});
}

namespace {
// Held through platform::CurrentState rather than as plain globals, so a listener and a point meet
// only when both run under the same current state.
struct PointEvents {
    platform::Event<OffScreenIndicatorPoint*> shown, hidden;
};
}  // namespace

platform::Event<OffScreenIndicatorPoint*>& OffScreenIndicatorPoint::Shown() {
    return platform::CurrentState<PointEvents>().shown;
}
platform::Event<OffScreenIndicatorPoint*>& OffScreenIndicatorPoint::Hidden() {
    return platform::CurrentState<PointEvents>().hidden;
}

void OffScreenIndicatorPoint::OnEnable() { Shown().Raise(this); }

void OffScreenIndicatorPoint::OnDisable() { Hidden().Raise(this); }

}  // namespace Orvane
