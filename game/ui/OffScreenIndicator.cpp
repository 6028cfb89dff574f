#include "game/ui/OffScreenIndicator.h"

namespace Orvane {

void OffScreenIndicator::AddIndicator(platform::Ref<platform::Transform> target, int style) {
    if (!target) return;
    for (auto& t : targets_)
        if (t.target == target) {
            t.style = style;
            return;
        }
    targets_.push_back({std::move(target), style});
}

void OffScreenIndicator::RemoveIndicator(const platform::Transform* target) {
    std::erase_if(targets_, [target](const Target& t) { return !t.target || t.target.get() == target; });
}

}  // namespace Orvane
