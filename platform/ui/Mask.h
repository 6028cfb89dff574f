#pragma once
// A mask on an element with a graphic (usually the scroll view's viewport image): the graphic is
// drawn, and everything below it is clipped to the element's rectangle for drawing and pointers.
// The 2D batch clips by rectangles only, so a mask clips to its rectangle, not to its sprite's shape.
#include "platform/core/Component.h"

namespace platform {

class Mask : public Component {};

}  // namespace platform
