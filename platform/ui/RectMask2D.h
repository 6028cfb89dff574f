#pragma once
// Clips everything below its element to the element's rectangle (a scissor), for drawing and for
// pointers alike: a child scrolled out of a list can be neither seen nor clicked.
#include "platform/core/Component.h"

namespace platform {

class RectMask2D : public Component {};

}  // namespace platform
