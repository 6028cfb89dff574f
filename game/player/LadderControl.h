#pragma once
// Placeholder until ladders are built: whether the character is climbing one (taunting is ignored
// while it is).
#include "platform/core/Component.h"

class LadderControl : public platform::Component {
public:
    bool isClimbing = false;
};
