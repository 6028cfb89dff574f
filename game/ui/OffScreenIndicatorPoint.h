#pragma once
// Marks an object for the off-screen indicator: while the object is active its position is shown as
// an arrow at the screen edge whenever it is out of view, in the marker style `offScreenIndex`.
// Snipers, rocket gunners and other objectives carry one. It announces itself (Shown, Hidden); the
// gameplay controller passes that to the scene's off-screen indicator.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Orvane {

class OffScreenIndicatorPoint : public platform::Component {
public:
    static platform::Event<OffScreenIndicatorPoint*>& Shown();   // became active
    static platform::Event<OffScreenIndicatorPoint*>& Hidden();  // became inactive

    void OnEnable() override;
    void OnDisable() override;
    void Describe(platform::Fields& f) override;

    int offScreenIndex = 0;  // marker style of the off-screen indicator, >= 0
};

}  // namespace Orvane
