#pragma once
// Children side by side, left to right (see LinearLayoutGroup).
#include "platform/ui/LinearLayoutGroup.h"

namespace platform {

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

}  // namespace platform
