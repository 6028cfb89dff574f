#pragma once
// Children stacked top to bottom (see LinearLayoutGroup).
#include "platform/ui/LinearLayoutGroup.h"

namespace platform {

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace platform
