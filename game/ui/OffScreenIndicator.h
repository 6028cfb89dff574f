#pragma once
// Placeholder until the HUD draws edge arrows: the off-screen indicator keeps the registered targets
// (each with its marker style) that it will point at.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace Orvane {

class OffScreenIndicator : public platform::Component {
public:
    struct Target {
        platform::Ref<platform::Transform> target;
        int style = 0;  // marker style index
    };

    void AddIndicator(platform::Ref<platform::Transform> target, int style);
    void RemoveIndicator(const platform::Transform* target);
    const std::vector<Target>& targets() const { return targets_; }

private:
    std::vector<Target> targets_;
};

}  // namespace Orvane
