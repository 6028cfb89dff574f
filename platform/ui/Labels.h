#pragma once
// The immediate-mode label drawer: game code calls Draw every frame it wants a label (debug read-outs,
// the off-screen markers' distances, the bot's notes); the labels of a frame are drawn on top of every
// canvas and forgotten at the start of the next frame. Goes to the current world's UISystem; without
// one the call does nothing.
#include <string>

#include "platform/ui/LabelStyle.h"
#include "platform/ui/UIRect.h"

namespace platform {

class Labels {
public:
    // `screenRect` in window pixels, origin top left.
    static void Draw(const UIRect& screenRect, std::string text, const LabelStyle& style = {});
};

}  // namespace platform
