#pragma once
// The UI's pointer and navigation input from the window's SDL events: the mouse (pointer -1),
// touches (pointers 0..), the wheel, arrows / Enter / Escape on the keyboard and the d-pad / A / B
// of game controllers. Positions are turned into drawable pixels, which is what the UI lays out in.
#include <vector>

#include "platform/ui/UIInputSource.h"

union SDL_Event;

namespace platform {

class SdlUIInput final : public UIInputSource {
public:
    // `pixelRatio`: drawable pixels per window unit; `drawable`: the drawable size (touch positions
    // come normalised to the window).
    void HandleEvent(const SDL_Event& e, float pixelRatio, glm::ivec2 drawable);
    void Drain(std::vector<UIInputEvent>& out) override;

private:
    std::vector<UIInputEvent> queue_;
};

}  // namespace platform
